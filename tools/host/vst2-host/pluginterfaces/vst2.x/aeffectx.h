// VST 2.4 interface declarations for the hosting side, taken from the FST
// headers (GPL-3.0). The framework's host code indexes the speaker arrangement
// as a fixed array of eight entries; FST declares a flexible array, so the
// host's own copy of that record restores the fixed layout. FST's pin
// record also lacks the SDK's 48 reserved bytes at its end, into which a
// plug-in may write the terminator of a full-length short label.
#pragma once

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#define VstPinProperties FstShortPinProperties
#include <pluginterfaces/fst/aeffectx.h>
#undef VstPinProperties
#undef VstSpeakerArrangement

struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char future[48];
};

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
