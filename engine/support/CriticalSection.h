#pragma once

#include <mutex>

namespace Engine {

// A recursive lock: the thread that holds it may enter it again.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(CriticalSection const&) = delete;
    CriticalSection& operator=(CriticalSection const&) = delete;

    void Enter() { m_Mutex.lock(); }
    bool TryEnter() { return m_Mutex.try_lock(); }
    void Leave() { m_Mutex.unlock(); }

private:
    std::recursive_mutex m_Mutex;
};

// Holds a critical section for the lifetime of the guard, so every exit of a
// guarded block (early returns and exceptions included) leaves the section.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section)
        : m_Section(section)
    {
        m_Section.Enter();
    }
    ~ScopedLock() { m_Section.Leave(); }
    ScopedLock(ScopedLock const&) = delete;
    ScopedLock& operator=(ScopedLock const&) = delete;

private:
    CriticalSection& m_Section;
};

}
