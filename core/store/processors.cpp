#include "store/processors.h"

#include <algorithm>
#include <exception>
#include <sched.h>
#include <thread>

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
    second.join();
    if (hereFailed)
        std::rethrow_exception(hereFailed);
    if (besideFailed)
        std::rethrow_exception(besideFailed);
}
