#pragma once

#include <cstddef>
#include <functional>

// The processors this program may run on: those of its affinity mask, which a container or `taskset`
// limits, not all the machine has. At least 1.
unsigned usableProcessors();

// Runs `beside` on a second thread while `here` runs on this one. Both have ended when it returns, on
// every path; an exception of either (out of memory) is thrown here, on the caller's thread.
void sideBySide(const std::function<void()>& here, const std::function<void()>& beside);

// Runs part(0) .. part(parts - 1), each on a thread of its own but the first, which runs on this one.
// All have ended when it returns, on every path; the first exception of any (out of memory) is thrown
// here. Parts whose thread cannot be started run here after the first.
void onThreads(size_t parts, const std::function<void(size_t part)>& part);

// How many parts a long piece of work is split into: one per usable processor, at most `most`.
size_t partsFor(size_t most);
