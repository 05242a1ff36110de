/*
 * Tests the processor's state chunk and its deferred restore. getStateInformation writes magic, a
 * length, one-line XML and a closing zero byte. setStateInformation checks the chunk, queues its
 * XML as pending and drops the output fade target to 0. Timer jobs then finish on the message
 * thread: 6 applies the pending state, 7 restores the fade and clears statePending, 8 ends
 * loading, 9 closes the restore window and 2 appends the modified mark. The tests call
 * timerCallback with these IDs directly and also cover the master lock, hostile input and a second
 * thread.
 */
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
    constexpr int numRows = ParameterTable::numRows;

    // Wraps any XML in the chunk format without a processor, so tests can hand crafted or damaged
    // states to setStateInformation.
    juce::MemoryBlock chunkOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        StateChunk::write (xml, block);
        return block;
    }

    // Returns what the host would receive; right after a set this is the pending state, not the
    // applied one.
    juce::MemoryBlock chunkOf (ZentavoAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> xmlOf (ZentavoAudioProcessor& p)
    {
        const auto block = chunkOf (p);
        return StateChunk::read (block.getData(), (int) block.getSize());
    }

    void setState (ZentavoAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Runs the apply and its two follow-up jobs as the message thread would. */
    void runApplyJobs (ZentavoAudioProcessor& p)
    {
        // Calls the jobs directly instead of waiting for their timers, so the tests need no
        // message loop.
        p.timerCallback (6);
        p.timerCallback (7);
        p.timerCallback (8);
    }

    /** A value of each row away from its default, different per row. */
    float otherValue (const ZentavoAudioProcessor& p, int row)
    {
        const auto& range = p.table.ranges[(size_t) row];
        const auto def = p.table.defaults[(size_t) row];
        // Row r takes (r % 7 + 1) / 9 of its normalised range, snapped to a legal value; rows 3
        // and 10 both get 4/9. If that lands on the default, the range end is used instead, or the
        // start when the value already is the end.
        auto v = range.snapToLegalValue (range.convertFrom0to1 ((float) ((row % 7) + 1) / 9.0f));

        if (v == def)
            v = range.snapToLegalValue (v == range.end ? range.start : range.end);

        return v;
    }

    std::vector<float> rowValues (const ZentavoAudioProcessor& p)
    {
        std::vector<float> values;

        for (int row = 0; row < numRows; ++row)
            values.push_back (p.getParameterByIndex (row));

        return values;
    }

    class ProcessorState : public ::testing::Test
    {
    protected:
        std::unique_ptr<ZentavoAudioProcessor> makeProcessor() const { return std::make_unique<ZentavoAudioProcessor>(); }

        /** A state XML of `source` with every row set away from its default. */
        std::unique_ptr<juce::XmlElement> changedStateXml (const juce::String& tag = "DIZERIDAZAZ")
        {
            // A separate processor is used, so the test's own processor keeps its defaults.
            auto source = makeProcessor();

            for (int row = 0; row < numRows; ++row)
                source->setParameterByIndex (row, otherValue (*source, row));

            auto xml = std::make_unique<juce::XmlElement> (tag);
            source->writeStateToXml (*xml);
            xml->setAttribute ("presetName", "Other");
            // The reversed order differs from the fresh "TB:1 2 3 4 5 6", so a test can see
            // whether it was applied. masterlock 0 leaves the rows unlocked.
            xml->setAttribute ("procorder", "TB:6 5 4 3 2 1");
            xml->setAttribute ("masterlock", 0);
            return xml;
        }
    };
}

TEST_F (ProcessorState, FreshChunkHasTheDefaultStateAndTheChunkLayout)
{
    auto p = makeProcessor();
    const auto block = chunkOf (*p);
    auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // 9 bytes is the frame alone: 4 of magic, 4 of length and the closing zero. The XML text is
    // therefore getSize() - 9 bytes long.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length field is little-endian and counts only the text, not the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<DIZERIDAZAZ ")) << text.substring (0, 40);
    EXPECT_FALSE (text.contains ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    auto xml = StateChunk::read (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);

    const char* leading[] = { "pluginVersion", "presetName", "lastPresetFolder", "procorder",
                              "masterlock", "rndopt_fxtyp", "rndopt_mod" };

    // Attribute order is fixed: these seven first, then one per row in table order, then the four
    // mpetblstr strings, 7 + numRows + 4 in all.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (xml->getAttributeName (i), leading[i]);

    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Preset");
    EXPECT_EQ (xml->getStringAttribute ("lastPresetFolder"), "");
    EXPECT_EQ (xml->getStringAttribute ("procorder"), "TB:1 2 3 4 5 6");
    EXPECT_EQ (xml->getStringAttribute ("masterlock"), "0");
    EXPECT_EQ (xml->getStringAttribute ("rndopt_fxtyp"), "0");
    EXPECT_EQ (xml->getStringAttribute ("rndopt_mod"), "0");

    for (int row = 0; row < numRows; ++row)
    {
        EXPECT_EQ (xml->getAttributeName (7 + row), p->rowIds[row]);
        EXPECT_FLOAT_EQ ((float) xml->getDoubleAttribute (p->rowIds[row]), p->table.defaults[(size_t) row]) << p->rowIds[row];
    }

    for (int u = 1; u <= 4; ++u)
        EXPECT_EQ (xml->getAttributeName (7 + numRows + u - 1), "mpetblstr" + juce::String (u));

    EXPECT_EQ (xml->getNumAttributes(), 7 + numRows + 4);
    ASSERT_EQ (xml->getNumChildElements(), 1);
    auto* ws = xml->getChildElement (0);
    EXPECT_TRUE (ws->hasTagName ("wsshape"));
    EXPECT_EQ (ws->getNumChildElements(), 2);
}

TEST_F (ProcessorState, AllRowsRoundTripAndAGetRightAfterASetReturnsTheNewState)
{
    auto source = makeProcessor();

    for (int row = 0; row < numRows; ++row)
        source->setParameterByIndex (row, otherValue (*source, row));

    source->setPresetName ("Round");
    source->uiStateTree.setProperty ("procorder", "TB:2 1 3 4 6 5", nullptr);
    source->uiStateTree.setProperty ("masterlock", 1, nullptr);
    source->setRandomiseOption (true, true);

    const auto saved = chunkOf (*source);
    const auto expected = rowValues (*source);

    auto target = makeProcessor();
    setState (*target, saved);

    // Before the apply ran: the pending state is what the host gets back.
    EXPECT_TRUE (target->statePending.load());
    EXPECT_EQ (chunkOf (*target), saved);

    runApplyJobs (*target);
    EXPECT_EQ (rowValues (*target), expected);
    EXPECT_EQ (target->presetNameValue.toString(), "Round");
    EXPECT_EQ (target->uiStateTree["procorder"].toString(), "TB:2 1 3 4 6 5");
    // The stored order is one-based text while pending holds zero-based indices, so "2 1 3 4 6 5"
    // becomes {1, 0, 2, 3, 5, 4}.
    EXPECT_EQ (target->processOrder.pending, (std::array<int, 6> { 1, 0, 2, 3, 5, 4 }));
    EXPECT_TRUE (target->getMasterLock());
    // setRandomiseOption (true, true) set only the option read by getRandomiseOption (true), so
    // the other stays false.
    EXPECT_TRUE (target->getRandomiseOption (true));
    EXPECT_FALSE (target->getRandomiseOption (false));
    // After the apply the chunk is still byte-identical to the saved one, so a save right after a
    // load loses nothing.
    EXPECT_EQ (chunkOf (*target), saved);
}

TEST_F (ProcessorState, RootTagIsComparedIgnoringCase)
{
    auto p = makeProcessor();
    // This is the default tag in lower case, and the state still applies.
    setState (*p, chunkOf (*changedStateXml ("dizeridazaz")));
    runApplyJobs (*p);
    EXPECT_EQ (p->presetNameValue.toString(), "Other");
    EXPECT_EQ (p->getParameterByIndex (0), otherValue (*p, 0));
}

TEST_F (ProcessorState, WrongTagChangesNothingButClosesTheWindow)
{
    auto p = makeProcessor();
    const auto before = chunkOf (*p);

    setState (*p, chunkOf (*changedStateXml ("SOMETHINGELSE")));
    // The tag is wrong, yet setState still marks the state pending and drops the fade target to 0,
    // as for a valid chunk.
    EXPECT_TRUE (p->statePending.load());
    EXPECT_EQ (p->outputFadeTarget.load(), 0.0f);

    // The host gets the current state: the queued one would change nothing.
    EXPECT_EQ (chunkOf (*p), before);

    // Job 6 finds nothing to apply but still does its other work. The window closes, loading
    // returns to 0, and jobs 7 and 8 are armed so the fade comes back.
    p->timerCallback (6);
    EXPECT_FALSE (p->restoreWindowOpen.load());
    EXPECT_FALSE (p->applyingState.load());
    EXPECT_EQ ((int) p->loadingValue.getValue(), 0);
    EXPECT_TRUE (p->isTimerRunning (7));
    EXPECT_TRUE (p->isTimerRunning (8));

    p->timerCallback (7);
    p->timerCallback (8);
    EXPECT_FALSE (p->statePending.load());
    EXPECT_EQ (p->outputFadeTarget.load(), 1.0f);
    EXPECT_EQ (chunkOf (*p), before);
}

TEST_F (ProcessorState, MissingAttributesGiveTheirFallbacks)
{
    auto p = makeProcessor();

    for (int row = 0; row < numRows; ++row)
        p->setParameterByIndex (row, otherValue (*p, row));

    p->setPresetName ("Before");
    p->uiStateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);

    juce::XmlElement sparse ("DIZERIDAZAZ");
    // Only row 5 is present: no presetName, no procorder and no other rows.
    sparse.setAttribute (p->rowIds[5], (double) otherValue (*p, 5));
    p->queuePendingState (std::make_unique<juce::XmlElement> (sparse));
    runApplyJobs (*p);

    // Missing presetName and procorder fall back to "Preset" and the default order, not to the
    // values set before.
    EXPECT_EQ (p->presetNameValue.toString(), "Preset");
    EXPECT_EQ (p->uiStateTree["procorder"].toString(), "TB:1 2 3 4 5 6");

    // A row the state lacks gets its default, not 0.
    for (int row = 0; row < numRows; ++row)
    {
        const auto expected = row == 5 ? otherValue (*p, 5) : p->table.defaults[(size_t) row];
        EXPECT_FLOAT_EQ (p->getParameterByIndex (row), expected) << p->rowIds[row];
    }
}

TEST_F (ProcessorState, MasterLockOutsideTheWindowKeepsDuckerMasterAndRangeRows)
{
    auto p = makeProcessor();
    // Running job 9 closes the restore window, which gives the outside-the-window case.
    p->timerCallback (9);
    ASSERT_FALSE (p->restoreWindowOpen.load());
    // The lock is set in the live UI tree while the incoming XML carries masterlock 0, and the
    // live value wins here.
    p->uiStateTree.setProperty ("masterlock", 1, nullptr);

    const auto before = rowValues (*p);
    auto xml = changedStateXml();
    xml->setAttribute ("rndopt_mod", 1);
    p->queuePendingState (std::move (xml));
    runApplyJobs (*p);

    for (int row = 0; row < numRows; ++row)
    {
        // Under the lock, every row from firstDuckerRow to the end keeps its value, and every
        // earlier row takes the state's value.
        const auto expected = row < ParameterTable::firstDuckerRow ? otherValue (*p, row) : before[(size_t) row];
        EXPECT_EQ (p->getParameterByIndex (row), expected) << p->rowIds[row];
    }

    // The options stay the user's outside the window; the order follows the state.
    EXPECT_TRUE (p->getMasterLock());
    // rndopt_mod is the option read by getRandomiseOption (true); the 1 it carried in the XML did
    // not arrive.
    EXPECT_FALSE (p->getRandomiseOption (true));
    EXPECT_EQ (p->uiStateTree["procorder"].toString(), "TB:6 5 4 3 2 1");

    // Unlocked, every row follows.
    p->uiStateTree.setProperty ("masterlock", 0, nullptr);
    p->queuePendingState (changedStateXml());
    runApplyJobs (*p);

    for (int row = 0; row < numRows; ++row)
        EXPECT_EQ (p->getParameterByIndex (row), otherValue (*p, row)) << p->rowIds[row];
}

TEST_F (ProcessorState, InsideTheWindowTheLockAndOptionsAreRestoredAndEveryRowApplied)
{
    auto p = makeProcessor();
    // A fresh processor still has its window open, so this state's lock and options are restored
    // as well.
    auto xml = changedStateXml();
    xml->setAttribute ("masterlock", 1);
    xml->setAttribute ("rndopt_fxtyp", 1);
    setState (*p, chunkOf (*xml));
    runApplyJobs (*p);

    EXPECT_TRUE (p->getMasterLock());
    EXPECT_TRUE (p->getRandomiseOption (false));

    for (int row = 0; row < numRows; ++row)
        EXPECT_EQ (p->getParameterByIndex (row), otherValue (*p, row)) << p->rowIds[row];

    // The first apply closed the window: a later state keeps the locked rows.
    const auto locked = rowValues (*p);
    // An empty root element: row 0 falls back to its default, as any missing row does. The ducker
    // row, now under the restored lock, keeps its value.
    p->queuePendingState (std::make_unique<juce::XmlElement> ("DIZERIDAZAZ"));
    runApplyJobs (*p);

    EXPECT_EQ (p->getParameterByIndex (0), p->table.defaults[0]);
    EXPECT_EQ (p->getParameterByIndex (ParameterTable::firstDuckerRow), locked[(size_t) ParameterTable::firstDuckerRow]);
}

TEST_F (ProcessorState, GarbageChunksQueueNothing)
{
    auto valid = chunkOf (*changedStateXml());
    // Copies the first byte in memory of each int, which is its low byte on little-endian
    // machines.
    auto bytes = [] (std::initializer_list<int> b)
    {
        juce::MemoryBlock m;
        for (auto x : b)
            m.append (&x, 1);
        return m;
    };

    // Frames arbitrary bytes as a well-formed chunk: magic, length, text and closing zero. The
    // text cases therefore reach the XML parser with only the text at fault.
    auto withBytes = [] (const juce::MemoryBlock& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) StateChunk::magic);
        out.writeInt ((int) text.getSize());
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    auto withText = [withBytes] (const juce::String& text)
    {
        return withBytes (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    };

    auto badMagic = valid;
    // Changing the first byte breaks the magic.
    static_cast<char*> (badMagic.getData())[0] = 'X';
    auto zeroLength = valid;
    zeroLength.copyFrom ("\0\0\0\0", 4, 4);
    auto negativeLength = valid;
    // Read as a signed int, this length field is -1.
    negativeLength.copyFrom ("\xff\xff\xff\xff", 4, 4);

    // 100000 unclosed nested elements, so a parser that recursed per level would go 100000 levels
    // deep.
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    // Every block must be refused before anything is queued. "eight bytes" is a header announcing
    // one byte of text that never follows.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases = {
        { "empty", {} },
        { "eight bytes", bytes ({ 'V', 'C', '2', '!', 1, 0, 0, 0 }) },
        { "bad magic", badMagic },
        { "length 0", zeroLength },
        { "negative length", negativeLength },
        { "not xml", withText ("hello there") },
        { "truncated xml", withText ("<DIZERIDAZAZ presetName=\"x\"") },
        { "invalid utf-8", withBytes (juce::MemoryBlock ("<DIZERIDAZAZ presetName=\"\xf4\x90\x80\"/>", 31)) },
        { "deep nesting", withText ("<DIZERIDAZAZ>" + deep) },
        { "overflowing character reference", withText ("<DIZERIDAZAZ presetName=\"&#99999999999999;\"/>") },
        { "hex character reference", withText ("<DIZERIDAZAZ presetName=\"&#xfffffffff;\"/>") },
        { "numeric tag", withText ("<1DIZERIDAZAZ/>") },
        { "numeric attribute", withText ("<DIZERIDAZAZ 1a=\"2\"/>") },
        { "foreign encoding", withText ("<?xml version=\"1.0\" encoding=\"latin1\"?><DIZERIDAZAZ/>") },
        { "doctype", withText ("<!DOCTYPE x [<!ENTITY e \"x\">]><DIZERIDAZAZ/>") },
        { "external entity", withText ("<DIZERIDAZAZ presetName=\"&e;\"/>") },
    };

    for (auto& [name, block] : cases)
    {
        auto p = makeProcessor();
        const auto before = chunkOf (*p);

        setState (*p, block);
        // A refused chunk leaves no trace: nothing pending, job 6 unarmed, no fade-out, and the
        // restore-window timer still running.
        EXPECT_FALSE (p->statePending.load()) << name;
        EXPECT_FALSE (p->isTimerRunning (6)) << name;
        EXPECT_EQ (p->outputFadeTarget.load(), 1.0f) << name;
        EXPECT_TRUE (p->isTimerRunning (9)) << name;

        // Running job 6 anyway must not change the state.
        p->timerCallback (6);
        EXPECT_EQ (chunkOf (*p), before) << name;

        // The window still closes 200 ms later.
        p->timerCallback (9);
        EXPECT_FALSE (p->restoreWindowOpen.load()) << name;
    }
}

