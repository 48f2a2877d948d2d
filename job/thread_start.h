#pragma once

// Every thread of the job and the command line starts here, so that a test
// can make starts fail as a system out of threads or memory does. A caller
// that gets std::system_error carries on with the threads it has.

#include <functional>
#include <thread>

// Starts body on a thread of its own; throws std::system_error when none can
// be had.
std::thread StartThread(std::function<void()> body);

// From now on, every start fails (true) or starts as the system lets it.
void FailThreadStartsForTest(bool fail);
