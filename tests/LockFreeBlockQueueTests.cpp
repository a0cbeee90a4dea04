// Builds without JUCE, so that scripts/test.sh can compile it on its own under ThreadSanitizer and
// AddressSanitizer in a few seconds.

#include "LockFreeBlockQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <thread>

namespace
{
using Queue = LockFreeBlockQueue<float>;

constexpr int valuesPerBlock = 511;
constexpr int fullCapacity = 18 * valuesPerBlock;       // 9198: the consumer has not touched its block
constexpr int guaranteedCapacity = 17 * valuesPerBlock; // 8687: wherever the consumer stands

int pushSequence (Queue& queue, int first, int count)
{
    int accepted = 0;

    for (int i = 0; i < count; ++i)
        accepted += queue.tryEnqueue ((float) (first + i)) ? 1 : 0;

    return accepted;
}

/** Pops up to count values, checking they continue the sequence; returns the next expected value. */
int popSequence (Queue& queue, int expected, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float value = -1.0f;
        EXPECT_TRUE (queue.tryDequeue (value)) << "pop " << i;
        EXPECT_EQ (value, (float) expected) << "pop " << i;
        ++expected;
    }

    return expected;
}
} // namespace

TEST (LockFreeBlockQueue, EmptyQueueLeavesTheResultAlone)
{
    Queue queue;
    float value = 42.5f;
    EXPECT_FALSE (queue.tryDequeue (value));
    EXPECT_EQ (value, 42.5f);

    ASSERT_TRUE (queue.tryEnqueue (1.0f));
    ASSERT_TRUE (queue.tryDequeue (value));
    EXPECT_EQ (value, 1.0f);

    value = 7.0f;
    EXPECT_FALSE (queue.tryDequeue (value));
    EXPECT_EQ (value, 7.0f);
}

TEST (LockFreeBlockQueue, CapacityBoundariesOfANewQueue)
{
    // Each row pushes into a fresh queue with nobody reading, then drains it.
    struct Case
    {
        int pushes;
        int accepted;
    };

    const Case cases[] = {
        { valuesPerBlock, valuesPerBlock },         // fills the first block exactly
        { valuesPerBlock + 1, valuesPerBlock + 1 }, // moves into the second block
        { 2 * valuesPerBlock + 1, 2 * valuesPerBlock + 1 },
        { fullCapacity, fullCapacity },             // every block full
        { fullCapacity + 1, fullCapacity },         // the 9,199th push is refused
        { fullCapacity + 500, fullCapacity },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pushes);
        Queue queue;

        for (int i = 0; i < c.pushes; ++i)
            EXPECT_EQ (queue.tryEnqueue ((float) i), i < c.accepted) << "push " << i + 1;

        popSequence (queue, 0, c.accepted);

        float value = -1.0f;
        EXPECT_FALSE (queue.tryDequeue (value));
        EXPECT_EQ (value, -1.0f);
    }
}

TEST (LockFreeBlockQueue, ProducerWaitsUntilTheConsumerLeavesItsBlock)
{
    Queue queue;
    ASSERT_EQ (pushSequence (queue, 0, fullCapacity), fullCapacity);

    // Reading part of the first block frees slots there, but the producer may not return into it.
    auto next = popSequence (queue, 0, 100);
    EXPECT_FALSE (queue.tryEnqueue (-1.0f));

    // Even a drained first block stays the consumer's until it reads on into the second one.
    next = popSequence (queue, next, valuesPerBlock - 100);
    EXPECT_FALSE (queue.tryEnqueue (-1.0f));

    next = popSequence (queue, next, 1);
    EXPECT_EQ (pushSequence (queue, fullCapacity, valuesPerBlock), valuesPerBlock);
    EXPECT_FALSE (queue.tryEnqueue (-1.0f));

    next = popSequence (queue, next, fullCapacity - valuesPerBlock - 1 + valuesPerBlock);
    EXPECT_EQ (next, fullCapacity + valuesPerBlock);

    float value = -2.0f;
    EXPECT_FALSE (queue.tryDequeue (value));
    EXPECT_EQ (value, -2.0f);
}