TEST_F (ProcessorState, HostileValuesNeverReachABlock)
{
    auto p = makeProcessor();
    auto xml = changedStateXml();
    // Non-finite values take the row's default; 1e999 and -1e999 are treated like the infinities.
    // Finite values out of range clamp instead: 1e30 goes to the range end and -1e30 to the start.
    const std::vector<std::pair<int, const char*>> hostile = {
        { 0, "nan" }, { 1, "inf" }, { 2, "-inf" }, { 3, "1e999" }, { 4, "-1e999" }, { 9, "1e30" }, { 10, "-1e30" },
        { 12, "junk" }, { ParameterTable::firstDuckerRow, "NaN" }, { numRows - 1, "1e300" },
    };

    for (auto& [row, text] : hostile)
        xml->setAttribute (p->rowIds[row], text);

    setState (*p, chunkOf (*xml));

    // The state handed back already holds the sane values.
    auto pendingXml = xmlOf (*p);
    runApplyJobs (*p);
    auto appliedXml = xmlOf (*p);
    ASSERT_NE (pendingXml, nullptr);
    // Passing false counts attribute order, so the pending copy must match the applied state
    // exactly.
    EXPECT_TRUE (pendingXml->isEquivalentTo (appliedXml.get(), false));

    for (int row = 0; row < numRows; ++row)
    {
        const auto v = p->getParameterByIndex (row);
        const auto& range = p->table.ranges[(size_t) row];
        EXPECT_TRUE (std::isfinite (v)) << p->rowIds[row];
        EXPECT_GE (v, range.start) << p->rowIds[row];
        EXPECT_LE (v, range.end) << p->rowIds[row];
    }

    const auto& table = p->table;
    EXPECT_EQ (p->getParameterByIndex (0), table.defaults[0]);
    EXPECT_EQ (p->getParameterByIndex (1), table.defaults[1]);
    EXPECT_EQ (p->getParameterByIndex (2), table.defaults[2]);
    EXPECT_EQ (p->getParameterByIndex (3), table.defaults[3]);
    EXPECT_EQ (p->getParameterByIndex (9), table.ranges[9].end);
    EXPECT_EQ (p->getParameterByIndex (10), table.ranges[10].start);
    EXPECT_EQ (p->getParameterByIndex (ParameterTable::firstDuckerRow), table.defaults[(size_t) ParameterTable::firstDuckerRow]);
    EXPECT_EQ (p->getParameterByIndex (numRows - 1), table.ranges[(size_t) numRows - 1].end);
}

