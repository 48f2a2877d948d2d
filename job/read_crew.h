#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Threads that read and hash a big file's pieces beside the thread whose
// file it is. One crew serves the process (Shared), one file at a time: a
// thread that finds the crew working on another file's pieces does its own
// alone, as it does when the system gave the crew no thread at all.
class ReadCrew {
 public:
  // A crew of cores - 1 threads, or as many as the system gives.
  explicit ReadCrew(int cores);
  ~ReadCrew();
  ReadCrew(const ReadCrew&) = delete;
  ReadCrew& operator=(const ReadCrew&) = delete;

  // The process's own, made on first use for every core it may run on.
  static ReadCrew& Shared();

  // What the crew's threads run; Run returns once nothing is left for one.
  class Work {
   public:
    virtual void Run() = 0;

   protected:
    ~Work() = default;
  };

  // Hands theirs to every thread of the crew, if no other file has them,
  // runs own on the calling thread, then waits until each of them has
  // returned from theirs.Run. own must leave theirs nothing to do before it
  // returns.
  template <typename Own>
  void Run(Work& theirs, Own own) {
    const bool handed = HandOver(theirs);
    own();
    if (handed) WaitForCrew();
  }

 private:
  bool HandOver(Work& work);
  void WaitForCrew();
  void CrewLoop();

  std::vector<std::thread> threads_;
  std::mutex hired_;  // held by the thread whose pieces the crew works on

  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable crewDone_;
  Work* work_ = nullptr;
  std::uint64_t handOvers_ = 0;
  int busy_ = 0;  // threads of the crew not yet back from work_
  bool closing_ = false;
};
