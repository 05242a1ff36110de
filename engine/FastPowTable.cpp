#include "engine/FastPowTable.h"

#include <cfloat>
#include <cmath>

void FastPowTable::buildFastPowTable (float k)
{
    exponent = k;

    for (int i = 0; i < numExponents; ++i)
    {
        // Large exponent indices overflow single precision for k > 1; hold them at
        // the largest finite float so a lookup never returns infinity.
        const auto p = std::pow (2.0, (double) (i - 127) * (double) k);
        exponents[(size_t) i] = (float) std::min (p, (double) FLT_MAX);
    }

    const double width = std::ldexp (1.0, -11) - std::ldexp (1.0, -24);
    const double perUnit = std::ldexp (1.0, -23);

    for (int j = 0; j < numSegments; ++j)
    {
        const double base = 1.0 + (double) j / (double) numSegments;
        const double v = std::pow (base, (double) k);
        const double next = std::pow (base + width, (double) k);

        values[(size_t) j] = (float) v;
        slopes[(size_t) j] = (float) ((next - v) / width * perUnit);
    }
}
