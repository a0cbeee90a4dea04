namespace QV
{
//==============================================================================
ConvolverResponse::ConvolverResponse (int size)
    : fft (size)
{
}

void ConvolverResponse::loadImpulseResponse (const float* taps, int numTaps) noexcept
{
    const auto size = fft.getSize();
    auto* time = fft.getTimeData();
    const auto count = juce::jlimit (0, size / 2, numTaps);
    const auto scale = 1.0f / (float) size;

    for (int n = 0; n < count; ++n)
        time[n] = std::isfinite (taps[n]) ? taps[n] * scale : 0.0f;

    std::fill (time + count, time + size, 0.0f);
    fft.forward();
    empty = false;
}

void ConvolverResponse::loadImpulseResponse (const std::vector<float>& taps) noexcept
{
    loadImpulseResponse (taps.data(), (int) taps.size());
}

//==============================================================================
Convolver::Convolver (int sizeToUse, int blockPhaseToUse)
    : Convolver (std::make_unique<ConvolverResponse> (sizeToUse), nullptr, blockPhaseToUse)
{
}

Convolver::Convolver (const ConvolverResponse& sharedResponse, int blockPhaseToUse)
    : Convolver (nullptr, &sharedResponse, blockPhaseToUse)
{
}

Convolver::Convolver (std::unique_ptr<ConvolverResponse> own, const ConvolverResponse* shared, int blockPhaseToUse)
    : size (own != nullptr ? own->getSize() : shared->getSize()),
      hopSize (size / 2),
      blockPhase (((blockPhaseToUse % hopSize) + hopSize) % hopSize),
      fft (size),
      ownResponse (std::move (own)),
      response (ownResponse != nullptr ? ownResponse.get() : shared),
      inputBlock ((size_t) hopSize, 0.0f),
      outputAccumulator ((size_t) size, 0.0f),
      // The block in progress starts out holding hopSize - blockPhase zeros, so the first block is complete
      // after blockPhase calls (after a whole block at phase 0). Zeros that stand for input before the start
      // leave the output and its delay unchanged.
      inputCount ((hopSize - blockPhase) % hopSize)
{
}

void Convolver::loadImpulseResponse (const std::vector<float>& taps) noexcept
{
    // A convolver that reads a shared response leaves loading to the response's owner.
    jassert (ownResponse != nullptr);

    if (ownResponse != nullptr)
        ownResponse->loadImpulseResponse (taps);
}

void Convolver::clear() noexcept
{
    // The positions stay: the block in progress goes on filling and is transformed when it always would be,
    // so convolvers with staggered phases stay staggered.
    std::fill (inputBlock.begin(), inputBlock.end(), 0.0f);
    std::fill (outputAccumulator.begin(), outputAccumulator.end(), 0.0f);
}

float Convolver::process (float input) noexcept
{
    if (inputCount == hopSize)
    {
        convolveBlock();
        inputCount = 0;
    }

    auto& slot = outputAccumulator[(size_t) outputReadPosition];
    const auto output = slot;
    slot = 0.0f;
    outputReadPosition = (outputReadPosition + 1) & (size - 1);

    inputBlock[(size_t) inputCount++] = std::isfinite (input) ? input : 0.0f;
    return output;
}

void Convolver::convolveBlock() noexcept
{
    // A block of S/2 samples padded with S/2 zeros, convolved with at most S/2 taps, yields at most S - 1
    // samples: the S-point transform holds the linear convolution without wrapping.
    if (response == nullptr || response->isEmpty())
        return;

    auto* time = fft.getTimeData();
    std::copy (inputBlock.begin(), inputBlock.end(), time);
    std::fill (time + hopSize, time + size, 0.0f);

    fft.forward();

    // Written out rather than with std::complex's operator*, which checks every product for infinities.
    auto* bins = reinterpret_cast<float*> (fft.getSpectrum());
    const auto* h = reinterpret_cast<const float*> (response->getBins());

    for (int k = 0; k < fft.getNumBins(); ++k)
    {
        const auto re = bins[2 * k], im = bins[2 * k + 1];
        const auto hre = h[2 * k], him = h[2 * k + 1];
        bins[2 * k] = re * hre - im * him;
        bins[2 * k + 1] = re * him + im * hre;
    }

    fft.inverse();

    // The block's oldest sample is answered by the slot that this call reads next: a delay of exactly S/2.
    const auto firstRun = size - outputReadPosition;
    auto* accumulator = outputAccumulator.data();

    juce::FloatVectorOperations::add (accumulator + outputReadPosition, time, firstRun);
    juce::FloatVectorOperations::add (accumulator, time + firstRun, size - firstRun);
}
}