TEST_F (ProcessorState, HostileChildTreesAreTakenSafely)
{
    auto p = makeProcessor();
    // Tries base64 attributes with a huge size, a negative size and a valid one, plus stray text
    // and an mpe2 tree holding a blob and a child.
    const auto* text = "<DIZERIDAZAZ>"
                       "<wsshape base64:huge=\"2000000000.AAAA\" base64:neg=\"-1.AAAA\" base64:ok=\"3.zzzz\">"
                       "stray text<point1 xfactor=\"0.5\"/></wsshape>"
                       "<mpe2 base64:blob=\"4096.\"><x/></mpe2>"
                       "</DIZERIDAZAZ>";
    auto xml = StateChunk::parseText (text);
    ASSERT_NE (xml, nullptr);

    p->queuePendingState (std::move (xml));
    const auto pending = chunkOf (*p);
    runApplyJobs (*p);
    EXPECT_EQ (chunkOf (*p), pending);

    EXPECT_TRUE (p->wsShapeTree.hasType ("wsshape"));
    // The stray text is dropped, leaving point1 as the only child.
    EXPECT_EQ (p->wsShapeTree.getNumChildren(), 1);
    // Base64 attributes that fail to decode are kept as plain strings under their full names. The
    // valid one becomes a 3-byte binary property named "ok".
    EXPECT_EQ (p->wsShapeTree["base64:huge"].toString(), "2000000000.AAAA");
    EXPECT_EQ (p->wsShapeTree["base64:neg"].toString(), "-1.AAAA");
    ASSERT_NE (p->wsShapeTree["ok"].getBinaryData(), nullptr);
    EXPECT_EQ (p->wsShapeTree["ok"].getBinaryData()->getSize(), 3u);
    // mpe2 goes to the second MPE unit; with no mpe1 in the state, the first unit's tree stays
    // invalid.
    EXPECT_TRUE (p->mpeParams[1].unitTree.hasType ("mpe2"));
    EXPECT_FALSE (p->mpeParams[0].unitTree.isValid());

    // The state root keeps its own curve tree.
    EXPECT_EQ (p->getValueTreeState().state.getChildWithName ("wsshape").getNumChildren(), 2);
}

