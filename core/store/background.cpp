/*
 * Runs one call on its own thread and keeps what it throws for wait(). The join orders the two
 * threads' use of m_thrown, so it needs no lock.
 */
#include "store/background.h"

#include "store/work_progress.h"

#include <system_error>
#include <utility>

Background::Background(const std::function<void()>& call) : m_call(call)
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to spare: the call runs when waited for.
    }
}

Background::~Background()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Background::run()
{
    try {
        m_call();
    } catch (...) {
        // An exception leaving a thread's function would terminate the program.
        m_thrown = std::current_exception();
    }
}

void Background::wait()
{
    if (m_thread.joinable())
        work::await([this] {
            m_thread.join();
            return true;
        });
    else if (m_call)
        run();
    // A second wait() then finds neither thread nor call and returns at once.
    m_call = nullptr;
    if (m_thrown)
        std::rethrow_exception(std::exchange(m_thrown, nullptr));
}
