#include "FloatBits.h"
#include <gtest/gtest.h>

#include "core/OutputSanitiser.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
// Values on and around every edge of the rule, in an order that puts each of
// them in every lane of a four-wide pass and in the scalar tail.
std::vector<float> edgeValues()
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto tiny = std::numeric_limits<float>::denorm_min();

    return { 0.0f, -0.0f, tiny, -tiny, FLT_MIN, -FLT_MIN, 0.5f, -0.5f, 1.0f, -1.0f,
             19.999998f, -19.999998f, 20.0f, -20.0f, 20.000002f, -20.000002f, 1.0e6f, -1.0e6f,
             FLT_MAX, -FLT_MAX, inf, -inf, nan, -nan };
}
}

TEST (OutputSanitiserTest, ArrayPassMatchesTheSampleRuleBitForBit)
{
    const auto edges = edgeValues();
    std::vector<float> input;

    for (size_t shift = 0; shift < 4; ++shift)
    {
        input.insert (input.end(), shift, 0.25f);
        input.insert (input.end(), edges.begin(), edges.end());
    }

    juce::Random random (7);
    for (int i = 0; i < 4000; ++i)
    {
        // A wide sweep of magnitudes, from denormals to far past the clip.
        const auto exponent = random.nextInt (280) - 150;
        input.push_back ((random.nextBool() ? -1.0f : 1.0f) * std::ldexp (random.nextFloat() + 0.5f, exponent));
    }

    for (const bool flushDenormals : { false, true })
    {
        // The processor runs it with denormals flushed; it must hold both ways.
        std::unique_ptr<juce::ScopedNoDenormals> noDenormals;
        if (flushDenormals)
            noDenormals = std::make_unique<juce::ScopedNoDenormals>();

        for (int length : { 0, 1, 3, 4, 5, 7, (int) input.size() })
        {
            auto samples = input;
            OutputSanitiser::sanitiseAndClip (samples.data(), length);

            for (int i = 0; i < (int) samples.size(); ++i)
            {
                const auto expected = i < length ? OutputSanitiser::sanitiseSample (input[(size_t) i]) : input[(size_t) i];
                ASSERT_EQ (bitsOf (expected), bitsOf (samples[(size_t) i])) << "sample " << i << " of " << length;
            }
        }
    }
}

TEST (OutputSanitiserTest, SampleRuleSilencesNonFiniteAndClipsAtTwenty)
{
    struct Case { float in, out; };
    const auto inf = std::numeric_limits<float>::infinity();

    for (const auto& c : { Case { 0.3f, 0.3f }, Case { -7.0f, -7.0f }, Case { 20.0f, 20.0f }, Case { 25.0f, 20.0f },
                           Case { -1.0e9f, -20.0f }, Case { inf, 0.0f }, Case { -inf, 0.0f },
                           Case { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
        EXPECT_EQ (bitsOf (c.out), bitsOf (OutputSanitiser::sanitiseSample (c.in))) << c.in;

    EXPECT_EQ (bitsOf (-0.0f), bitsOf (OutputSanitiser::sanitiseSample (-0.0f)));
}

TEST (OutputSanitiserTest, OneSampleOutsideTheRuleIsFoundAtEveryPlaceOfABlock)
{
    // Blocks of in-range values (edges included) with one sample the rule
    // changes, put at every position of every length around the pass widths:
    // a block that is only checked must still catch it in any lane and in
    // the tail.
    const auto inf = std::numeric_limits<float>::infinity();
    const float inRange[] { 0.5f, -0.0f, 20.0f, -20.0f, std::numeric_limits<float>::denorm_min(), -19.999998f, 0.0f };
    const float outside[] { 20.000002f, -20.000002f, 1.0e6f, inf, -inf, std::numeric_limits<float>::quiet_NaN() };

    for (int length = 1; length <= 25; ++length)
        for (int place = 0; place < length; ++place)
            for (const auto bad : outside)
            {
                std::vector<float> input ((size_t) length);
                for (int i = 0; i < length; ++i)
                    input[(size_t) i] = inRange[(size_t) i % std::size (inRange)];
                input[(size_t) place] = bad;

                auto samples = input;
                OutputSanitiser::sanitiseAndClip (samples.data(), length);

                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (bitsOf (OutputSanitiser::sanitiseSample (input[(size_t) i])), bitsOf (samples[(size_t) i]))
                        << "length " << length << ", " << bad << " at " << place << ", sample " << i;
            }
}
