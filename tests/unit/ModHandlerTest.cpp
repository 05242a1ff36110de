/*
 * Builds a Zentavo_ModHandler over four units of parameter blocks plus the macros, and checks how
 * it spreads work to its engines. Every unit holds five engines in a fixed slot order: LFO,
 * envelope, step LFO, MPE, then sample-and-hold. Each engine reports its own unit index. prepare
 * reaches every engine and the macro engine, while setBpm reaches only the unit engines. Neither
 * call consumes the pending-change flags that the parameter blocks start with.
 */
#include <gtest/gtest.h>

#include "engine/mod/Zentavo_ModHandler.h"
#include "ModTestSupport.h"

namespace
{
    struct HandlerFixture : ::testing::Test
    {
        LfoParams lfo[4];
        EnvParams env[4];
        StepLfoParams step[4];
        MpeParams mpe[4];
        SahParams sah[4];
        MacroParams macros;
        // The braces zero every unit type before the handler sees the array.
        std::atomic<int> unitTypes[4] {};
        std::unique_ptr<Zentavo_ModHandler> handler;

        void SetUp() override
        {
            for (int u = 0; u < 4; ++u)
            {
                // Each block gets its own unit index u. The IDs checked below are one-based, so
                // unit 2's LFO rate is named mod3_lfo_rate.
                lfo[u].init (u); env[u].init (u); step[u].init (u); mpe[u].init (u); sah[u].init (u);
            }
            macros.init();
            handler = std::make_unique<Zentavo_ModHandler> (lfo, env, step, mpe, sah, macros, unitTypes);
        }
    };
}

TEST_F (HandlerFixture, FourUnitsOfFiveEnginesAndTheMacros)
{
    for (int u = 0; u < 4; ++u)
    {
        auto& unit = handler->getUnit (u);
        // The casts confirm the engine type sitting in each slot. Slot order 0 to 4 is LFO,
        // envelope, step LFO, MPE, sample-and-hold.
        EXPECT_NE (dynamic_cast<KsMod_LfoEngine*> (&unit.getEngine (0)), nullptr);
        EXPECT_NE (dynamic_cast<KsMod2_EnvEngine*> (&unit.getEngine (1)), nullptr);
        EXPECT_NE (dynamic_cast<KsMod_StepLfoEngine*> (&unit.getEngine (2)), nullptr);
        EXPECT_NE (dynamic_cast<KsMod_MpeEngine*> (&unit.getEngine (3)), nullptr);
        EXPECT_NE (dynamic_cast<KsMod_SahEngine*> (&unit.getEngine (4)), nullptr);

        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (unit.getEngine (e).getUnitIndex(), u);
    }

    EXPECT_EQ (handler->getUnit (2).getEngine (0).getOwnIds()[1], "mod3_lfo_rate");
    EXPECT_EQ (handler->getUnitTypeIds(), juce::StringArray ("mod_unit1_type", "mod_unit2_type",
                                                             "mod_unit3_type", "mod_unit4_type"));
}

TEST_F (HandlerFixture, PrepareReachesAllEngines)
{
    // An odd block size of 333 and a rate of 96 kHz must both arrive at each engine unchanged.
    handler->prepare (ModTest::specOf (96000.0, 333, 2));

    for (int u = 0; u < 4; ++u)
        for (int e = 0; e < 5; ++e)
        {
            EXPECT_EQ (handler->getUnit (u).getEngine (e).getSpec().sampleRate, 96000.0) << u << e;
            EXPECT_EQ (handler->getUnit (u).getEngine (e).getSpec().maximumBlockSize, 333u) << u << e;
        }

    EXPECT_EQ (handler->getMacroEngine().getSpec().sampleRate, 96000.0);
}

TEST_F (HandlerFixture, TempoReachesTheUnitsButNotTheMacros)
{
    handler->prepare (ModTest::specOf (48000.0, 512, 2));
    handler->setBpm (93.0f);

    for (int u = 0; u < 4; ++u)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ (handler->getUnit (u).getEngine (e).getBpm(), 93.0f) << u << e;

    // The macro engine keeps 120 bpm, so tempo changes never drive the macros.
    EXPECT_EQ (handler->getMacroEngine().getBpm(), 120.0f);

    auto& stepEngine = dynamic_cast<KsMod_StepLfoEngine&> (handler->getUnit (3).getEngine (2));
    // At speed 9 the rate works out as 4 × 93 / 240 = 1.55 steps per second.
    EXPECT_NEAR (stepEngine.getStepRate(), 4.0 * 93.0 / 240.0, 1.0e-9);   // speed 9 at 93 bpm
}

TEST_F (HandlerFixture, PrepareAndTempoLeaveTheBlocksAlone)
{
    handler->prepare (ModTest::specOf (48000.0, 512, 2));
    handler->setBpm (140.0f);

    // Nothing renders, so nothing takes the blocks' pending changes.
    for (int u = 0; u < 4; ++u)
    {
        // These flags start true (see ModUnitParams.InitialValues), and only rendering clears
        // them.
        EXPECT_TRUE (lfo[u].changed.load());
        EXPECT_TRUE (step[u].speedChanged.load());
        EXPECT_TRUE (sah[u].clockChanged.load());
    }
}
