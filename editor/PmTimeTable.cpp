#include "editor/PmTimeTable.h"

PmTimeTable::PmTimeTable()
{
    // Stored as seconds written out (0.256 rather than 256 / 1000) so that
    // the read-out's products come out as whole milliseconds where they should.
    static constexpr float secondsTable[numTimes] = {
        0.0f,    0.0005f, 0.001f,  0.002f,  0.003f,  0.005f,  0.007f,  0.010f,  0.011f,  0.013f,
        0.015f,  0.017f,  0.019f,  0.020f,  0.023f,  0.025f,  0.029f,  0.030f,  0.031f,  0.035f,
        0.037f,  0.040f,  0.041f,  0.043f,  0.045f,  0.047f,  0.050f,  0.053f,  0.055f,  0.059f,
        0.060f,  0.061f,  0.065f,  0.067f,  0.070f,  0.071f,  0.073f,  0.075f,  0.079f,  0.080f,
        0.083f,  0.085f,  0.090f,  0.095f,  0.097f,  0.100f,  0.105f,  0.110f,  0.113f,  0.115f,
        0.120f,  0.125f,  0.128f,  0.135f,  0.155f,  0.175f,  0.195f,  0.215f,  0.235f,  0.256f
    };

    for (int i = 0; i < numTimes; ++i)
        seconds[(size_t) i] = secondsTable[i];
}

float PmTimeTable::getSeconds (int index) const noexcept
{
    return seconds[(size_t) juce::jlimit (0, numTimes - 1, index)];
}
