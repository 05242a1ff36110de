#include <gtest/gtest.h>
#include <cmath>

#include "core/ZentavoAudioProcessor.h"
#include "engine/Zentavo_MainEngine.h"
#include "engine/Zentavo_SimpleDelayEngine.h"

// An impulse into the chain with every stage on and the delay feeding back,
// then a minute of silence: the decaying tail must never leave subnormal
// numbers in the output or in the filters' and envelopes' state, where they
// would cost many times a normal sample on every later block.
namespace
{
bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }

struct DenormalTail : ::testing::Test
{
    ZentavoAudioProcessor processor;
    juce::MidiBuffer midi;
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    void setRow (const juce::String& id, float plain)
    {
        processor.setParameterByIndex (processor.rowIds.indexOf (id), plain);
    }

    void everyStageOn()
    {
        for (auto [id, value] : { std::pair { "simpl_timel", 0.1f }, { "simpl_timer", 0.1f }, { "simpl_fb", 0.45f }, { "simpl_xfb", 0.5f }, { "simpl_hp", 0.2f },
                                  { "simpl_lp", 0.7f }, { "amp_vol", 0.7f }, { "amp_pan", 0.3f },
                                  { "eq_onoff", 1.0f }, { "eq_low_gain", 0.7f }, { "eq_mid_gain", 0.3f },
                                  { "eq_high_gain", 0.6f }, { "ducker_onoff", 1.0f }, { "ducker_sc", 0.0f },
                                  { "master_mix", 0.5f }, { "master_lim", 1.0f } })
            setRow (id, value);
    }

    // Every filter and envelope state of the chain that carries the tail.
    std::vector<float> chainState()
    {
        auto& engine = processor.getMainEngine();
        std::vector<float> s;

        auto& delay = engine.getDelayHost().getDelayEngine();
        for (auto* f : { delay.getLowPassFilter(), delay.getHighPassFilter() })
            if (f != nullptr)
                for (int ch = 0; ch < 2; ++ch)
                    s.push_back (f->getState (ch));

        if (auto* eq = engine.getEq())
            for (int section = 0; section < KsStereoBiquadCascade::numSections; ++section)
                for (int ch = 0; ch < 2; ++ch)
                    for (int index = 0; index < 2; ++index)
                        s.push_back (eq->getCascade().getState (section, ch, index));

        s.push_back (engine.getLimiter().getEnvelope());
        s.push_back (engine.getMasterOut().ducker.getEnvelopeDb());
        return s;
    }
};
} // namespace

TEST_F (DenormalTail, ImpulseThenAMinuteOfSilenceLeavesNoSubnormals)
{
    everyStageOn();
    processor.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (3, block);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);

    const int blocks = (int) (60.0 * rate) / block;
    int subnormalOutputs = 0, subnormalStates = 0;
    float firstBlockPeak = 0.0f, lastBlockPeak = 0.0f;

    for (int b = 0; b <= blocks; ++b)
    {
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                subnormalOutputs += isSubnormal (buffer.getSample (ch, i)) ? 1 : 0;

        for (auto v : chainState())
            subnormalStates += isSubnormal (v) ? 1 : 0;

        if (b == 0)
            firstBlockPeak = buffer.getMagnitude (0, block);
        lastBlockPeak = buffer.getMagnitude (0, block);
        buffer.clear();
    }

    EXPECT_GT (firstBlockPeak, 0.0f);   // the impulse went through
    EXPECT_LT (lastBlockPeak, 1.0e-30f); // the tail has come down near the subnormal range
    EXPECT_EQ (subnormalOutputs, 0);
    EXPECT_EQ (subnormalStates, 0);
    EXPECT_FALSE (chainState().empty());
}
