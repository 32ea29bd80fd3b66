/*
 * Reads how many processors the process may use and runs pieces of work on threads of their own.
 * Both runners catch what each piece throws, join every thread they started and only then rethrow,
 * so the work may refer to the caller's locals. When several pieces fail, one exception comes out:
 * that of `here` before `beside`, or that of the lowest part.
 */
#include "store/processors.h"

#include <algorithm>
#include <exception>
#include <new>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

unsigned usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void sideBySide(const std::function<void()>& here, const std::function<void()>& beside)
{
    std::exception_ptr besideFailed;
    std::thread second([&] {
        try {
            beside();
        } catch (...) {
            besideFailed = std::current_exception();
        }
    });
    std::exception_ptr hereFailed;
    try {
        here();
    } catch (...) {
        hereFailed = std::current_exception();
    }
    // Joined before either rethrow, for destroying a joinable std::thread ends the program.
    second.join();
    if (hereFailed)
        std::rethrow_exception(hereFailed);
    if (besideFailed)
        std::rethrow_exception(besideFailed);
}

void onThreads(size_t parts, const std::function<void(size_t part)>& part)
{
    std::vector<std::exception_ptr> failed(parts);
    const auto run = [&](size_t p) {
        try {
            part(p);
        } catch (...) {
            failed[p] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // The first part without a thread: if starting part 2 of 4 throws, it stays 2, and parts 2 and
    // 3 run here after part 0.
    size_t started = 1;
    try {
        threads.reserve(parts);
        for (; started < parts; ++started)
            threads.emplace_back(run, started);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (parts > 0)
        run(0);
    for (size_t p = started; p < parts; ++p)
        run(p);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& e : failed) {
        if (e)
            std::rethrow_exception(e);
    }
}

size_t partsFor(size_t most)
{
    return std::clamp<size_t>(usableProcessors(), 1, std::max<size_t>(most, 1));
}
