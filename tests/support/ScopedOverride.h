// Sets a global for the length of a scope and gives it its old value back,
// even when the test fails out of the scope.
#pragma once

#include <atomic>
#include <functional>

template <typename T>
class CScopedOverride
{
public:
    CScopedOverride(T& target, const T& value) : m_saved(target), m_restore([&target](const T& v) { target = v; })
    {
        target = value;
    }
    // A global that other threads read is a std::atomic: the same, one
    // whole store each way.
    CScopedOverride(std::atomic<T>& target, const T& value)
        : m_saved(target.load()), m_restore([&target](const T& v) { target = v; })
    {
        target = value;
    }
    ~CScopedOverride() { m_restore(m_saved); }
    CScopedOverride(const CScopedOverride&) = delete;
    CScopedOverride& operator=(const CScopedOverride&) = delete;

private:
    T m_saved;
    std::function<void(const T&)> m_restore;
};
