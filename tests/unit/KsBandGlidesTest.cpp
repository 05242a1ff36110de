#include "FloatBits.h"
#include "engine/KsBandGlides.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <array>

TEST (KsBandGlides, StepsAsSixFrameworkSmoothersBitForBit)
{
    // Six values against six framework linear smoothers, each set to its new
    // target and stepped once per round, over random target sequences: glides
    // that land, new targets while gliding, targets set again to the value
    // they hold, values resting while others move, +0 against -0, step
    // counts of none, one, two and the EQ's at 44.1 and 96 kHz, and a new
    // step count (a prepare) in the middle of a glide.
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    struct Case { const char* name; int steps; int newSteps; int movesInTen; };
    const Case cases[] {
        { "every round moves", 17, 17, 10 }, { "now and then", 38, 17, 3 }, { "rarely", 17, 38, 1 },
        { "one step", 1, 2, 5 },             { "two steps", 2, 1, 5 },      { "no steps", 0, 17, 5 },
        { "steps then none", 17, 0, 5 },
    };
    const float picks[] { 0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 1.0e-7f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KsBandGlides glides;
        std::array<Smoother, 6> reference;   // frequencies 0-2, gains 3-5

        glides.reset (c.steps);
        glides.setCurrentAndTargetValues (0.5f);

        for (auto& s : reference)
        {
            s.reset (c.steps);
            s.setCurrentAndTargetValue (0.5f);
        }

        juce::Random random (11);
        KsBandGlides::Values frequencyTargets { 0.5f, 0.5f, 0.5f }, gainTargets { 0.5f, 0.5f, 0.5f };

        for (int round = 0; round < 400; ++round)
        {
            if (round == 200)
            {
                glides.reset (c.newSteps);

                for (auto& s : reference)
                    s.reset (c.newSteps);
            }

            for (int k = 0; k < 6; ++k)
                if (random.nextInt (10) < c.movesInTen)
                {
                    auto& t = k < 3 ? frequencyTargets[(size_t) k] : gainTargets[(size_t) k - 3];
                    t = random.nextInt (4) == 0 ? picks[random.nextInt (6)] : random.nextFloat();
                }

            KsBandGlides::Values frequencies {}, gains {};
            const auto gliding = glides.advance (frequencyTargets, gainTargets, frequencies, gains);

            for (int b = 0; b < 3; ++b)
            {
                auto& f = reference[(size_t) b];
                auto& g = reference[(size_t) b + 3];
                f.setTargetValue (frequencyTargets[(size_t) b]);
                g.setTargetValue (gainTargets[(size_t) b]);
                const auto expectGliding = f.isSmoothing() || g.isSmoothing();
                const auto fNext = f.getNextValue();
                const auto gNext = g.getNextValue();

                ASSERT_EQ ((gliding & (1u << b)) != 0, expectGliding) << "round " << round << " band " << b;
                ASSERT_EQ (bitsOf (frequencies[(size_t) b]), bitsOf (fNext)) << "round " << round << " band " << b;
                ASSERT_EQ (bitsOf (gains[(size_t) b]), bitsOf (gNext)) << "round " << round << " band " << b;
                ASSERT_EQ (glides.isSmoothing (b), f.isSmoothing() || g.isSmoothing()) << "round " << round;
                ASSERT_EQ (bitsOf (glides.getFrequencyTarget (b)), bitsOf (f.getTargetValue()));
                ASSERT_EQ (bitsOf (glides.getGainTarget (b)), bitsOf (g.getTargetValue()));
            }
        }
    }
}
