/*
 * Builds the main engine over its own parameter blocks and a playhead that the test controls. It
 * then checks three things: prepare reaches all five engines in each of the four units and the
 * macro engine; host tempo reaches the units only while the transport plays; and busy unit and
 * macro settings leave the audio bit-identical. MainRig holds every block passed to the engine's
 * constructor and initialises the blocks before it builds the engine and attaches the playhead.
 */
#include <gtest/gtest.h>

#include "engine/Zentavo_MainEngine.h"
#include "ModTestSupport.h"

#include <cstring>

namespace
{
    // The playhead reports the playing state, tempo and ppq position from the public fields below,
    // which the tests rewrite between blocks.
    struct HostPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            return info;
        }

        bool playing = false;
        double bpm = 120.0;
        double ppq = 0.0;
    };

    // The main engine over its own processor-owned blocks.
    struct MainRig
    {
        DelayParams delay;
        WsParams ws;
        LfoParams lfo[4];
        EnvParams env[4];
        StepLfoParams step[4];
        MpeParams mpe[4];
        SahParams sah[4];
        MacroParams macros;
        std::atomic<float> level { 0.0f };
        ProcessOrder order;
        // The unit types start zero-initialised and are never changed by these tests.
        std::atomic<int> unitTypes[4] {};
        HostPlayHead playHead;
        std::unique_ptr<Zentavo_MainEngine> engine;

        MainRig()
        {
            delay.init();
            for (int u = 0; u < 4; ++u)
            {
                lfo[u].init (u); env[u].init (u); step[u].init (u); mpe[u].init (u); sah[u].init (u);
            }
            macros.init();
            engine = std::make_unique<Zentavo_MainEngine> (delay, ws, lfo, env, step, mpe, sah, macros,
                                                           level, order, unitTypes);
            engine->setPlayHead (&playHead);
        }

        // Reaches the engine at a position inside a unit through the main engine's mod handler;
        // the tests use positions 0 to 4.
        KsMod2_EngineBase& unitEngine (int unit, int position)
        {
            return engine->getModHandler().getUnit (unit).getEngine (position);
        }

        void processBlock (juce::AudioBuffer<float>& buffer)
        {
            // Each call passes a freshly cleared one-channel side buffer of the same length, so no
            // sidechain signal enters.
            juce::AudioBuffer<float> side (1, buffer.getNumSamples());
            side.clear();
            engine->process (buffer, side);
        }
    };

    // Each call seeds its own generator, so two calls with the same seed give identical buffers,
    // and the bit-identity test relies on this.
    juce::AudioBuffer<float> noise (int n, int seed)
    {
        juce::AudioBuffer<float> b (2, n);
        juce::Random r (seed);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, r.nextFloat() - 0.5f);
        return b;
    }
}

TEST (MainEngineModulation, HandlerIsPreparedWithTheEngine)
{
    MainRig rig;
    rig.engine->prepare (ModTest::specOf (88200.0, 256, 2));

    // Every one of the 4 x 5 unit engines must carry the prepared rate, not only the first.
    for (int u = 0; u < 4; ++u)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (rig.unitEngine (u, e).getSpec().sampleRate, 88200.0) << u << e;

    EXPECT_EQ (rig.engine->getModHandler().getMacroEngine().getSpec().maximumBlockSize, 256u);
}

TEST (MainEngineModulation, TempoReachesTheUnitsOnlyWhilePlaying)
{
    MainRig rig;
    rig.engine->prepare (ModTest::specOf (48000.0, 512, 2));
    auto buffer = noise (512, 1);

    rig.playHead.bpm = 90.0;
    rig.processBlock (buffer);
    // While stopped, the 90 bpm reading is held back and unit 0 keeps its initial 120.
    EXPECT_EQ (rig.unitEngine (0, 0).getBpm(), 120.0f);   // stopped: the change waits

    rig.playHead.playing = true;
    rig.processBlock (buffer);
    for (int u = 0; u < 4; ++u)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (rig.unitEngine (u, e).getBpm(), 90.0f) << u << e;
    // The macro engine is not given the host tempo even while playing.
    EXPECT_EQ (rig.engine->getModHandler().getMacroEngine().getBpm(), 120.0f);

    rig.playHead.playing = false;
    rig.playHead.bpm = 150.0;
    rig.processBlock (buffer);
    // Stopping again keeps the last tempo passed while playing; the 150 bpm reading is ignored.
    EXPECT_EQ (rig.unitEngine (3, 2).getBpm(), 90.0f);
}

TEST (MainEngineModulation, UnitsLeaveTheAudioBitIdentical)
{
    // One rig keeps its unit blocks as built; the other sets every unit and macro
    // to something busy. Nothing renders the units, so the audio cannot differ.
    MainRig plain, busy;

    for (int u = 0; u < 4; ++u)
    {
        // setParameterIfOwned is given each block's own ids, so every parameter of every unit gets
        // a non-default value.
        for (const auto& id : busy.lfo[u].getIdList())   busy.lfo[u].setParameterIfOwned (id, 0.9f);
        for (const auto& id : busy.env[u].getIdList())   busy.env[u].setParameterIfOwned (id, 0.7f);
        for (const auto& id : busy.step[u].getIdList())  busy.step[u].setParameterIfOwned (id, 3.0f);
        for (const auto& id : busy.mpe[u].getIdList())   busy.mpe[u].setParameterIfOwned (id, 0.8f);
        for (const auto& id : busy.sah[u].getIdList())   busy.sah[u].setParameterIfOwned (id, 0.6f);
    }
    for (int k = 0; k < 4; ++k)
        busy.macros.values[k] = 1.0f;

    for (auto* rig : { &plain, &busy })
    {
        rig->delay.setParameter ("simpl_timerng", 1.0f);
        rig->delay.setParameter ("simpl_fb", 0.6f);
        rig->engine->parameterChanged ("master_mix", 0.5f);
        rig->engine->prepare (ModTest::specOf (48000.0, 256, 2));
        rig->playHead.playing = true;
    }

    for (int b = 0; b < 200; ++b)
    {
        // The tempo rises by 7 bpm every 20 blocks, for example 114 bpm for blocks 40 to 59.
        const double bpm = 100.0 + (b / 20) * 7.0;   // tempo changes while playing
        auto a = noise (256, b);
        auto c = noise (256, b);

        for (auto* rig : { &plain, &busy })
        {
            rig->playHead.bpm = bpm;
            // ppq counts quarter notes elapsed at the current tempo: at block 1 and 100 bpm it is
            // 256 * 100 / 2880000, about 0.0089.
            rig->playHead.ppq = b * 256 * bpm / (60.0 * 48000.0);
        }

        plain.processBlock (a);
        busy.processBlock (c);

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (a.getReadPointer (ch), c.getReadPointer (ch), 256 * sizeof (float)), 0) << b;
    }

    // The mod-signal block that the stages read stays all zero.
    const auto signals = busy.engine->getModSignals();
    // The signal block has eight channels, all of which must read exactly zero after 200 busy
    // blocks.
    EXPECT_EQ (signals.getNumChannels(), 8u);
    const auto range = signals.findMinAndMax();
    EXPECT_EQ (range.getStart(), 0.0f);
    EXPECT_EQ (range.getEnd(), 0.0f);
}
