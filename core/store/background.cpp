#include "store/background.h"

#include "store/work_progress.h"

#include <system_error>

Background::Background(const std::function<void()>& call)
{
    const auto run = [this, call] {
        try {
            call();
        } catch (...) {
            m_thrown = std::current_exception();
        }
    };
    try {
        m_thread = std::thread(run);
    } catch (const std::system_error&) {
        // No thread to spare: the call runs here.
        run();
    }
}

Background::~Background()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Background::wait()
{
    if (m_thread.joinable())
        work::await([this] {
            m_thread.join();
            return true;
        });
    if (m_thrown)
        std::rethrow_exception(std::exchange(m_thrown, nullptr));
}
