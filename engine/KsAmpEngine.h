#pragma once

#include "engine/AmpParams.h"
#include "engine/KsGainRamp.h"
#include "engine/KsProcBase.h"

#include <juce_dsp/juce_dsp.h>

#include <limits>

// Amp/pan stage: a smoothed volume on every channel and a smoothed
// balance-style pan on the first two.
class KsAmpEngine final : public KsProcBase
{
public:
    explicit KsAmpEngine (AmpParams& params);
    ~KsAmpEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Reads the block's volume and pan and sets the smoother targets.
    void updateTargets();

    // The engine's mod-signal block; kept for modulation, not read.
    juce::dsp::AudioBlock<float> modulationBlock;

    float getVolumeGain() const noexcept  { return volume.getCurrentValue(); }
    float getLeftGain() const noexcept    { return panLeft.getCurrentValue(); }
    float getRightGain() const noexcept   { return panRight.getCurrentValue(); }

private:
    bool restsAtUnity() const noexcept
    {
        return ! volume.isSmoothing() && ! panLeft.isSmoothing() && ! panRight.isSmoothing()
            && volume.getCurrentValue() == 1.0f && panLeft.getCurrentValue() == 1.0f && panRight.getCurrentValue() == 1.0f;
    }

    // Out of line, so that a block at rest does not pay for the registers
    // the passes save and restore.
    [[gnu::noinline]] void applyGains (const juce::dsp::AudioBlock<float>& block) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    // The framework's linear smoothers' arithmetic, in a form whose ramps run
    // as plain additions within a block.
    KsGainRamp::LinearRamp volume { 1.0f };
    KsGainRamp::LinearRamp panLeft { 0.0f };
    KsGainRamp::LinearRamp panRight { 0.0f };
    AmpParams* params = nullptr;

    // The volume law (a power below the centre, an exponential throughout) is
    // worked out again only for a knob that moved (NaN never equals itself, so
    // the first value always counts).
    float lastVolume = std::numeric_limits<float>::quiet_NaN();
    float lastVolumeGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsAmpEngine)
};
