#pragma once

#include <functional>

// The processors this program may run on: those of its affinity mask, which a container or `taskset`
// limits, not all the machine has. At least 1.
unsigned usableProcessors();

// Runs `beside` on a second thread while `here` runs on this one. Both have ended when it returns, on
// every path; an exception of either (out of memory) is thrown here, on the caller's thread.
void sideBySide(const std::function<void()>& here, const std::function<void()>& beside);
