#pragma once

namespace QV
{
/** A value shared by threads that may each read or replace it, every access under the value's own lock.

    Meant for the few plain fields that both the message thread and a host's state calls touch (a host may
    save and restore state on a thread of its own while the editor is open): reading a string while another
    thread assigns it could otherwise read freed memory. The audio thread must never use one.

    Copies go in and out whole; modify() runs a read-modify-write under the lock. A replaced value is
    destroyed after the lock is released.
*/
template <typename T>
class LockedValue
{
public:
    LockedValue() = default;
    LockedValue (T initialValue) : value (std::move (initialValue)) {}

    LockedValue (const LockedValue&) = delete;
    LockedValue& operator= (const LockedValue&) = delete;

    T get() const
    {
        const juce::ScopedLock sl (lock);
        return value;
    }

    void set (T newValue)
    {
        {
            const juce::ScopedLock sl (lock);
            std::swap (value, newValue);
        }
    }

    /** Calls fn with a reference to the value while holding the lock. */
    template <typename Fn>
    void modify (Fn&& fn)
    {
        const juce::ScopedLock sl (lock);
        fn (value);
    }

    operator T() const { return get(); }

    LockedValue& operator= (T newValue)
    {
        set (std::move (newValue));
        return *this;
    }

private:
    mutable juce::CriticalSection lock;
    T value {};
};
} // namespace QV