TEST (LockFreeBlockQueue, MatchesAModelQueueOverManyLapsOfTheRing)
{
    // Random bursts of pushes and pops, one thread, against a std::deque. A push must succeed while
    // fewer than the guaranteed capacity are queued and must fail once every block is full.
    Queue queue;
    std::deque<float> model;
    std::mt19937 random (1234);
    std::uniform_int_distribution<int> burst (0, 3 * valuesPerBlock);
    std::int64_t nextValue = 0, totalPushed = 0;

    for (int round = 0; round < 600; ++round)
    {
        const int pushes = burst (random);

        for (int i = 0; i < pushes; ++i)
        {
            const auto value = (float) (nextValue++ % 1000003);
            const auto queued = (int) model.size();
            const bool accepted = queue.tryEnqueue (value);

            if (queued < guaranteedCapacity)
            {
                ASSERT_TRUE (accepted) << "round " << round << ", " << queued << " queued";
            }

            if (queued >= fullCapacity)
            {
                ASSERT_FALSE (accepted) << "round " << round;
            }

            if (accepted)
            {
                model.push_back (value);
                ++totalPushed;
            }
        }

        const int pops = burst (random);

        for (int i = 0; i < pops; ++i)
        {
            float value = -1.0f;
            const bool got = queue.tryDequeue (value);
            ASSERT_EQ (got, ! model.empty()) << "round " << round;

            if (got)
            {
                ASSERT_EQ (value, model.front()) << "round " << round;
                model.pop_front();
            }
            else
            {
                ASSERT_EQ (value, -1.0f);
            }
        }
    }

    // Enough traffic to have gone round the ring many times.
    EXPECT_GT (totalPushed, 20 * fullCapacity);
}

TEST (LockFreeBlockQueue, TwoThreadsKeepEveryValueInOrder)
{
    // The producer retries while the queue is full, so the consumer must see the whole sequence, in
    // order, with nothing lost or repeated. Values stay below 2^24, where floats count exactly.
    constexpr int count = 4'000'000;
    Queue queue;

    std::thread producer ([&queue]
    {
        for (int i = 0; i < count; ++i)
            while (! queue.tryEnqueue ((float) i))
                std::this_thread::yield();
    });

    int expected = 0, mismatches = 0;

    while (expected < count)
    {
        float value;

        if (! queue.tryDequeue (value))
        {
            std::this_thread::yield();
            continue;
        }

        if (value != (float) expected && mismatches++ < 5)
            ADD_FAILURE() << "expected " << expected << ", got " << value;

        ++expected;
    }

    producer.join();
    EXPECT_EQ (mismatches, 0);

    float value = -1.0f;
    EXPECT_FALSE (queue.tryDequeue (value));
}

TEST (LockFreeBlockQueue, DroppingProducerNeverReordersValues)
{
    // As on the audio thread: a full queue drops the value. What arrives must still be increasing.
    constexpr int count = 2'000'000;
    Queue queue;
    std::atomic<bool> done { false };
    std::atomic<int> accepted { 0 };

    std::thread producer ([&]
    {
        int n = 0;

        for (int i = 0; i < count; ++i)
            n += queue.tryEnqueue ((float) i) ? 1 : 0;

        accepted = n;
        done = true;
    });

    float last = -1.0f;
    int received = 0, outOfOrder = 0;

    for (;;)
    {
        const bool finished = done.load();
        float value;

        while (queue.tryDequeue (value))
        {
            outOfOrder += value > last ? 0 : 1;
            last = value;
            ++received;
        }

        if (finished)
            break;

        std::this_thread::yield();
    }

    producer.join();
    EXPECT_EQ (outOfOrder, 0);
    EXPECT_EQ (received, accepted.load());
    EXPECT_GT (received, 0);
}
