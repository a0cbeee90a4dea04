#pragma once

/** Counts the heap allocations (malloc, calloc, realloc, aligned allocations and so every operator new) made
    on the current thread while it exists. The test binary interposes glibc's allocator to count them; where
    that is not possible (sanitizer builds, which interpose it themselves) isAvailable() is false.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();

    int getCount() const noexcept;

    static bool isAvailable() noexcept;

private:
    int startCount;
};
