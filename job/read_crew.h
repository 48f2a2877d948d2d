#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Threads that read and hash a big file's pieces beside the thread whose
// file it is. One crew serves the process (Shared), one file at a time: a
// thread that finds the crew working on another file's pieces does its own
// alone, as it does when the system gave no helper thread at all.
class ReadCrew {
 public:
  // Helpers for cores - 1 further threads; as many as the system gives.
  explicit ReadCrew(int cores);
  ~ReadCrew();
  ReadCrew(const ReadCrew&) = delete;
  ReadCrew& operator=(const ReadCrew&) = delete;

  // The process's own, made on first use for every core it may run on.
  static ReadCrew& Shared();

  // What the helpers run; Run returns once nothing is left for a helper.
  class Work {
   public:
    virtual void Run() = 0;

   protected:
    ~Work() = default;
  };

  // Hands helpers to every free helper, runs own on the calling thread,
  // then waits until every helper has returned from helpers.Run. own must
  // leave helpers with nothing to do before it returns.
  template <typename Own>
  void Run(Work& helpers, Own own) {
    const bool handed = HandOver(helpers);
    own();
    if (handed) WaitForHelpers();
  }

 private:
  bool HandOver(Work& work);
  void WaitForHelpers();
  void HelperLoop();

  std::vector<std::thread> helpers_;
  std::mutex hired_;  // held by the thread whose pieces the helpers work on

  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable helpersDone_;
  Work* work_ = nullptr;
  std::uint64_t handOvers_ = 0;
  int helpersBusy_ = 0;
  bool closing_ = false;
};