TEST_F (ProcessorState, TwoSetStatesBeforeTheApplyApplyOnlyTheSecondOnce)
{
    auto p = makeProcessor();
    auto first = changedStateXml();
    first->setAttribute ("presetName", "First");
    auto second = changedStateXml();
    second->setAttribute ("presetName", "Second");
    // Row 0 differs between the two states, so it shows which one was applied.
    second->setAttribute (p->rowIds[0], (double) p->table.ranges[0].start);

    setState (*p, chunkOf (*first));
    setState (*p, chunkOf (*second));
    // The host already reads back the second state before any apply.
    EXPECT_EQ (xmlOf (*p)->getStringAttribute ("presetName"), "Second");

    p->timerCallback (6);
    EXPECT_EQ (p->presetNameValue.toString(), "Second");
    EXPECT_EQ (p->getParameterByIndex (0), p->table.ranges[0].start);

    // A second run of job 6 finds nothing new and applies nothing again.
    p->setParameterByIndex (0, p->table.defaults[0]);
    p->setPresetName ("Edited");
    p->timerCallback (6);
    EXPECT_EQ (p->presetNameValue.toString(), "Edited");
    EXPECT_EQ (p->getParameterByIndex (0), p->table.defaults[0]);
}

TEST_F (ProcessorState, JobSequenceFadesAppliesFadesInAndRefreshes)
{
    auto p = makeProcessor();
    EXPECT_TRUE (p->isTimerRunning (9));
    EXPECT_FALSE (p->isTimerRunning (2));

    setState (*p, chunkOf (*changedStateXml()));
    EXPECT_TRUE (p->statePending.load());
    EXPECT_EQ (p->outputFadeTarget.load(), 0.0f);
    EXPECT_TRUE (p->isTimerRunning (6));
    // setState cuts the restore-window timer from its initial 2000 ms to 200 ms.
    EXPECT_EQ (p->getTimerInterval (9), 200);

    p->timerCallback (6);
    EXPECT_FALSE (p->isTimerRunning (6));
    // Loading stays at 1 until job 8.
    EXPECT_EQ ((int) p->loadingValue.getValue(), 1);
    EXPECT_EQ (p->presetNameValue.toString(), "Other");
    EXPECT_FALSE (p->restoreWindowOpen.load());
    EXPECT_FALSE (p->applyingState.load());
    EXPECT_EQ (p->getTimerInterval (7), 50);
    EXPECT_EQ (p->getTimerInterval (8), 100);
    // statePending and the zero fade target last through job 6 and end only at job 7.
    EXPECT_TRUE (p->statePending.load());
    EXPECT_EQ (p->outputFadeTarget.load(), 0.0f);

    // The apply's own parameter changes do not arm the modified mark.
    EXPECT_FALSE (p->isTimerRunning (2));

    // clearRequested is reset first, so the check below passes only if job 7 sets it.
    p->delayParams.clearRequested = false;
    p->timerCallback (7);
    EXPECT_FALSE (p->isTimerRunning (7));
    EXPECT_EQ (p->outputFadeTarget.load(), 1.0f);
    EXPECT_TRUE (p->delayParams.clearRequested.load());
    EXPECT_FALSE (p->statePending.load());

    const auto refreshBefore = p->refreshValue.getValue();
    p->timerCallback (8);
    EXPECT_FALSE (p->isTimerRunning (8));
    EXPECT_EQ ((int) p->loadingValue.getValue(), 0);
    EXPECT_TRUE (p->refreshValue.getValue() == refreshBefore); // no editor open

    // A later change marks the preset as modified 500 ms on.
    p->setParameterByIndex (0, p->table.defaults[0]);
    // The change arms timer 2 at 500 ms, and job 2 appends "*" to the name once, then stops.
    EXPECT_EQ (p->getTimerInterval (2), 500);
    p->timerCallback (2);
    EXPECT_EQ (p->presetNameValue.toString(), "Other*");
    EXPECT_FALSE (p->isTimerRunning (2));
}

