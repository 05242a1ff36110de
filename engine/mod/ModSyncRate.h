#pragma once

// The 27 tempo-synced note lengths of the modulation engines, from 16 bars
// (value 0) to 1/64 (value 1), as a rate in Hz at `bpm`. The index is
// int(value * 26.9999) truncated toward zero; an index outside 0..26 gives 0 Hz.
float modSyncRateToHz (float value, float bpm) noexcept;
