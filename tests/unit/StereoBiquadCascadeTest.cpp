// The EQ's stereo cascade against the framework's own IIR filters in a chain,
// sample for sample.
#include "FloatBits.h"
#include "engine/EqLaws.h"
#include "engine/KsStereoBiquadCascade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Duplicated = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, Coefficients>;

struct FrameworkChain
{
    juce::dsp::ProcessorChain<Duplicated, Duplicated, Duplicated> chain;

    FrameworkChain (const std::array<Coefficients::Ptr, 3>& sets, int channels, int block)
    {
        chain.get<0>().state = sets[0];
        chain.get<1>().state = sets[1];
        chain.get<2>().state = sets[2];
        chain.prepare ({ 48000.0, (juce::uint32) block, (juce::uint32) channels });
    }

    void process (juce::AudioBuffer<float>& b, bool bypassed)
    {
        chain.setBypassed<0> (bypassed);
        chain.setBypassed<1> (bypassed);
        chain.setBypassed<2> (bypassed);
        juce::dsp::AudioBlock<float> block (b);
        chain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
};

TEST (StereoBiquadCascade, MatchesTheFrameworkFiltersBitForBit)
{
    struct Case { float lowHz, midHz, highHz, lowGain, midGain, highGain; int channels; };
    const Case cases[] {
        { 80.0f,   1000.0f, 8000.0f,  0.9f, 0.1f, 0.6f, 2 },
        { 20.0f,   300.0f,  16000.0f, 0.0f, 1.0f, 0.0f, 2 },   // extreme cuts and boosts
        { 400.0f,  6000.0f, 23000.0f, 0.7f, 0.3f, 1.0f, 2 },   // high band pulled below Nyquist
        { 120.0f,  2500.0f, 9000.0f,  0.2f, 0.8f, 0.4f, 1 },   // mono
    };

    constexpr int block = 173;   // odd, so blocks end at every phase

    for (const auto& c : cases)
    {
        const float hz[] { c.lowHz, c.midHz, c.highHz }, gains[] { c.lowGain, c.midGain, c.highGain };
        std::array<Coefficients::Ptr, 3> sets;

        for (int b = 0; b < 3; ++b)
            sets[(size_t) b] = new Coefficients (EqLaws::bandCoefficients ((EqLaws::Band) b, 48000.0, hz[b],
                                                                          EqLaws::gainFactor (gains[b])));

        FrameworkChain reference (sets, c.channels, block);
        KsStereoBiquadCascade cascade;
        const std::array<const float*, 3> raw { sets[0]->getRawCoefficients(), sets[1]->getRawCoefficients(),
                                                sets[2]->getRawCoefficients() };

        juce::AudioBuffer<float> a (c.channels, block), b (c.channels, block);
        juce::Random random (3);

        // Noise, then a bypassed stretch (state keeps running), then silence
        // long enough for the states to be snapped to zero.
        for (int n = 0; n < 300; ++n)
        {
            const auto bypassed = n >= 100 && n < 140;
            const auto level = n < 200 ? 0.5f : 0.0f;

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < block; ++i)
                    a.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));

            b.makeCopyOf (a);
            reference.process (a, bypassed);
            cascade.process (b.getWritePointer (0), c.channels > 1 ? b.getWritePointer (1) : nullptr,
                             (size_t) block, raw, bypassed);

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < block; ++i)
                    ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                        << "block " << n << " channel " << ch << " sample " << i << " low " << c.lowHz;
        }

        for (int k = 0; k < 3; ++k)
            for (int ch = 0; ch < c.channels; ++ch)
                EXPECT_EQ (cascade.getState (k, ch, 0), 0.0f) << "silence snaps the state to zero";
    }
}

// The bands' own frequencies at the middle of their knobs, where the shelf and
// peak formulas at 48 kHz give flat coefficients that are exactly the identity.
float middleFrequency (int band)
{
    return EqLaws::bandFrequency (0.5f, EqLaws::bandRange ((EqLaws::Band) band, EqLaws::highBandTop (48000.0)));
}

