#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

// One-pole detector coefficient: exp(-1 / (time * sampleRate)).
class EnvelopeDetector
{
public:
    EnvelopeDetector() { updateCoefficient(); }
    virtual ~EnvelopeDetector() = default;

    virtual void setTime (float newTime)              { time = newTime; updateCoefficient(); }
    virtual float getTime() const                     { return time; }
    virtual void setSampleRate (float newRate)        { sampleRate = newRate; updateCoefficient(); }
    virtual float getSampleRate() const               { return sampleRate; }
    virtual void updateCoefficient()                  { coefficient = std::exp (-1.0f / (time * sampleRate)); }

    float sampleRate = 44100.0f;
    float time = 0.0001f;
    float coefficient = 0.0f;
};

// The attack and release detectors of the envelope follower.
class EnvFollower
{
public:
    virtual ~EnvFollower() = default;

    virtual void setAttack (float time)               { attack.setTime (time); }
    virtual float getAttack() const                   { return attack.getTime(); }
    virtual void setRelease (float time)              { release.setTime (time); }
    virtual float getRelease() const                  { return release.getTime(); }
    virtual void setSampleRate (float rate)           { attack.setSampleRate (rate); release.setSampleRate (rate); }
    virtual float getSampleRate() const               { return attack.getSampleRate(); }

    EnvelopeDetector attack;
    EnvelopeDetector release;
};

// One-channel circular delay of a whole number of samples.
class SimpleDelayLine
{
public:
    SimpleDelayLine()                                 { prepare (time); }

    // Sizes the line for `newTime` seconds at sampleRate and clears it.
    void prepare (float newTime);

    // In place over n samples; the output is the input `delay` samples earlier.
    void process (float* samples, int n) noexcept;

    void setDelay (int samples) noexcept              { delay = juce::jlimit (0, length, samples); }
    int getDelay() const noexcept                     { return delay; }
    int getLength() const noexcept                    { return length; }

    float sampleRate = 44100.0f;

private:
    std::vector<float> buffer;
    int writePosition = 0;
    int delay = 0;
    int length = 1000;
    float time = 0.003f;
};
