#pragma once

// The two values through which the program and its one running job find
// each other.

#include <atomic>

// False asks the running job to stop before its next read. Written by whoever
// owns the job (or a signal handler), read by the job; true whenever no job runs.
extern std::atomic<bool> KeepRunning;
static_assert(std::atomic<bool>::is_always_lock_free, "KeepRunning is set from signal handlers");

class TMyThread;
// The running job, or nullptr. Touched only on the thread that starts jobs
// and carries out their steps.
extern TMyThread* CurrentJob;
