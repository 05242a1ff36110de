/*
 * Tests the per-unit parameter blocks. It covers their defaults, how setParameterIfOwned accepts
 * only its own IDs and turns values into bools and clamped ints, the modifier2 mapping, and the
 * MPE table's text form and its hand-over to the engine. textOf builds the expected text on its
 * own by packing raw floats into little-endian bytes and encoding them with JUCE's base64. That
 * lets tableToString and tableFromString be checked against bytes the block never touched.
 * tableReady and tableBusy mark a table waiting for the engine and a writer holding it. The last
 * test runs a writer against a reader thread.
 */
#include <gtest/gtest.h>

#include "core/ModUnitParams.h"
#include "core/ModBlockRules.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <algorithm>
#include <thread>

namespace
{
    // A table text built by hand from raw floats, as another writer would produce it.
    juce::String textOf (const std::vector<float>& values)
    {
        // The block is zero-filled and tableBytes long, so any entries past the given values
        // encode as zeros.
        juce::MemoryBlock data ((size_t) MpeParams::tableBytes, true);

        for (size_t i = 0; i < values.size(); ++i)
        {
            juce::uint32 bits;
            // memcpy reads the float's bits without breaking aliasing rules.
            std::memcpy (&bits, &values[i], 4);
            auto* p = static_cast<juce::uint8*> (data.getData()) + i * 4;
            // Bytes are stored low byte first whatever the host order, so 1.0f (bits 0x3f800000)
            // becomes 00 00 80 3f.
            p[0] = (juce::uint8) bits; p[1] = (juce::uint8) (bits >> 8);
            p[2] = (juce::uint8) (bits >> 16); p[3] = (juce::uint8) (bits >> 24);
        }

        // JUCE writes the byte count, a dot, and then the encoded bytes.
        return data.toBase64Encoding();
    }

    std::vector<float> rampTable()
    {
        std::vector<float> v ((size_t) MpeParams::tableSize);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = (float) i / 1023.0f;
        return v;
    }
}

TEST (ModUnitParams, StepLfoKnowsItsUnit)
{
    StepLfoParams st;
    st.init (3);
    EXPECT_EQ (st.unitIndex, 3);
}

TEST (ModUnitParams, InitialValues)
{
    // These blocks are never passed to init, so the checks see only the member defaults.
    LfoParams lfo; EnvParams env; StepLfoParams st; MpeParams mpe; SahParams sah; MacroParams mac;

    EXPECT_EQ (lfo.rate.load(), 0.5f);
    EXPECT_EQ (lfo.width.load(), 0.0f);
    EXPECT_TRUE (lfo.changed.load());
    EXPECT_EQ (env.lowPass.load(), 1.0f);
    EXPECT_EQ (env.amount.load(), 1.0f);
    EXPECT_EQ (st.speed.load(), 9);
    EXPECT_EQ (st.size.load(), 15);
    EXPECT_EQ (st.swing.load(), 0.5f);
    EXPECT_EQ (st.modifier2[15].load(), 1.0f);
    EXPECT_EQ (st.stepOn[0].load(), 1.0f);
    EXPECT_EQ (st.shapes[7].load(), 0);
    EXPECT_TRUE (st.speedChanged.load() && st.modifierChanged.load());
    EXPECT_EQ (mpe.syncRate.load(), 12.0f);
    EXPECT_FALSE (mpe.tableReady.load() || mpe.tableBusy.load());
    EXPECT_TRUE (mpe.storedTable.empty());
    EXPECT_FALSE (mpe.unitTree.isValid());
    EXPECT_TRUE (sah.sourceChanged.load() && sah.clockChanged.load());
    EXPECT_EQ (mac.values[3].load(), 0.0f);
}

