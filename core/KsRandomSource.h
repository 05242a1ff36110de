#pragma once

#include <juce_core/juce_core.h>

// The draws the randomiser takes. The parameter layer draws through this
// interface so a test can substitute a scripted sequence.
class KsRandomSource
{
public:
    virtual ~KsRandomSource() = default;

    virtual float nextFloat() = 0;        // uniform in [0, 1)
    virtual bool nextBool() = 0;
    virtual int nextInt (int maxValue) = 0;   // 0 to maxValue - 1
    virtual void setSeedRandomly() = 0;
};

// The production source: draws from a framework Random owned elsewhere.
class KsJuceRandomSource final : public KsRandomSource
{
public:
    explicit KsJuceRandomSource (juce::Random& r) noexcept : rng (r) {}

    float nextFloat() override               { return rng.nextFloat(); }
    bool nextBool() override                 { return rng.nextBool(); }
    int nextInt (int maxValue) override      { return rng.nextInt (maxValue); }
    void setSeedRandomly() override          { rng.setSeedRandomly(); }

private:
    juce::Random& rng;
};
