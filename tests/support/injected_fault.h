#pragma once

#include "store/file_io.h"

#include <cerrno>
#include <memory>

// While it lives, the k-th call of the file module (counted from 1, of the one kind when given) fails
// with the fault; every call is counted.
class InjectedFault
{
public:
    InjectedFault(int k, fileio::Fault fault, std::optional<fileio::Call> only = std::nullopt)
        : m_counts(std::make_shared<Counts>())
    {
        fileio::setFaultHook(
            [counts = m_counts, k, fault, only](fileio::Call call) -> std::optional<fileio::Fault> {
                if (only && call != *only)
                    return std::nullopt;
                if (++counts->calls != k)
                    return std::nullopt;
                counts->fired = true;
                return fault;
            });
    }
    ~InjectedFault() { fileio::setFaultHook({}); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    int calls() const { return m_counts->calls; }
    bool fired() const { return m_counts->fired; }

private:
    struct Counts
    {
        int calls = 0;
        bool fired = false;
    };
    std::shared_ptr<Counts> m_counts;
};
