// VST 2.4 interface declarations for the hosting side, taken from the FST
// headers (GPL-3.0). Two records are declared shorter in FST than the layout
// plug-ins write into, so the host's own copies restore that layout: the
// framework's host code indexes the speaker arrangement as a fixed array of
// eight entries (FST: a flexible array), and plug-ins may write one byte past
// a pin's short label into the reserved tail that FST leaves out.
#pragma once

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#define VstPinProperties FstShortPinProperties
#include <pluginterfaces/fst/aeffectx.h>
#undef VstSpeakerArrangement
#undef VstPinProperties

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char future[48];
};