TEST_F (ProcessorState, RestoreWindowClosesAfterJobNine)
{
    auto p = makeProcessor();
    EXPECT_TRUE (p->restoreWindowOpen.load());
    // A fresh processor keeps the window open for 2000 ms.
    EXPECT_EQ (p->getTimerInterval (9), 2000);
    p->timerCallback (9);
    EXPECT_FALSE (p->restoreWindowOpen.load());
    EXPECT_FALSE (p->isTimerRunning (9));
}

TEST_F (ProcessorState, SetStateFromAnotherThreadHandsOverSafely)
{
    auto p = makeProcessor();
    std::vector<juce::MemoryBlock> chunks;

    for (int i = 0; i < 20; ++i)
    {
        auto xml = changedStateXml();
        xml->setAttribute ("presetName", "State " + juce::String (i));
        chunks.push_back (chunkOf (*xml));
    }

    std::atomic<bool> done { false };
    // 200 setState calls race with the loop below. Each read must still give one whole state: a
    // queued one, or the untouched default named "Preset".
    std::thread host ([&]
    {
        for (int round = 0; round < 10; ++round)
            for (auto& c : chunks)
                setState (*p, c);

        done = true;
    });

    // The message thread applies and the host reads the state meanwhile.
    while (! done.load())
    {
        p->timerCallback (6);
        auto xml = xmlOf (*p);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->getStringAttribute ("presetName").startsWith ("State ")
                     || xml->getStringAttribute ("presetName") == "Preset");
    }

    host.join();
    // A last job 6 after the join applies the final chunk, so both the name and the saved state
    // end at "State 19".
    p->timerCallback (6);
    EXPECT_EQ (p->presetNameValue.toString(), "State 19");
    EXPECT_EQ (xmlOf (*p)->getStringAttribute ("presetName"), "State 19");
}

