/*
 * Counts heap allocations per thread by defining malloc and its relatives so that each one bumps a
 * thread-local counter and forwards to glibc's internal __libc_ entry points. These definitions
 * are compiled only on glibc builds without a sanitizer, because sanitizers interpose the
 * allocator themselves; elsewhere the counter never moves and isAvailable reports false.
 * ScopedAllocationCounter records the count when it is constructed, and getCount returns the
 * difference, so it sees only allocations made on its own thread since then.
 */
#include "AllocationCounter.h"

#include <cstddef>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ZONTREL_ALLOCATOR_INTERPOSED_ELSEWHERE 1
 #endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ZONTREL_ALLOCATOR_INTERPOSED_ELSEWHERE 1
#endif

#if defined(__GLIBC__) && ! defined(ZONTREL_ALLOCATOR_INTERPOSED_ELSEWHERE)
 #define ZONTREL_COUNT_ALLOCATIONS 1
#endif

namespace
{
    thread_local int allocationsOnThisThread = 0;
}

#if ZONTREL_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        ++allocationsOnThisThread;
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        ++allocationsOnThisThread;
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        ++allocationsOnThisThread;
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        ++allocationsOnThisThread;
        return __libc_memalign (alignment, size);
    }

    // Counted once, through memalign.
    void* aligned_alloc (size_t alignment, size_t size)
    {
        return memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = memalign (alignment, size);
        // A null pointer for a zero-size request still counts as success.
        return *result != nullptr || size == 0 ? 0 : 12 /* ENOMEM */;
    }
}
#endif

ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationsOnThisThread) {}

int ScopedAllocationCounter::getCount() const noexcept
{
    return allocationsOnThisThread - startCount;
}

bool ScopedAllocationCounter::isAvailable() noexcept
{
   #if ZONTREL_COUNT_ALLOCATIONS
    return true;
   #else
    return false;
   #endif
}
