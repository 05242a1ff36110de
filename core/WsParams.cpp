/*
 * Fills the waveshaper's 22 IDs: six main ones, then four modulation IDs for each of four
 * controls, such as "ws_in_modsrc1".
 */
#include "core/WsParams.h"

WsParams::WsParams() = default;

WsParams::~WsParams()
{
    curveTables.releaseSharedCurveTables();
}

void WsParams::init()
{
    ids.clear();
    ids.addArray ({ "ws_onoff", "ws_in", "ws_mix", "ws_out", "ws_curv", "ws_mode" });

    for (auto* control : { "ws_curv", "ws_in", "ws_mix", "ws_out" })
        for (auto* suffix : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
            ids.add (juce::String (control) + suffix);

    displayValue1 = 1.0;
}
