/*
 * Drives the macro engine over a six-channel, 1024-sample buffer and checks what it writes. Each
 * macro value glides linearly to its target, and channels past the four macros read a constant
 * one. Rebuilding the tables or preparing again restarts the glide or rescales it. The fixture
 * initialises the parameters before preparing the engine, and render wraps the first n samples of
 * the shared buffer in a block.
 */
#include <gtest/gtest.h>

#include "engine/mod/KsMod2_MacroEngine.h"
#include "ModTestSupport.h"

namespace
{
    struct MacroFixture : ::testing::Test
    {
        MacroParams params;
        KsMod2_MacroEngine engine { params };
        juce::AudioBuffer<float> buffer { 6, 1024 };

        void SetUp() override
        {
            params.init();
            engine.prepare (ModTest::specOf (44100.0, 1024));
        }

        void render (int n)
        {
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 6, (size_t) n);
            engine.processBlockValues (block);
        }
    };
}

TEST_F (MacroFixture, ChangeRampsLinearlyOverTenMilliseconds)
{
    params.values[1] = 1.0f;
    render (1024);

    const float* ch = buffer.getReadPointer (1);
    // The glide takes 440 steps at 44100 Hz, so the first sample already holds one step (1/440).
    // Index 219 holds 220/440, and index 439 is the first to reach 1.
    EXPECT_NEAR (ch[0], 1.0f / 440.0f, 1.0e-6f);                // 440 steps at 44100 Hz
    EXPECT_NEAR (ch[219], 220.0f / 440.0f, 1.0e-5f);
    EXPECT_LT (ch[438], 1.0f);
    EXPECT_FLOAT_EQ (ch[439], 1.0f);
    EXPECT_FLOAT_EQ (ch[1000], 1.0f);

    // Only macro 1 was given a target, so channels 0, 2 and 3 stay at zero.
    for (int k : { 0, 2, 3 })
        EXPECT_EQ (buffer.getSample (k, 500), 0.0f) << k;
}

TEST_F (MacroFixture, ChannelsPastTheMacrosHoldOne)
{
    params.values[3] = 0.25f;
    render (512);
    // The second block shows that channel 3 holds its value across blocks.
    render (512);
    EXPECT_FLOAT_EQ (buffer.getSample (3, 100), 0.25f);
    EXPECT_EQ (buffer.getSample (4, 100), 1.0f);
    EXPECT_EQ (buffer.getSample (5, 511), 1.0f);
}

TEST_F (MacroFixture, RebuildRampsFromZeroAgain)
{
    params.values[0] = 0.8f;
    render (1024);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1023), 0.8f);

    // After rebuildTables the ramp starts from zero again, not from the 0.8 already reached.
    engine.rebuildTables();
    render (1024);
    EXPECT_NEAR (buffer.getSample (0, 0), 0.8f / 440.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1023), 0.8f);

    engine.prepare (ModTest::specOf (48000.0, 1024));
    // Preparing at a new rate leaves the smoother resting on 0.8 rather than resetting it to zero.
    EXPECT_FALSE (engine.getSmoother (0).isSmoothing());
    params.values[0] = 0.0f;
    render (1);
    // At 48000 Hz the glide has 479 steps, so the first step down from 0.8 toward 0 takes away
    // 0.8/479.
    EXPECT_NEAR (buffer.getSample (0, 0), 0.8f - 0.8f / 479.0f, 1.0e-6f);   // 479 steps at 48000 Hz
}
