#pragma once

namespace QV
{
/** A ring of samples whose length is a power of two, so that positions wrap with a mask.

    A write stores at writePosition and advances it; the sample written k writes ago is
    samples[(writePosition - k) & mask], so a delay of d samples reads with k = d + 1 before writing, or with
    k = d after it. A default ring has one slot, so that reads and writes stay in bounds before it is sized.
*/
template <typename SampleType>
struct CircularBuffer
{
    std::vector<SampleType> samples = std::vector<SampleType> (1, SampleType());
    int writePosition = 0;
    int length = 1;
    int mask = 0;

    /** The smallest power of two not below minimumLength, between 1 and 2^30. */
    static int lengthFor (int minimumLength) noexcept
    {
        int result = 1;

        while (result < minimumLength && result < (1 << 30))
            result <<= 1;

        return result;
    }

    /** Resizes the ring to lengthFor (minimumLength) zeroed slots and rewinds it. Allocates. */
    void setSize (int minimumLength)
    {
        length = lengthFor (minimumLength);
        mask = length - 1;
        samples.assign ((size_t) length, SampleType());
        writePosition = 0;
    }

    /** Silences the ring without touching its size: nothing written before comes out again. */
    void clear() noexcept
    {
        std::fill (samples.begin(), samples.end(), SampleType());
        writePosition = 0;
    }

    void write (SampleType sample) noexcept
    {
        samples[(size_t) writePosition] = sample;
        writePosition = (writePosition + 1) & mask;
    }

    /** The sample written writesAgo writes ago (1 is the latest); anything beyond the length wraps. */
    SampleType read (int writesAgo) const noexcept
    {
        return samples[(size_t) ((writePosition - writesAgo) & mask)];
    }
};
}
