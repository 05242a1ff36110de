// VST 2.4 interface declarations for the hosting side, taken from the FST
// headers (GPL-3.0). The framework's host code indexes the speaker arrangement
// as a fixed array of eight entries; FST declares a flexible array, so the
// host's own copy of that record restores the fixed layout.
#pragma once

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/aeffectx.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
