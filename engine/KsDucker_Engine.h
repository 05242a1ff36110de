#pragma once

#include "engine/DuckerParams.h"
#include "engine/KsProcBase.h"

#include <juce_dsp/juce_dsp.h>

// Ducker: lowers the wet signal while a key (the dry input or the sidechain)
// lies above the threshold.
class KsDucker_Engine : public KsProcBase
{
public:
    explicit KsDucker_Engine (DuckerParams& params);
    ~KsDucker_Engine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Ducks the wet block in place. The key is the sidechain block when the
    // sidechain switch is on, else the dry block; a key without channels is
    // silence.
    void processDucking (const juce::dsp::AudioBlock<float>& wet,
                         const juce::dsp::AudioBlock<const float>& dry,
                         const juce::dsp::AudioBlock<const float>& sidechain);

    // The engine's mod-signal block; kept for modulation, not read.
    juce::dsp::AudioBlock<float> modulationBlock;

    float getEnvelopeDb() const noexcept      { return envelopeDb; }
    float getAttackTimeMs() const noexcept    { return attackTimeMs; }
    float getReleaseTimeMs() const noexcept   { return releaseTimeMs; }

private:
    void updateKeyGain();
    void updateTimes();

    // Fills the key buffer with the source's magnitudes (the louder channel
    // of two); returns the largest.
    float fillKey (const juce::dsp::AudioBlock<const float>& source, size_t start, size_t n) noexcept;

    // The key (magnitudes) becomes dB above the threshold, in place.
    void keyToOverThreshold (float* work, size_t n) const noexcept;
    // Runs the envelope over the dB-above-threshold values from `env` and
    // leaves the gain reduction in dB in their place; returns the envelope at
    // the end.
    float followEnvelope (float* work, size_t n, float env) const noexcept;
    // Multiplies both wet channels by the gain of each reduction.
    static void applyReduction (const float* reductionDb, float* left, float* right, size_t n) noexcept;

    // The per-sample laws, with the fast logarithm and power.
    // How far a key sample, times the key gain, lies above the threshold in dB.
    static float overThreshold (float key, float keyGain) noexcept;
    // One exact step of the envelope: towards `over` with the attack
    // coefficient when over lies above it, else the release; snapped to 0
    // within 1e-8 dB of it.
    static float envelopeStep (float over, float env, float attack, float release) noexcept;
    // Linear gain for a reduction in dB: exactly 1 at 0, 0 at or below the floor.
    static float reductionGain (float reductionDb) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float sampleRate = 44100.0f;
    float slope = 0.0f;
    float keyGain = 0.0f;
    float lastSensitivity = -1.0f;
    float lastAttack = -1.0f;
    float lastRelease = -1.0f;
    float envelopeDb = 0.0f;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
    float attackTimeMs = 100.0f, releaseTimeMs = 500.0f;

    juce::HeapBlock<char> keyMemory;
    juce::dsp::AudioBlock<float> keyBuffer;

    DuckerParams* params = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsDucker_Engine)
};
