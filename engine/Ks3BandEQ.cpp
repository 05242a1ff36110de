/*
 * Runs the three-band EQ per block. process skips a block entirely while idleOff holds and no
 * value changed. Otherwise processActive advances the band smoothers once and rebuilds moving
 * bands' coefficients in place. It then either crossfades between a dry copy and the filtered
 * signal while the on/off ramp moves, or runs the cascade with its bypass flag set while off.
 * prepare sets the rate the bands are designed for, sizes the dry buffer and marks every band for
 * a rebuild.
 */
#include "engine/Ks3BandEQ.h"

Ks3BandEQ::Ks3BandEQ (EqParams& p) : params (&p)
{
    initialise();
}

void Ks3BandEQ::initialise()
{
    // Starting spec until prepare: the dry buffer below is sized from it, 2 channels of 32
    // samples.
    spec = { 44100.0, 32, 2 };

    // A default coefficient set is all zeros and would silence the band.
    for (auto& set : coefficientSets)
        set = new Coefficients (EqLaws::flatCoefficients());

    cascade.reset();
    setBandsBypassed (false);
    updateRanges();

    const auto steps = EqLaws::smootherSteps (spec.sampleRate);

    for (auto* group : { &gainSmoothers, &frequencySmoothers })
        for (auto& s : *group)
        {
            s.reset (steps);
            // 0.5 matches the parameters' default knob positions, so the first block finds its
            // targets equal and starts no glide unless a knob moved.
            s.setCurrentAndTargetValue (0.5f);
        }

    // Rests fully on, with the bands filtering; the first block's switch
    // position (off by default) then crossfades to the plain signal.
    onOffRamp.reset (EqLaws::onOffRampSteps (spec.sampleRate));
    onOffRamp.setCurrentAndTargetValue (1.0f);
    wasOn = false;

    dryCopy = juce::dsp::AudioBlock<float> (dryMemory, spec.numChannels, spec.maximumBlockSize);
}

Ks3BandEQ::Coefficients& Ks3BandEQ::bandCoefficients (int band) noexcept
{
    // The band index is clamped, so -1 reads the low band and 5 the high band.
    return *coefficientSets[(size_t) juce::jlimit (0, 2, band)];
}

const Ks3BandEQ::Coefficients& Ks3BandEQ::bandCoefficients (int band) const noexcept
{
    return *coefficientSets[(size_t) juce::jlimit (0, 2, band)];
}

void Ks3BandEQ::setBandsBypassed (bool bypassed) noexcept
{
    bandsBypassed = bypassed;
}

bool Ks3BandEQ::isBandBypassed (int) const noexcept
{
    return bandsBypassed;
}

std::array<float, 5> Ks3BandEQ::getBandCoefficients (int band) const noexcept
{
    const auto* c = bandCoefficients (band).getRawCoefficients();
    return { c[0], c[1], c[2], c[3], c[4] };
}

const float* Ks3BandEQ::getBandCoefficientStorage (int band) const noexcept
{
    return bandCoefficients (band).getRawCoefficients();
}

double Ks3BandEQ::getMagnitudeForFrequency (double frequency) const noexcept
{
    auto magnitude = 1.0;

    // Series bands multiply their magnitudes, each computed at the prepared sample rate.
    for (int b = 0; b < 3; ++b)
        magnitude *= bandCoefficients (b).getMagnitudeForFrequency (frequency, spec.sampleRate);

    return magnitude;
}

void Ks3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    highBandTop = EqLaws::highBandTop (spec.sampleRate);
    updateRanges();

    const auto steps = EqLaws::smootherSteps (spec.sampleRate);

    for (auto* group : { &gainSmoothers, &frequencySmoothers })
        for (auto& s : *group)
            s.reset (steps);

    onOffRamp.reset (EqLaws::onOffRampSteps (spec.sampleRate));

    // At least one sample, so processCrossfade's chunk length is never zero and its loop always
    // advances.
    dryCopy = juce::dsp::AudioBlock<float> (dryMemory, spec.numChannels, juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    dryCopy.clear();

    reset();
    // The new rate changes every band's design, so the next block rebuilds all three even with the
    // smoothers at rest.
    rebuildPending = { true, true, true };
    idleOff = false;
}

void Ks3BandEQ::updateRanges() noexcept
{
    for (size_t b = 0; b < logRanges.size(); ++b)
        logRanges[b] = EqLaws::logRange (EqLaws::bandRange ((EqLaws::Band) b, highBandTop));
}

void Ks3BandEQ::reset()
{
    cascade.reset();
}

void Ks3BandEQ::processBands (const juce::dsp::AudioBlock<float>& block, bool bypassed) noexcept
{
    const auto sets = coefficientSetPointers();
    // The cascade is stereo: a mono block passes no right channel, and channels past the second
    // are not filtered.
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) 2);

    cascade.process (block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr,
                     block.getNumSamples(), sets, bypassed);
}