TEST_F (ProcessorState, PresetXmlCarriesTheStateTag)
{
    auto p = makeProcessor();
    const auto xml = p->createPresetXml();
    EXPECT_TRUE (xml.hasTagName ("DIZERIDAZAZ"));
    // The preset XML has the same attribute count as a saved chunk.
    EXPECT_EQ (xml.getNumAttributes(), 7 + numRows + 4);
}

TEST_F (ProcessorState, AHugeOrderStringAppliesWithTheRightOrderAndIsKeptCut)
{
    auto p = makeProcessor();
    auto xml = changedStateXml();
    // Appending " 1" 1048576 times adds about 2 MB to the state text, and the chunk is still
    // accepted.
    const auto order = "TB:3 1 2 6 5 4" + juce::String::repeatedString (" 1", 1024 * 1024);
    xml->setAttribute ("procorder", order);

    setState (*p, chunkOf (*xml));
    runApplyJobs (*p);

    // Only the six numbers the order needs are kept, so the editor never
    // lays out more and the saved state stays small.
    EXPECT_EQ (p->processOrder.pending, (std::array<int, 6> { 2, 0, 1, 5, 4, 3 }));
    EXPECT_EQ (p->uiStateTree.getProperty ("procorder").toString(), "TB:3 1 2 6 5 4");
    EXPECT_EQ (p->presetNameValue.toString(), "Other");
    EXPECT_EQ (xmlOf (*p)->getStringAttribute ("procorder"), "TB:3 1 2 6 5 4");

    // A state text larger than every source's bound is refused whole.
    const auto before = chunkOf (*p);
    // Five times 1048576 copies of " 1" make about 10 MB of text. Nothing is queued, and the saved
    // chunk stays as it was.
    xml->setAttribute ("procorder", "TB:1 2 3 4 5 6" + juce::String::repeatedString (" 1", 5 * 1024 * 1024));
    setState (*p, chunkOf (*xml));
    EXPECT_FALSE (p->statePending.load());
    runApplyJobs (*p);
    EXPECT_EQ (chunkOf (*p), before);
}
