// Sets a global for the length of a scope and gives it its old value back,
// even when the test fails out of the scope.
#pragma once

#include <atomic>

template <typename T>
class CScopedOverride
{
public:
    CScopedOverride(T& target, const T& value) : m_pTarget(&target), m_saved(target) { target = value; }
    // A global that other threads read is a std::atomic: the same, one
    // whole store each way.
    CScopedOverride(std::atomic<T>& target, const T& value) : m_pAtomic(&target), m_saved(target.load())
    {
        target = value;
    }
    ~CScopedOverride()
    {
        if (m_pAtomic != nullptr)
            *m_pAtomic = m_saved;
        else
            *m_pTarget = m_saved;
    }
    CScopedOverride(const CScopedOverride&) = delete;
    CScopedOverride& operator=(const CScopedOverride&) = delete;

private:
    T* m_pTarget = nullptr;
    std::atomic<T>* m_pAtomic = nullptr;
    T m_saved;
};