TEST (ModUnitParams, SetterTakesOnlyItsOwnIds)
{
    LfoParams lfo; lfo.init (1);

    // The IDs are one-based, so unit 1 owns mod2_*. The offset stores the converted value 0.5
    // rather than the raw 0.75.
    EXPECT_TRUE (lfo.setParameterIfOwned ("mod2_lfo_offst", 0.75f));
    EXPECT_FLOAT_EQ (lfo.offset.load(), 0.5f);

    // This ID belongs to unit 0. The call is refused and the earlier offset stays.
    EXPECT_FALSE (lfo.setParameterIfOwned ("mod1_lfo_offst", 0.0f));
    EXPECT_FLOAT_EQ (lfo.offset.load(), 0.5f);
    EXPECT_FALSE (lfo.setParameterIfOwned ("simpl_time", 0.3f));

    MacroParams mac; mac.init();
    // macro3 lands in values[2]. There are only four macros, so macro5 is refused.
    EXPECT_TRUE (mac.setParameterIfOwned ("macro3", 0.25f));
    EXPECT_EQ (mac.values[2].load(), 0.25f);
    EXPECT_FALSE (mac.setParameterIfOwned ("macro5", 1.0f));
}

TEST (ModUnitParams, StoredForms)
{
    LfoParams lfo; lfo.init (0);
    lfo.changed = false;
    // A value as small as 0.01 already turns sync on and flags the change.
    lfo.setParameterIfOwned ("mod1_lfo_sync", 0.01f);
    EXPECT_TRUE (lfo.sync.load());
    EXPECT_TRUE (lfo.changed.load());
    lfo.setParameterIfOwned ("mod1_lfo_sync", 0.0f);
    EXPECT_FALSE (lfo.sync.load());

    StepLfoParams st; st.init (0);
    // Float steps are truncated toward zero: 3.9 becomes 3 and -2.7 becomes -2.
    st.setParameterIfOwned ("mod1_slfo_w4", 3.9f);
    EXPECT_EQ (st.shapes[3].load(), 3);
    st.setParameterIfOwned ("mod1_slfo_w4", -2.7f);
    EXPECT_EQ (st.shapes[3].load(), -2);
    st.modifierChanged = false;
    // Row 16 of modifier1 is index 15, and setting it raises modifierChanged.
    st.setParameterIfOwned ("mod1_slfo_m1_r16", 7.0f);
    EXPECT_EQ (st.modifier1[15].load(), 7);
    EXPECT_TRUE (st.modifierChanged.load());
    st.setParameterIfOwned ("mod1_slfo_on2", 0.0f);
    EXPECT_EQ (st.stepOn[1].load(), 0.0f);
    st.setParameterIfOwned ("mod1_slfo_vl9", 0.3f);
    EXPECT_EQ (st.levels[8].load(), 0.3f);

    // Hostile numbers never reach an undefined float-to-int conversion.
    st.setParameterIfOwned ("mod1_slfo_spd", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (st.speed.load(), 0);
    st.setParameterIfOwned ("mod1_slfo_spd", 1.0e30f);
    EXPECT_EQ (st.speed.load(), std::numeric_limits<int>::max());

    SahParams sah; sah.init (0);
    // 0.5 itself reads as off and 0.51 as on. The LFO's sync above was already on at 0.01.
    sah.setParameterIfOwned ("mod1_sah_srcsync", 0.5f);
    EXPECT_FALSE (sah.sourceSync.load());
    sah.setParameterIfOwned ("mod1_sah_srcsync", 0.51f);
    EXPECT_TRUE (sah.sourceSync.load());

    MpeParams mpe; mpe.init (0);
    mpe.setParameterIfOwned ("mod1_mpenv_sync", 0.5f);
    EXPECT_FALSE (mpe.sync.load());

    EnvParams env; env.init (0);
    env.changed = false;
    // The envelope stores delay as given and flags the change.
    env.setParameterIfOwned ("mod1_env_delay", 0.4f);
    EXPECT_TRUE (env.changed.load());
    EXPECT_EQ (env.delay.load(), 0.4f);
}

TEST (ModUnitParams, Modifier2Mapping)
{
    // The cases lie on two straight lines that meet at 0.5: 0.1 to 1 across the lower half and 1
    // to 20 across the upper half. NaN falls back to 1.
    const std::pair<float, float> cases[] = {
        { 1.0f, 20.0f }, { 0.75f, 10.5f }, { 0.5f, 1.0f }, { 0.25f, 0.55f }, { 0.0f, 0.1f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f }
    };

    StepLfoParams st; st.init (0);

    for (auto [in, expected] : cases)
    {
        EXPECT_FLOAT_EQ (ModBlockRules::modifier2Multiplier (in), expected) << in;
        // The setter applies the same mapping, and row 5 is index 4.
        st.setParameterIfOwned ("mod1_slfo_m2_r5", in);
        EXPECT_FLOAT_EQ (st.modifier2[4].load(), expected) << in;
    }
}

//==============================================================================
TEST (MpeTableText, FreshTableWritesZerosOnly)
{
    MpeParams mpe;
    const auto text = mpe.tableToString();

    // 4096 bytes are 32768 bits, which need 5462 six-bit characters. The five-character prefix is
    // the byte count and its dot.
    EXPECT_EQ (text.length(), 5 + 5462);
    EXPECT_TRUE (text.startsWith ("4096."));
    // Zero bytes are written as dots only.
    EXPECT_EQ (text.substring (5), juce::String::repeatedString (".", 5462));
}

TEST (MpeTableText, RoundTripRestoresValues)
{
    MpeParams writer, reader;
    const auto ramp = rampTable();
    writer.storedTable = ramp;

    const auto text = writer.tableToString();
    // The block's own text must equal JUCE's encoding of the same little-endian bytes.
    EXPECT_EQ (text, textOf (ramp));   // the framework's own text of the same bytes

    ASSERT_TRUE (reader.tableFromString (text));
    EXPECT_EQ (reader.storedTable, ramp);
    // A successful read fills the engine's copy as well as the stored table.
    EXPECT_TRUE (std::equal (ramp.begin(), ramp.end(), reader.engineTable.begin()));
    // After a read the table is waiting for the engine, and no writer holds it.
    EXPECT_TRUE (reader.tableReady.load());
    EXPECT_FALSE (reader.tableBusy.load());
}

TEST (MpeTableText, ReadClampsAndClearsNonFinite)
{
    std::vector<float> raw ((size_t) MpeParams::tableSize, 0.5f);
    // Values are clamped into [0, 1], while infinities and NaN become 0.
    raw[0] = -0.5f;
    raw[1] = 2.0f;
    raw[2] = std::numeric_limits<float>::infinity();
    raw[3] = std::numeric_limits<float>::quiet_NaN();

    MpeParams mpe;
    ASSERT_TRUE (mpe.tableFromString (textOf (raw)));

    EXPECT_EQ (mpe.storedTable[0], 0.0f);
    EXPECT_EQ (mpe.storedTable[1], 1.0f);
    EXPECT_EQ (mpe.storedTable[2], 0.0f);
    EXPECT_EQ (mpe.storedTable[3], 0.0f);
    EXPECT_EQ (mpe.storedTable[4], 0.5f);
    // The engine's copy receives the cleaned value too.
    EXPECT_EQ (mpe.engineTable[3], 0.0f);
}

TEST (MpeTableText, WriteTurnsNonFiniteIntoZero)
{
    MpeParams writer;
    // The stored table here is shorter than tableSize, so the missing entries are written as
    // zeros, like the non-finite ones.
    writer.storedTable = { 0.25f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity() };

    std::vector<float> expected ((size_t) MpeParams::tableSize, 0.0f);
    expected[0] = 0.25f;
    EXPECT_EQ (writer.tableToString(), textOf (expected));
}

TEST (MpeTableText, AllDotsReadsAsZeros)
{
    MpeParams mpe;
    // The engine table is pre-filled with 0.7, so the read must overwrite it.
    std::fill (mpe.engineTable.begin(), mpe.engineTable.end(), 0.7f);

    ASSERT_TRUE (mpe.tableFromString ("4096." + juce::String::repeatedString (".", 5462)));
    EXPECT_EQ (mpe.storedTable, std::vector<float> ((size_t) MpeParams::tableSize, 0.0f));
    EXPECT_EQ (mpe.engineTable[100], 0.0f);
}

TEST (MpeTableText, RejectedTextsLeaveTablesUntouched)
{
    const auto valid = textOf (rampTable());
    const auto body = valid.fromFirstOccurrenceOf (".", false, false);

    // These cases accept only the exact prefix "4096." followed by a well-formed body of exactly
    // the right length. The counts that are off by one, negative or huge are refused. So are
    // leading zeros or spaces, a foreign character, an empty body and a bare dot.
    const juce::String rejected[] = {
        "",
        "no dot at all",
        "-1." + body,
        "2000000000." + body,
        "4095." + body,
        "4097." + body,
        "04096." + body,
        " 4096." + body,
        "4096." + body.dropLastCharacters (1),   // too short: must not read past the data
        "4096." + body + "A",                     // too long
        "4096." + body.replaceCharacter ('A', '%'),
        "4096.",
        "."
    };

    MpeParams mpe;
    const std::vector<float> before ((size_t) MpeParams::tableSize, 0.3f);
    // Both tables hold 0.3, so any partial write before a rejection would show.
    mpe.storedTable = before;
    std::fill (mpe.engineTable.begin(), mpe.engineTable.end(), 0.3f);

    for (const auto& text : rejected)
    {
        // Only the first 20 characters go into the failure message.
        EXPECT_FALSE (mpe.tableFromString (text)) << text.substring (0, 20);
        EXPECT_EQ (mpe.storedTable, before);
        EXPECT_EQ (mpe.engineTable[0], 0.3f);
        EXPECT_FALSE (mpe.tableReady.load());
        EXPECT_FALSE (mpe.tableBusy.load());
    }
}

TEST (MpeTableText, EngineTakesEachTableOnce)
{
    MpeParams mpe;
    std::vector<float> dest ((size_t) MpeParams::tableSize, -1.0f);

    // Nothing is ready yet, so the take fails and leaves the destination untouched.
    EXPECT_FALSE (mpe.takeEngineTable (dest.data()));
    EXPECT_EQ (dest[0], -1.0f);

    ASSERT_TRUE (mpe.tableFromString (textOf (rampTable())));
    EXPECT_TRUE (mpe.takeEngineTable (dest.data()));
    EXPECT_EQ (dest, rampTable());
    // A take clears the ready flag, so the same table is delivered only once.
    EXPECT_FALSE (mpe.tableReady.load());
    EXPECT_FALSE (mpe.tableBusy.load());
    EXPECT_FALSE (mpe.takeEngineTable (dest.data()));

    // While the writer holds the table the reader skips instead of waiting.
    ASSERT_TRUE (mpe.tableFromString (textOf (rampTable())));
    // Setting the flag by hand acts as a writer in the middle of a copy.
    mpe.tableBusy = true;
    EXPECT_FALSE (mpe.takeEngineTable (dest.data()));
    mpe.tableBusy = false;
    EXPECT_TRUE (mpe.takeEngineTable (dest.data()));
}

TEST (MpeTableText, ConcurrentHandOverNeverTearsATable)
{
    // Each written table is one constant; a copy that mixes two tables is torn.
    MpeParams mpe;
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, taken { 0 };

    // The reader polls without waiting and counts every table it takes.
    std::thread reader ([&]
    {
        std::vector<float> dest ((size_t) MpeParams::tableSize);

        while (! done.load())
        {
            if (mpe.takeEngineTable (dest.data()))
            {
                ++taken;
                // A taken table whose values are not all equal mixes two writes.
                if (std::any_of (dest.begin(), dest.end(), [&] (float v) { return v != dest[0]; }))
                    ++torn;
            }
        }
    });

    // The writer stops after the reader has taken 20 tables, or after 20000 writes.
    for (int i = 0; i < 20000 && taken.load() < 20; ++i)
    {
        // Each write fills the table with one of ten constants, from 0 to 0.9.
        std::vector<float> v ((size_t) MpeParams::tableSize, (float) (i % 10) / 10.0f);
        mpe.tableFromString (textOf (v));
    }

    done = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    // At least one take must happen; otherwise the torn count would prove nothing.
    EXPECT_GT (taken.load(), 0);
}
