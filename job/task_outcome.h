#pragma once

// How a file task ended: the one answer the job gives, which each front puts
// in its own words.

#include <cstdint>

// Where a task failed: before it read a byte (opening the file, or taking
// its buffer), or while it read.
enum class FailedAt : std::uint8_t { Open, Read };

// Why a task failed: the system refused, or we did.
enum class FailureCause : std::uint8_t {
  System,          // the system's error number says why
  NotRegularFile,  // a FIFO, socket or character device: its reads could block or never end
  OutOfMemory,     // the chunk buffer could not be had
};

struct TaskFailure {
  FailedAt At = FailedAt::Open;
  FailureCause Cause = FailureCause::System;
  int Errno = 0;  // with FailureCause::System: errno as the failing call left it

  bool operator==(const TaskFailure&) const = default;
};

struct TaskOutcome {
  enum class Kind : std::uint8_t {
    Hashed,            // every value is stored
    ChangedWhileRead,  // every value is stored, of bytes that may be no state the file was ever in
    Failed,            // Failure says where and why; no value is stored
    Stopped,           // on request, before a read; no value is stored
  };
  Kind What = Kind::Stopped;
  TaskFailure Failure;  // with Kind::Failed only

  TaskOutcome() = default;
  explicit TaskOutcome(Kind what) : What(what) {}
  static TaskOutcome FailedWith(const TaskFailure& failure) {
    TaskOutcome failed(Kind::Failed);
    failed.Failure = failure;
    return failed;
  }
  // Whether the job stored its values, so that HashDone is set.
  bool HasValues() const { return What == Kind::Hashed || What == Kind::ChangedWhileRead; }

  bool operator==(const TaskOutcome&) const = default;
};
