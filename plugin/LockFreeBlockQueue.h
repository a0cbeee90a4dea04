#pragma once

// Deliberately free of JUCE: the queue's ThreadSanitizer test builds this header on its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

/** A bounded queue for exactly one producer thread and one consumer thread that never blocks and never
    allocates after construction.

    The values live in a ring of 18 blocks of 512 slots. A block keeps one slot free to tell full from
    empty, so it holds 511 values; the producer never enters the block the consumer is reading, which makes
    the capacity 17 x 511 values wherever the consumer stands and 18 x 511 when the consumer has not yet
    touched its block. When the queue is full, tryEnqueue() refuses the value and changes nothing.

    The audio thread pushes samples for the spectrum display and the message thread drains them; a missing
    or stalled consumer only costs dropped samples. T must be trivially copyable: values still queued at
    destruction are simply discarded.
*/
template <typename T>
class LockFreeBlockQueue
{
    static_assert (std::is_trivially_copyable_v<T>, "values are copied byte-wise and discarded without destruction");

public:
    static constexpr std::size_t numBlocks = 18;
    static constexpr std::size_t slotsPerBlock = 512; // a power of two: indices wrap through a mask
    static constexpr std::size_t cacheLineSize = 64;

    /** Allocates and links the whole ring; throws std::bad_alloc when memory runs out. */
    LockFreeBlockQueue()
    {
        Block* first = nullptr;
        Block* previous = nullptr;

        for (std::size_t i = 0; i < numBlocks; ++i)
        {
            auto* block = allocateBlock();

            if (block == nullptr)
            {
                if (previous != nullptr)
                    previous->next.store (first, std::memory_order_relaxed);

                freeRing (first);
                throw std::bad_alloc();
            }

            if (first == nullptr)
                first = block;
            else
                previous->next.store (block, std::memory_order_relaxed);

            previous = block;
        }

        previous->next.store (first, std::memory_order_relaxed);
        readBlock.store (first, std::memory_order_relaxed);
        writeBlock.store (first, std::memory_order_relaxed);

        // Whichever threads later produce and consume must see the finished ring.
        std::atomic_thread_fence (std::memory_order_seq_cst);
    }

    ~LockFreeBlockQueue()
    {
        std::atomic_thread_fence (std::memory_order_seq_cst);
        freeRing (readBlock.load (std::memory_order_relaxed));
    }

    LockFreeBlockQueue (const LockFreeBlockQueue&) = delete;
    LockFreeBlockQueue& operator= (const LockFreeBlockQueue&) = delete;

    /** Producer only. Copies the value in, or returns false and changes nothing when the queue is full. */
    bool tryEnqueue (const T& value) noexcept
    {
        auto* block = writeBlock.load (std::memory_order_relaxed);
        const auto tail = block->writeIndex.load (std::memory_order_relaxed);
        const auto nextTail = (tail + 1) & block->indexMask;

        if (nextTail == block->cachedReadIndex)
            block->cachedReadIndex = block->readIndex.load (std::memory_order_acquire);

        if (nextTail != block->cachedReadIndex)
        {
            block->slots[tail] = value;
            block->writeIndex.store (nextTail, std::memory_order_release);
            return true;
        }

        // This block is full. The next one is empty unless the consumer is still in it.
        auto* nextBlock = block->next.load (std::memory_order_relaxed);

        if (nextBlock == readBlock.load (std::memory_order_acquire))
            return false;

        nextBlock->cachedReadIndex = nextBlock->readIndex.load (std::memory_order_acquire);
        const auto nextBlockTail = nextBlock->writeIndex.load (std::memory_order_relaxed);
        nextBlock->slots[nextBlockTail] = value;
        nextBlock->writeIndex.store ((nextBlockTail + 1) & nextBlock->indexMask, std::memory_order_release);

        // Publish the block only once it holds a value: the consumer relies on that when it follows.
        writeBlock.store (nextBlock, std::memory_order_release);
        return true;
    }

    /** Consumer only. Moves the oldest value into result, or returns false and leaves result alone when
        the queue is empty. */
    bool tryDequeue (T& result) noexcept
    {
        auto* block = readBlock.load (std::memory_order_relaxed);
        auto front = block->readIndex.load (std::memory_order_relaxed);

        if (front == block->cachedWriteIndex)
        {
            block->cachedWriteIndex = block->writeIndex.load (std::memory_order_acquire);

            if (front == block->cachedWriteIndex)
            {
                if (block == writeBlock.load (std::memory_order_acquire))
                    return false;

                // The producer has moved on, but may have added to this block before it did: having seen
                // it leave, one more look at the write index is final.
                block->cachedWriteIndex = block->writeIndex.load (std::memory_order_acquire);

                if (front == block->cachedWriteIndex)
                {
                    auto* nextBlock = block->next.load (std::memory_order_relaxed);
                    front = nextBlock->readIndex.load (std::memory_order_relaxed);
                    nextBlock->cachedWriteIndex = nextBlock->writeIndex.load (std::memory_order_acquire);
                    readBlock.store (nextBlock, std::memory_order_release);
                    block = nextBlock;
                }
            }
        }

        result = block->slots[front];
        block->readIndex.store ((front + 1) & block->indexMask, std::memory_order_release);
        return true;
    }

private:
    // Each side's indices sit on a cache line of their own, so the two threads only meet when one of them
    // refreshes its cached copy of the other's index.
    struct Block
    {
        alignas (cacheLineSize) std::atomic<std::size_t> readIndex { 0 };
        std::size_t cachedWriteIndex = 0;

        alignas (cacheLineSize) std::atomic<std::size_t> writeIndex { 0 };
        std::size_t cachedReadIndex = 0;

        alignas (cacheLineSize) std::atomic<Block*> next { nullptr };
        T* slots = nullptr;
        std::size_t indexMask = 0;
        void* allocation = nullptr;
    };

    static void* alignUp (void* p, std::size_t alignment) noexcept
    {
        const auto address = reinterpret_cast<std::uintptr_t> (p);
        return reinterpret_cast<void*> ((address + alignment - 1) & ~(std::uintptr_t) (alignment - 1));
    }

    // One malloc holds the header and its slots, with room to align both.
    Block* allocateBlock() const noexcept
    {
        const auto size = sizeof (Block) + alignof (Block) - 1 + sizeof (T) * blockCapacity + alignof (T) - 1;
        auto* memory = std::malloc (size);

        if (memory == nullptr)
            return nullptr;

        auto* block = new (alignUp (memory, alignof (Block))) Block();
        block->indexMask = blockCapacity - 1;
        block->slots = static_cast<T*> (alignUp (reinterpret_cast<char*> (block) + sizeof (Block), alignof (T)));
        block->allocation = memory;
        return block;
    }

    static void freeRing (Block* start) noexcept
    {
        if (start == nullptr)
            return;

        auto* block = start;

        do
        {
            auto* next = block->next.load (std::memory_order_relaxed);
            auto* memory = block->allocation;
            block->~Block();
            std::free (memory);
            block = next;
        }
        while (block != nullptr && block != start);
    }

    std::atomic<Block*> readBlock { nullptr };
    char padding[cacheLineSize - sizeof (std::atomic<Block*>)] {};
    std::atomic<Block*> writeBlock { nullptr };
    const std::size_t blockCapacity = slotsPerBlock; // slots per block, one of which always stays free
};
