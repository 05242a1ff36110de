/*
 * Checks the table that buildParameterTable fills: 122 rows, each with an id, a name, a range and
 * a default. Ids must be unique and lower case. Defaults must lie inside their ranges, and stepped
 * rows must be whole. Chosen rows are pinned field by field. Each modulatable knob is followed by
 * four companion rows. The section constants must sit exactly where one id prefix gives way to the
 * next.
 */
#include <gtest/gtest.h>
#include "core/ParameterTable.h"

namespace
{
// Builds a fresh table on each call and returns it by value, so no test sees another's table.
ParameterTable built()
{
    ParameterTable t;
    buildParameterTable (t);
    return t;
}
} // namespace

TEST (ParameterTable, HasExactly122UniqueLowerCaseRows)
{
    const auto t = built();
    ASSERT_EQ (t.ids.size(), 122);
    ASSERT_EQ (t.names.size(), 122);
    ASSERT_EQ (t.ranges.size(), 122u);
    ASSERT_EQ (t.defaults.size(), 122u);
    // No row is marked non-automatable.
    EXPECT_TRUE (t.nonAutomatable.empty());

    juce::StringArray seen;
    for (int i = 0; i < 122; ++i)
    {
        EXPECT_TRUE (t.ids[i].isNotEmpty()) << i;
        EXPECT_TRUE (t.names[i].isNotEmpty()) << i;
        // An id equal to its own lower-case form has no upper-case letters.
        EXPECT_EQ (t.ids[i], t.ids[i].toLowerCase()) << i;
        // Each id is looked up among those already seen before it is added, so a repeat is
        // reported by its id.
        EXPECT_FALSE (seen.contains (t.ids[i])) << t.ids[i];
        seen.add (t.ids[i]);
    }
}

TEST (ParameterTable, DefaultsLieInsideRangesAndSteppedDefaultsAreWhole)
{
    const auto t = built();
    for (size_t i = 0; i < 122; ++i)
    {
        const auto& r = t.ranges[i];
        EXPECT_GE (t.defaults[i], r.start) << i;
        EXPECT_LE (t.defaults[i], r.end) << i;
        // Every range is linear, with a skew of exactly 1.
        EXPECT_EQ (r.skew, 1.0f) << i;
        // A positive interval marks a stepped row. Its step must be exactly 1 and its default a
        // whole number, as in delaymode (0–5, default 0) or simpl_timerng (0–2, default 1).
        if (r.interval > 0.0f)
        {
            EXPECT_EQ (t.defaults[i], std::round (t.defaults[i])) << i;
            EXPECT_EQ (r.interval, 1.0f) << i;
        }
    }
}

// Rows whose values other parts of the system depend on.
TEST (ParameterTable, KeyRowsMatchTheirDefinitions)
{
    // One pinned row, holding its index, id and host name, its range start, end and interval, and
    // its default.
    struct Row { int index; const char* id; const char* name; float start, end, interval, def; };
    const Row rows[] = {
        { 0, "delaymode", "Delay Mode", 0, 5, 1, 0 },
        { 1, "delaymix", "Dummy01", 0, 1, 0, 0.5f },
        { 2, "simpl_timel", "Delay Time1", 0, 1, 0, 0.5f },
        { 3, "simpl_timel_sync", "Delay Time1 Sync", 0, 1, 1, 0 },
        { 19, "simpl_timerng", "Delay Time Range", 0, 2, 1, 1 },
        { 23, "simpl_fbinv", "Delay FB Inv", 0, 1, 1, 0 },
        { 28, "simpl_xfb", "Delay XFB", 0, 1, 0, 0 },
        { 33, "simpl_hp", "Delay HP", 0, 1, 0, 0 },
        { 38, "simpl_lp", "Delay LP", 0, 1, 0, 1 },
        { 43, "amp_vol", "Amp Vol", 0, 1, 0, 0.5f },
        { 53, "eq_onoff", "EQ On/Off", 0, 1, 1, 0 },
        { 59, "eq_high_gain", "EQ High Gain", 0, 1, 0, 0.5f },
        { 60, "eq_low_freq_modsrc1", "EQ Low Freq ModS1", 0, 8, 1, 0 },
        { 83, "eq_high_gain_moddep2", "EQ High Gain ModD2", -1, 1, 0, 0 },
        { 84, "ducker_onoff", "Ducker On/Off", 0, 1, 1, 0 },
        { 85, "ducker_sc", "Ducker Side-Chain", 0, 1, 1, 0 },
        { 101, "master_in", "Master Input", 0, 1, 0, 0.5f },
        { 116, "master_lim", "Master Limit", 0, 1, 1, 0 },
        { 117, "master_byp", "Master Bypass", 0, 1, 1, 0 },
        { 118, "rnd_range_all", "Rnd Range All", 0, 1, 0, 1 },
        { 121, "rnd_range_eq", "Rnd Range EQ", 0, 1, 0, 1 },
    };
    const auto t = built();
    for (const auto& r : rows)
    {
        // The trace names the row's id, so a failure shows which pinned row broke.
        SCOPED_TRACE (r.id);
        EXPECT_EQ (t.ids[r.index], r.id);
        EXPECT_EQ (t.names[r.index], r.name);
        EXPECT_EQ (t.ranges[(size_t) r.index].start, r.start);
        EXPECT_EQ (t.ranges[(size_t) r.index].end, r.end);
        EXPECT_EQ (t.ranges[(size_t) r.index].interval, r.interval);
        EXPECT_EQ (t.defaults[(size_t) r.index], r.def);
    }
}

