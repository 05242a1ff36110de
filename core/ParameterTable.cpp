/*
 * Fills the 122-row host parameter table with ids, display names, ranges and defaults, indexed by
 * row. Every row is first reset to an empty id and name, a continuous 0..1 range and a default of
 * 0. TableWriter then writes each section at fixed row numbers, and each modulatable knob is
 * followed by four companion rows written by companions. The row numbers used here must match the
 * section constants of ParameterTable, since a row written at the wrong number overwrites another
 * parameter.
 */
#include "core/ParameterTable.h"

namespace
{
// An interval of 0 makes a range continuous, while an interval of 1 steps it, so switchRange holds
// only 0 and 1.
const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, 0.0f };
const juce::NormalisableRange<float> switchRange { 0.0f, 1.0f, 1.0f };
const juce::NormalisableRange<float> depthRange { -1.0f, 1.0f, 0.0f };

// Whole-number steps from 0 up to maxValue; e.g. choiceRange (5.0f) allows 0..5, six choices.
juce::NormalisableRange<float> choiceRange (float maxValue) { return { 0.0f, maxValue, 1.0f }; }

struct TableWriter
{
    ParameterTable& t;

    // Writes one row in place; the index must already exist, which the pre-fill in
    // buildParameterTable ensures.
    void row (int index, const char* id, const char* name, juce::NormalisableRange<float> range, float def)
    {
        t.ids.set (index, id);
        t.names.set (index, name);
        t.ranges[(size_t) index] = range;
        t.defaults[(size_t) index] = def;
    }

    // The four companion rows of a modulatable knob: sources 1, 2 then depths 1, 2.
    void companions (int firstRow, const juce::String& idStem, const juce::String& nameStem)
    {
        // For companions (4, "simpl_timel", ...) this writes simpl_timel_modsrc1 at 4,
        // simpl_timel_modsrc2 at 5, simpl_timel_moddep1 at 6 and simpl_timel_moddep2 at 7.
        for (int slot = 1; slot <= 2; ++slot)
        {
            const auto s = juce::String (slot);
            const int src = firstRow + slot - 1;
            const int dep = firstRow + 2 + slot - 1;
            t.ids.set (src, idStem + "_modsrc" + s);
            t.names.set (src, nameStem + " ModS" + s);
            // Sources are whole numbers 0..8 and depths run -1..1; both start at 0.
            t.ranges[(size_t) src] = choiceRange (8.0f);
            t.defaults[(size_t) src] = 0.0f;
            t.ids.set (dep, idStem + "_moddep" + s);
            t.names.set (dep, nameStem + " ModD" + s);
            t.ranges[(size_t) dep] = depthRange;
            t.defaults[(size_t) dep] = 0.0f;
        }
    }
};
} // namespace