void setBand (Coefficients& set, int band, float gain)
{
    set = EqLaws::bandCoefficients ((EqLaws::Band) band, 48000.0, middleFrequency (band), EqLaws::gainFactor (gain));
}

TEST (StereoBiquadCascade, FlatSectionsAtRestAreLeftOutWithoutChangingABit)
{
    // Gains before and after block 100; 0.5 is 0 dB.
    struct Case { float before[3], after[3]; int channels; unsigned idleAtEnd; };
    const Case cases[] {
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, 2, 0b111 },   // the EQ's defaults
        { { 0.9f, 0.5f, 0.2f }, { 0.5f, 0.5f, 0.2f }, 2, 0b011 },   // a boosted band turned flat
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.8f, 0.5f }, 2, 0b101 },   // a flat band turned on
        { { 0.3f, 0.7f, 0.5f }, { 0.5f, 0.5f, 0.5f }, 2, 0b111 },
        { { 0.9f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, 1, 0b111 },   // mono
    };

    constexpr int block = 97;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "case " << (&c - cases));
        std::array<Coefficients::Ptr, 3> sets;

        for (int b = 0; b < 3; ++b)
        {
            sets[(size_t) b] = new Coefficients (EqLaws::flatCoefficients());
            setBand (*sets[(size_t) b], b, c.before[b]);

            if (c.before[b] == 0.5f)
            {
                ASSERT_TRUE (KsStereoBiquadCascade::isIdentity (sets[(size_t) b]->getRawCoefficients())) << b;
            }
        }

        FrameworkChain reference (sets, c.channels, block);
        KsStereoBiquadCascade cascade;
        const std::array<const float*, 3> raw { sets[0]->getRawCoefficients(), sets[1]->getRawCoefficients(),
                                                sets[2]->getRawCoefficients() };

        juce::AudioBuffer<float> a (c.channels, block), b (c.channels, block);
        juce::Random random (9);

        // Noise with negative zeros and subnormals among it; bypassed
        // stretches before and after the change; a silent stretch after it
        // lets the states of the sections that turned flat reach zero.
        for (int n = 0; n < 300; ++n)
        {
            if (n == 100)
                for (int band = 0; band < 3; ++band)
                    setBand (*sets[(size_t) band], band, c.after[band]);

            const auto bypassed = (n >= 40 && n < 70) || (n >= 200 && n < 240);
            const auto level = (n >= 120 && n < 180) ? 0.0f : 0.5f;

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < block; ++i)
                {
                    const auto pick = random.nextInt (20);
                    a.setSample (ch, i, pick == 0 ? -0.0f
                                      : pick == 1 ? -1.0e-40f
                                                  : level * (random.nextFloat() * 2.0f - 1.0f));
                }

            b.makeCopyOf (a);
            reference.process (a, bypassed);
            cascade.process (b.getWritePointer (0), c.channels > 1 ? b.getWritePointer (1) : nullptr,
                             (size_t) block, raw, bypassed);

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < block; ++i)
                    ASSERT_EQ (bitsOf (a.getSample (ch, i)), bitsOf (b.getSample (ch, i)))
                        << "block " << n << " channel " << ch << " sample " << i;
        }

        // The flat sections ended up out of the loop, the others in it.
        EXPECT_EQ (cascade.getActiveSections (raw), 0b111u & ~c.idleAtEnd);

        for (int k = 0; k < 3; ++k)
        {
            if ((c.idleAtEnd & (1u << k)) != 0)
            {
                for (int ch = 0; ch < 2; ++ch)
                    EXPECT_EQ (bitsOf (cascade.getState (k, ch, 0)), 0u) << k;
            }
        }
    }
}

