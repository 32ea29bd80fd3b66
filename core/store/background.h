#pragma once

#include <exception>
#include <functional>
#include <thread>

// A call run on a thread of its own from the moment it is made, while the caller goes on. Its end
// is waited for through the work in hand (store/work_progress), so that the event loop turns
// meanwhile, or at the latest when it goes. When no thread can be had, the call runs when waited for,
// and not at all when never waited for.
class Background
{
public:
    explicit Background(const std::function<void()>& call);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Until the call has ended; what it threw is thrown here, once.
    void wait();

private:
    void run();

    std::function<void()> m_call;
    std::exception_ptr m_thrown;
    std::thread m_thread;
};