void buildParameterTable (ParameterTable& table)
{
    const int n = ParameterTable::numRows;
    table.ids.clear();
    table.names.clear();
    // Every row gets an empty placeholder first, so each later set writes at its exact row index
    // whatever order the rows are written in.
    for (int i = 0; i < n; ++i)
    {
        table.ids.add ({});
        table.names.add ({});
    }
    table.ranges.assign ((size_t) n, unitRange);
    table.defaults.assign ((size_t) n, 0.0f);
    // No row is marked non-automatable here.
    table.nonAutomatable.clear();

    TableWriter w { table };

    // Delay
    w.row (0, "delaymode", "Delay Mode", choiceRange (5.0f), 0.0f);
    w.row (1, "delaymix", "Dummy01", unitRange, 0.5f);
    w.row (2, "simpl_timel", "Delay Time1", unitRange, 0.5f);
    w.row (3, "simpl_timel_sync", "Delay Time1 Sync", switchRange, 0.0f);
    // The knob is at row 2 and its sync switch at 3, so the companions take rows 4..7 and the next
    // knob starts at 8.
    w.companions (4, "simpl_timel", "Delay TimeL");
    w.row (8, "simpl_timer", "Delay Time2", unitRange, 0.5f);
    w.row (9, "simpl_timer_sync", "Delay Time2 Sync", switchRange, 0.0f);
    w.companions (10, "simpl_timer", "Delay TimeR");
    w.row (14, "simpl_offst", "Delay Offset", unitRange, 0.5f);
    w.companions (15, "simpl_offst", "Delay Offset");
    w.row (19, "simpl_timerng", "Delay Time Range", choiceRange (2.0f), 1.0f);
    w.row (20, "simpl_pingpong", "Delay PingPong", switchRange, 0.0f);
    w.row (21, "simpl_unlink", "Delay Unlink", switchRange, 0.0f);
    w.row (22, "simpl_fb", "Delay FB", unitRange, 0.5f);
    w.row (23, "simpl_fbinv", "Delay FB Inv", switchRange, 0.0f);
    w.companions (24, "simpl_fb", "Delay FB");
    w.row (28, "simpl_xfb", "Delay XFB", unitRange, 0.0f);
    w.companions (29, "simpl_xfb", "Delay XFB");
    w.row (33, "simpl_hp", "Delay HP", unitRange, 0.0f);
    w.companions (34, "simpl_hp", "Delay HP");
    w.row (38, "simpl_lp", "Delay LP", unitRange, 1.0f);
    w.companions (39, "simpl_lp", "Delay LP");

    // Amp
    w.row (43, "amp_vol", "Amp Vol", unitRange, 0.5f);
    w.companions (44, "amp_vol", "Amp Vol");
    w.row (48, "amp_pan", "Amp Pan", unitRange, 0.5f);
    w.companions (49, "amp_pan", "Amp Pan");

    // EQ: the six knobs first, then their companions in knob order.
    w.row (53, "eq_onoff", "EQ On/Off", switchRange, 0.0f);
    const char* eqIds[] = { "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain" };
    const char* eqNames[] = { "EQ Low Freq", "EQ Low Gain", "EQ Mid Freq", "EQ Mid Gain", "EQ High Freq", "EQ High Gain" };
    // Knob k sits at row 54 + k and its companions at 60 + 4k, so k = 5 uses row 59 and rows
    // 80..83, ending just before the ducker at 84.
    for (int k = 0; k < 6; ++k)
    {
        w.row (54 + k, eqIds[k], eqNames[k], unitRange, 0.5f);
        w.companions (60 + 4 * k, eqIds[k], eqNames[k]);
    }

    // Ducker
    w.row (84, "ducker_onoff", "Ducker On/Off", switchRange, 0.0f);
    w.row (85, "ducker_sc", "Ducker Side-Chain", switchRange, 0.0f);
    w.row (86, "ducker_sens", "Ducker Sens", unitRange, 0.5f);
    w.companions (87, "ducker_sens", "Ducker Sens");
    w.row (91, "ducker_atk", "Ducker Atk", unitRange, 0.5f);
    w.companions (92, "ducker_atk", "Ducker Atk");
    w.row (96, "ducker_rel", "Ducker Rel", unitRange, 0.5f);
    w.companions (97, "ducker_rel", "Ducker Rel");

    // Master
    w.row (101, "master_in", "Master Input", unitRange, 0.5f);
    w.companions (102, "master_in", "Master In");
    w.row (106, "master_mix", "Master Mix", unitRange, 0.5f);
    w.companions (107, "master_mix", "Master Mix");
    w.row (111, "master_out", "Master Output", unitRange, 0.5f);
    w.companions (112, "master_out", "Master Out");
    w.row (116, "master_lim", "Master Limit", switchRange, 0.0f);
    w.row (117, "master_byp", "Master Bypass", switchRange, 0.0f);

    // Randomiser ranges
    w.row (118, "rnd_range_all", "Rnd Range All", unitRange, 1.0f);
    w.row (119, "rnd_range_dl", "Rnd Range Delay", unitRange, 1.0f);
    w.row (120, "rnd_range_amp", "Rnd Range Amp", unitRange, 1.0f);
    w.row (121, "rnd_range_eq", "Rnd Range EQ", unitRange, 1.0f);
}
