#pragma once

#include "engine/EqParams.h"
#include "engine/EqLaws.h"
#include "engine/KsProcBase.h"
#include "engine/KsStereoBiquadCascade.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>

// 3-band EQ: low shelf, peak and high shelf in series on every channel, with
// smoothed band settings and a click-free on/off crossfade.
class Ks3BandEQ final : public KsProcBase
{
public:
    explicit Ks3BandEQ (EqParams& params);
    ~Ks3BandEQ() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Follows the block's band settings; rebuilds a band's coefficients only
    // while its smoothers move or after a prepare.
    void updateCoefficients();

    // The engine's mod-signal block; kept for modulation, not read.
    juce::dsp::AudioBlock<float> modulationBlock;

    float getHighBandTop() const noexcept   { return highBandTop; }
    bool isBandBypassed (int band) const noexcept;
    const KsStereoBiquadCascade& getCascade() const noexcept { return cascade; }
    bool isSwitching() const noexcept       { return onOffRamp.isSmoothing(); }

    // The band's current coefficients (b0, b1, b2, a1, a2, normalised by a0).
    std::array<float, 5> getBandCoefficients (int band) const noexcept;

    // Where the band's coefficients live (they are rebuilt in place).
    const float* getBandCoefficientStorage (int band) const noexcept;

    // Magnitude of the three bands in series at a frequency, from the current
    // coefficients.
    double getMagnitudeForFrequency (double frequency) const noexcept;

private:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void initialise();
    Coefficients& bandCoefficients (int band) noexcept;
    const Coefficients& bandCoefficients (int band) const noexcept;
    void setBandsBypassed (bool bypassed) noexcept;
    void processCrossfade (const juce::dsp::AudioBlock<float>& block) noexcept;
    void processBands (const juce::dsp::AudioBlock<float>& block, bool bypassed) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 32, 2 };
    // One coefficient set per band, rebuilt in place; the cascade runs the
    // three bands on both channels at once.
    std::array<Coefficients::Ptr, 3> coefficientSets;
    KsStereoBiquadCascade cascade;
    bool bandsBypassed = false;

    // Per band (low, mid, high): gain and frequency smoothers, advanced once
    // per block.
    std::array<Smoother, 3> gainSmoothers, frequencySmoothers;
    std::array<bool, 3> rebuildPending { false, false, false };

    // Set after a block that left the EQ resting off with nothing to follow:
    // no smoother moving, no rebuild pending and the bands flat with zero
    // state. Until a value changes, a block then has no work at all.
    bool idleOff = false;
    bool valuesUnchanged() const noexcept;

    // Out of line, so that the idle check before it does not pay for the
    // registers this part saves and restores.
    [[gnu::noinline]] void processActive (const juce::dsp::ProcessContextReplacing<float>& context);
    bool isMoving() const noexcept;
    std::array<const float*, 3> coefficientSetPointers() const noexcept;

    // The bands' frequency ranges by their logs, for the prepared rate.
    std::array<EqLaws::LogFrequencyRange, 3> logRanges;
    void updateRanges() noexcept;

    Smoother onOffRamp;
    bool wasOn = false;
    float highBandTop = 16000.0f;
    EqParams* params = nullptr;

    // The unfiltered signal, kept while the on/off crossfade runs.
    juce::HeapBlock<char> dryMemory;
    juce::dsp::AudioBlock<float> dryCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ks3BandEQ)
};
