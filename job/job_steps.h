#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What a job asks of whoever shows it. A job never touches a window itself:
// it hands each step to CarryOut and waits until it has been carried out.
class JobSteps {
 public:
  virtual ~JobSteps() = default;

  // The file is open; progressMaximum is its size in whole chunks.
  virtual void Begin(std::int32_t progressMaximum) = 0;
  // One chunk has been fed to every engine.
  virtual void Advance() = 0;
  // Every value is stored and HashDone is true.
  virtual void Finished() = 0;
  // Stopped on request (reason empty) or by a failed read (reason says why).
  virtual void EndedEarly(const std::string& reason) = 0;
  // The file could not be opened or the buffer could not be had.
  virtual void NotOpened(const std::string& reason) = 0;

  // Runs step where the steps belong (a window's own thread, say) and returns
  // once it has run. By default, right here.
  virtual void CarryOut(const std::function<void()>& step) { step(); }
};