// Every modulatable knob has its four companions in slot order, with the name
// stem that hosts show (which is not always the knob's own name).
TEST (ParameterTable, CompanionRowsFollowTheirKnobs)
{
    // A knob id, the row of its first companion and the name stem its companions carry. Row 2 is
    // named "Delay Time1", yet its companions from row 4 are named "Delay TimeL ModS1" and so on.
    struct Knob { const char* id; int firstCompanion; const char* stem; };
    const Knob knobs[] = {
        { "simpl_timel", 4, "Delay TimeL" }, { "simpl_timer", 10, "Delay TimeR" },
        { "simpl_offst", 15, "Delay Offset" }, { "simpl_fb", 24, "Delay FB" },
        { "simpl_xfb", 29, "Delay XFB" }, { "simpl_hp", 34, "Delay HP" }, { "simpl_lp", 39, "Delay LP" },
        { "amp_vol", 44, "Amp Vol" }, { "amp_pan", 49, "Amp Pan" },
        { "eq_low_freq", 60, "EQ Low Freq" }, { "eq_low_gain", 64, "EQ Low Gain" },
        { "eq_mid_freq", 68, "EQ Mid Freq" }, { "eq_mid_gain", 72, "EQ Mid Gain" },
        { "eq_high_freq", 76, "EQ High Freq" }, { "eq_high_gain", 80, "EQ High Gain" },
        { "ducker_sens", 87, "Ducker Sens" }, { "ducker_atk", 92, "Ducker Atk" }, { "ducker_rel", 97, "Ducker Rel" },
        { "master_in", 102, "Master In" }, { "master_mix", 107, "Master Mix" }, { "master_out", 112, "Master Out" },
    };
    const auto t = built();
    const char* suffixes[] = { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };
    const char* nameSuffixes[] = { " ModS1", " ModS2", " ModD1", " ModD2" };
    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.id);
        for (int j = 0; j < 4; ++j)
        {
            // The four companions sit in consecutive rows: source 1, source 2, depth 1, depth 2.
            const int row = k.firstCompanion + j;
            EXPECT_EQ (t.ids[row], juce::String (k.id) + suffixes[j]);
            EXPECT_EQ (t.names[row], juce::String (k.stem) + nameSuffixes[j]);
            const auto& r = t.ranges[(size_t) row];
            // Sources are whole steps from 0 to 8; depths are continuous from −1 to 1; every
            // companion defaults to 0.
            if (j < 2)
            {
                EXPECT_EQ (r.start, 0.0f); EXPECT_EQ (r.end, 8.0f); EXPECT_EQ (r.interval, 1.0f);
            }
            else
            {
                EXPECT_EQ (r.start, -1.0f); EXPECT_EQ (r.end, 1.0f); EXPECT_EQ (r.interval, 0.0f);
            }
            EXPECT_EQ (t.defaults[(size_t) row], 0.0f);
        }
    }
}

TEST (ParameterTable, SectionBoundaries)
{
    const auto t = built();
    // Each section constant must hold the first id with its prefix, and the row before it must
    // hold the last id of the previous section. This pins the order simpl, amp, eq, ducker,
    // master, rnd_range, with no gap or overlap between sections.
    EXPECT_TRUE (t.ids[ParameterTable::firstAmpRow].startsWith ("amp_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstAmpRow - 1].startsWith ("simpl_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstEqRow].startsWith ("eq_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstEqRow - 1].startsWith ("amp_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstDuckerRow].startsWith ("ducker_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstDuckerRow - 1].startsWith ("eq_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstMasterRow].startsWith ("master_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstMasterRow - 1].startsWith ("ducker_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstRandomRangeRow].startsWith ("rnd_range_"));
    EXPECT_TRUE (t.ids[ParameterTable::firstRandomRangeRow - 1].startsWith ("master_"));
}