// A section is left out only when all three of its numerator terms match the
// identity; one that differs in any one of them still filters.
TEST (StereoBiquadCascade, SectionsThatDifferFromTheIdentityInOneTermStillFilter)
{
    // b0, b1, b2, a0, a1, a2: each row differs from the identity in one place.
    struct Case { float b0, b1, b2, a1, a2; };
    const Case cases[] {
        { 1.0f, -0.5f, 0.1f,  -0.5f, 0.25f },   // b2 differs from a2
        { 1.0f, -0.2f, 0.25f, -0.5f, 0.25f },   // b1 differs from a1
        { 0.9f, -0.5f, 0.25f, -0.5f, 0.25f },   // b0 differs from 1
    };
    constexpr int block = 64;

    for (const auto channels : { 2, 1 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "case " << (&c - cases) << ", channels " << channels);
            std::array<Coefficients::Ptr, 3> sets;
            sets[0] = new Coefficients (EqLaws::flatCoefficients());
            sets[1] = new Coefficients (c.b0, c.b1, c.b2, 1.0f, c.a1, c.a2);
            sets[2] = new Coefficients (EqLaws::flatCoefficients());

            FrameworkChain reference (sets, channels, block);
            KsStereoBiquadCascade cascade;
            const std::array<const float*, 3> raw { sets[0]->getRawCoefficients(), sets[1]->getRawCoefficients(),
                                                    sets[2]->getRawCoefficients() };
            EXPECT_EQ (cascade.getActiveSections (raw), 0b010u);

            juce::AudioBuffer<float> a (channels, block), b (channels, block);
            juce::Random random (5);

            for (int n = 0; n < 20; ++n)
            {
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < block; ++i)
                        a.setSample (ch, i, random.nextFloat() - 0.5f);

                b.makeCopyOf (a);
                reference.process (a, false);
                cascade.process (b.getWritePointer (0), channels > 1 ? b.getWritePointer (1) : nullptr,
                                 (size_t) block, raw, false);

                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < block; ++i)
                        ASSERT_EQ (bitsOf (a.getSample (ch, i)), bitsOf (b.getSample (ch, i)))
                            << "block " << n << " channel " << ch << " sample " << i;
            }
        }
}
}

namespace
{
TEST (StereoBiquadCascade, EveryBlockLengthMatchesTheFrameworkFilters)
{
    // Blocks from one sample up, in an uneven order, so that every start and
    // end of a run through the filters meets every state; all bands filter,
    // with stretches where the cascade is bypassed in between.
    const float hz[] { 60.0f, 1500.0f, 11000.0f }, gains[] { 0.95f, 0.05f, 0.7f };
    std::array<Coefficients::Ptr, 3> sets;

    for (int b = 0; b < 3; ++b)
        sets[(size_t) b] = new Coefficients (EqLaws::bandCoefficients ((EqLaws::Band) b, 48000.0, hz[b],
                                                                      EqLaws::gainFactor (gains[b])));

    const int lengths[] { 1, 2, 3, 1, 5, 8, 4, 33, 1, 7, 2, 64 };
    FrameworkChain reference (sets, 2, 64);
    KsStereoBiquadCascade cascade;
    const std::array<const float*, 3> raw { sets[0]->getRawCoefficients(), sets[1]->getRawCoefficients(),
                                            sets[2]->getRawCoefficients() };
    juce::Random random (8);

    for (int n = 0; n < 240; ++n)
    {
        const auto length = lengths[(size_t) n % std::size (lengths)];
        const auto bypassed = n % 50 >= 45;
        juce::AudioBuffer<float> a (2, length), b (2, length);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                a.setSample (ch, i, random.nextFloat() - 0.5f);

        b.makeCopyOf (a);
        reference.process (a, bypassed);
        cascade.process (b.getWritePointer (0), b.getWritePointer (1), (size_t) length, raw, bypassed);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (bitsOf (a.getSample (ch, i)), bitsOf (b.getSample (ch, i)))
                    << "block " << n << " (" << length << " samples) channel " << ch << " sample " << i;
    }
}
}