void Ks3BandEQ::updateCoefficients()
{
    const float gains[] = { params->lowGain.load (std::memory_order_relaxed),
                            params->midGain.load (std::memory_order_relaxed),
                            params->highGain.load (std::memory_order_relaxed) };
    const float frequencies[] = { params->lowFreq.load (std::memory_order_relaxed),
                                  params->midFreq.load (std::memory_order_relaxed),
                                  params->highFreq.load (std::memory_order_relaxed) };

    for (int b = 0; b < 3; ++b)
    {
        auto& gain = gainSmoothers[(size_t) b];
        auto& frequency = frequencySmoothers[(size_t) b];
        gain.setTargetValue (gains[b]);
        frequency.setTargetValue (frequencies[b]);

        // Each getNextValue below advances a smoother one step per block, so at 44.1 kHz a glide
        // takes 17 blocks; a band at rest with no pending rebuild keeps its coefficients.
        if (! (gain.isSmoothing() || frequency.isSmoothing() || rebuildPending[(size_t) b]))
            continue;

        rebuildPending[(size_t) b] = false;

        const auto band = (EqLaws::Band) b;
        const auto hz = EqLaws::bandFrequency (frequency.getNextValue(), logRanges[(size_t) b]);
        const auto factor = EqLaws::gainFactor (gain.getNextValue());

        // Written into the existing set's storage: no allocation on the audio
        // thread, and the values the set's own assignment would store.
        EqLaws::normalise (EqLaws::bandCoefficients (band, spec.sampleRate, hz, factor),
                           bandCoefficients (b).coefficients.getRawDataPointer());
    }
}

bool Ks3BandEQ::valuesUnchanged() const noexcept
{
    // The comparisons setTargetValue makes: equal values start no ramp.
    return ! params->on.load (std::memory_order_relaxed)
        && params->lowGain.load (std::memory_order_relaxed) == gainSmoothers[0].getTargetValue()
        && params->midGain.load (std::memory_order_relaxed) == gainSmoothers[1].getTargetValue()
        && params->highGain.load (std::memory_order_relaxed) == gainSmoothers[2].getTargetValue()
        && params->lowFreq.load (std::memory_order_relaxed) == frequencySmoothers[0].getTargetValue()
        && params->midFreq.load (std::memory_order_relaxed) == frequencySmoothers[1].getTargetValue()
        && params->highFreq.load (std::memory_order_relaxed) == frequencySmoothers[2].getTargetValue();
}

void Ks3BandEQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Resting off with flat bands and nothing moving, a block would set the
    // same targets, rebuild nothing and pass through untouched.
    if (idleOff && valuesUnchanged())
        return;

    processActive (context);
}

void Ks3BandEQ::processActive (const juce::dsp::ProcessContextReplacing<float>& context)
{
    idleOff = false;
    // Runs before the channel check, so smoothers and rebuilds advance even for an empty block.
    updateCoefficients();

    const auto on = params->on.load (std::memory_order_relaxed);
    onOffRamp.setTargetValue (on ? 1.0f : 0.0f);

    // Only the channels the filters were prepared for are processed.
    auto block = context.getOutputBlock();
    block = block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), (size_t) spec.numChannels));

    // An empty block returns with the on/off ramp's target set but the ramp not advanced.
    if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
        return;

    if (onOffRamp.isSmoothing())
    {
        // Marked so that when the ramp settles off, the resting-off branch below clears the filter
        // state once.
        if (on)
            wasOn = true;

        // The bands filter during the fade so that the wet side is the equalised signal, even
        // while fading out.
        setBandsBypassed (false);
        processCrossfade (block);
        return;
    }

    setBandsBypassed (! on);

    if (on)
    {
        wasOn = true;
    }
    else if (wasOn)
    {
        // Resting off after having been on: start clean for the next switch-on.
        wasOn = false;
        reset();
    }

    processBands (block, bandsBypassed || context.isBypassed);

    // Idle only when off, already reset, with no smoother moving or rebuild pending, and the
    // cascade reports no active sections for the current coefficients.
    idleOff = ! on && ! wasOn && ! isMoving() && cascade.getActiveSections (coefficientSetPointers()) == 0;
}

bool Ks3BandEQ::isMoving() const noexcept
{
    for (size_t b = 0; b < 3; ++b)
        if (gainSmoothers[b].isSmoothing() || frequencySmoothers[b].isSmoothing() || rebuildPending[b])
            return true;

    return false;
}

std::array<const float*, 3> Ks3BandEQ::coefficientSetPointers() const noexcept
{
    // Pointers into each set's own storage, which updateCoefficients rewrites in place, so they
    // stay valid across rebuilds.
    return { coefficientSets[0]->getRawCoefficients(),
             coefficientSets[1]->getRawCoefficients(),
             coefficientSets[2]->getRawCoefficients() };
}

void Ks3BandEQ::processCrossfade (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // Works in chunks no longer than the dry buffer: a 100-sample block with a 32-sample buffer
    // runs as 32, 32, 32 and 4.
    const auto chunkLength = dryCopy.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), dryCopy.getNumChannels());

    for (size_t start = 0; start < block.getNumSamples(); start += chunkLength)
    {
        const auto n = juce::jmin (chunkLength, block.getNumSamples() - start);
        auto chunk = block.getSubBlock (start, n);
        auto dry = dryCopy.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
        dry.copyFrom (chunk.getSubsetChannelBlock (0, numChannels));

        processBands (chunk, false);

        // Equal-gain crossfade: dry + r (wet - dry), one ramp value per sample
        // shared by all channels.
        for (size_t i = 0; i < n; ++i)
        {
            // Fading out at 44.1 kHz, r falls from 1 to 0 over 2205 samples; with r = 0.25, dry
            // 0.4 and wet 0.8, the output is 0.4 + 0.25 × 0.4 = 0.5.
            const auto r = onOffRamp.getNextValue();

            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                auto* w = chunk.getChannelPointer (ch);
                const auto d = dry.getChannelPointer (ch)[i];
                w[i] = d + r * (w[i] - d);
            }
        }
    }
}
