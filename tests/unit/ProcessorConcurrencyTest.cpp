// The state chunk read by host threads while the message thread applies
// states and edits the state, as VST2 hosts (which may call either callback
// from any thread) do. Also run under ThreadSanitizer.
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"
#include "core/StateSnapshotWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{
    // Twelve distinct states. A chunk that mixes parts of two of them shows up as a part whose
    // index disagrees with the preset name.
    constexpr int numVariants = 12;
    // Index into rowIds of the parameter row whose value carries the variant number.
    constexpr int markerRow = 2;

    // Rotates the unit order by i, for example i = 2 gives "TB:3 4 5 6 1 2". The order repeats
    // every six variants, so for variants i and i + 6 only the name and the other parts tell them
    // apart.
    juce::String orderOf (int i)
    {
        juce::String text ("TB:");

        for (int k = 0; k < 6; ++k)
            text << ((i + k) % 6 + 1) << ' ';

        return text.trimEnd();
    }

    // Dyadic fractions, exact in float and different for every i below numVariants. A value from
    // another variant can never match.
    float markerValue (int i) { return (float) (i + 1) / 32.0f; }
    float tableValue (int i)  { return (float) (i + 1) / 16.0f; }

    /** State i: every part the writer gathers from a different place carries i. */
    juce::MemoryBlock variantChunk (ZentavoAudioProcessor& source, int i)
    {
        // Starts from the source processor's own preset XML, so every part not overwritten below
        // is what a real state holds; the name, order, marker row, unit tree and table then each
        // carry i.
        auto xml = std::make_unique<juce::XmlElement> (source.createPresetXml());
        xml->setAttribute ("presetName", "State " + juce::String (i));
        xml->setAttribute ("procorder", orderOf (i));
        xml->setAttribute (source.rowIds[markerRow], (double) markerValue (i));

        // The drawn-curve unit tree every real state carries.
        auto* unit = xml->createNewChildElement ("mpe1");
        unit->setAttribute ("marker", i);

        for (int k = 0; k < 3; ++k)
        {
            auto* point = unit->createNewChildElement ("point");
            point->setAttribute ("x", k * 0.5);
            point->setAttribute ("y", (double) tableValue (i));
        }

        // A full-size table with only the first entry marked, stored as encoded text like a real
        // state.
        std::vector<float> table (MpeParams::tableSize, 0.0f);
        table[0] = tableValue (i);
        xml->setAttribute ("mpetblstr1", MpeTableText::encode (table.data(), (int) table.size()));

        juce::MemoryBlock block;
        StateChunk::write (*xml, block);
        return block;
    }

    /** Which variant a chunk holds (-1 for the fresh state), or a description
        of the first part that belongs to another state. */
    struct Reading
    {
        int variant = -1;
        juce::String fault;
    };

    // Checks run in a fixed order and stop at the first mismatch, so fault names the earliest part
    // that disagrees. An unparsable chunk, or one whose root is not DIZERIDAZAZ, is reported as
    // "unreadable chunk", which the readers treat differently.
    Reading readVariant (const ZentavoAudioProcessor& p, const juce::MemoryBlock& block)
    {
        Reading r;
        const auto xml = StateChunk::read (block.getData(), (int) block.getSize());

        if (xml == nullptr || ! xml->hasTagName ("DIZERIDAZAZ"))
        {
            r.fault = "unreadable chunk";
            return r;
        }

        const auto name = xml->getStringAttribute ("presetName");
        const auto* unit = xml->getChildByName ("mpe1");
        const auto marker = xml->getDoubleAttribute (p.rowIds[markerRow]);

        // table is read only when decode succeeded, because the check below short-circuits on
        // tableRead.
        float table[MpeParams::tableSize];
        const bool tableRead = MpeTableText::decode (xml->getStringAttribute ("mpetblstr1"), table);

        // The untouched processor's state. It counts as whole only if it carries none of a
        // variant's parts, meaning no unit tree and the default order.
        if (name == "Preset")
        {
            if (unit != nullptr || xml->getStringAttribute ("procorder") != ProcessOrder::defaultText)
                r.fault = "fresh name with a later state's parts";

            return r;
        }

        // Takes the number after "State ", for example "State 7" gives 7.
        r.variant = name.fromFirstOccurrenceOf ("State ", false, false).getIntValue();
        const auto i = r.variant;

        if (xml->getStringAttribute ("procorder") != orderOf (i))
            r.fault = name + ": order " + xml->getStringAttribute ("procorder");
        else if (std::abs (marker - markerValue (i)) > 1.0e-4)
            r.fault = name + ": row value " + juce::String (marker);
        else if (unit == nullptr || unit->getIntAttribute ("marker", -1) != i || unit->getNumChildElements() != 3)
            r.fault = name + ": unit tree " + (unit != nullptr ? unit->toString() : juce::String ("missing"));
        else if (! tableRead || table[0] != tableValue (i))
            r.fault = name + ": table";
        else if (xml->getChildByName ("wsshape") == nullptr)
            r.fault = name + ": no curve tree";

        return r;
    }

    /** Host threads that get the state in a loop and check every chunk. */
    class StateReaders
    {
    public:
        // The threads start in the constructor body, after every member (stop, the counters, the
        // lock and firstFault) is constructed. An unreadable chunk always counts as a fault; a
        // mismatched part counts only when checkConsistency is set.
        StateReaders (ZentavoAudioProcessor& processor, int numThreads, bool checkConsistency)
            : p (processor)
        {
            for (int t = 0; t < numThreads; ++t)
                threads.emplace_back ([this, checkConsistency]
                {
                    while (! stop.load())
                    {
                        juce::MemoryBlock block;
                        p.getStateInformation (block);
                        ++reads;

                        const auto r = readVariant (p, block);
                        const bool unreadable = r.fault == "unreadable chunk";

                        if (unreadable || (checkConsistency && r.fault.isNotEmpty()))
                        {
                            // firstFault is a juce::String shared by all reader threads, so only
                            // the first fault's text is stored, under the lock; the count itself
                            // is atomic.
                            const std::lock_guard<std::mutex> sl (faultLock);

                            if (firstFault.isEmpty())
                                firstFault = r.fault;

                            ++faults;
                        }
                    }
                });
        }

        // Joins the threads even when an ASSERT leaves the test early; destroying a joinable
        // std::thread would terminate the program.
        ~StateReaders() { finish(); }

        // The joinable check lets finish run twice, once from the test and again from the
        // destructor.
        void finish()
        {
            stop = true;

            for (auto& t : threads)
                if (t.joinable())
                    t.join();
        }

        ZentavoAudioProcessor& p;
        std::vector<std::thread> threads;
        std::atomic<bool> stop { false };
        std::atomic<int> reads { 0 }, faults { 0 };
        std::mutex faultLock;
        juce::String firstFault;
    };

    // Runs getStateInformation on a new thread, as a host might. The join orders the thread's
    // writes to block before the caller reads it.
    juce::MemoryBlock chunkFromAnotherThread (ZentavoAudioProcessor& p)
    {
        juce::MemoryBlock block;
        std::thread host ([&] { p.getStateInformation (block); });
        host.join();
        return block;
    }

    std::unique_ptr<juce::XmlElement> xmlFromAnotherThread (ZentavoAudioProcessor& p)
    {
        const auto block = chunkFromAnotherThread (p);
        return StateChunk::read (block.getData(), (int) block.getSize());
    }

    const auto stressTime = std::chrono::milliseconds (2000);
}

// The variants are built by a separate processor in their own scope, so p starts fresh and the
// source is gone before any thread starts.
TEST (ProcessorConcurrency, StatesGotWhileOthersAreSetAndAppliedAreWholeAndSafe)
{
    ZentavoAudioProcessor p;
    std::vector<juce::MemoryBlock> chunks;

    {
        ZentavoAudioProcessor source;

        for (int i = 0; i < numVariants; ++i)
            chunks.push_back (variantChunk (source, i));
    }

    std::atomic<bool> stopSetting { false };
    std::atomic<int> sets { 0 };

    // A host thread sets states; the message thread (this one) applies them
    // as jobs 6 to 8 would, and itself gets the state now and then.
    std::thread setter ([&]
    {
        // Cycles through the variants in order, so the last set is whichever n the setter reached
        // when it stopped.
        for (int n = 0; ! stopSetting.load(); ++n)
        {
            const auto& c = chunks[(size_t) (n % numVariants)];
            p.setStateInformation (c.getData(), (int) c.getSize());
            ++sets;
            std::this_thread::yield();
        }
    });

    StateReaders readers (p, 2, true);
    int applies = 0, messageThreadFaults = 0;
    const auto end = std::chrono::steady_clock::now() + stressTime;

    // The message thread also checks its own reads, with the same rules as the readers.
    while (std::chrono::steady_clock::now() < end)
    {
        p.timerCallback (6);
        p.timerCallback (7);
        p.timerCallback (8);
        ++applies;

        juce::MemoryBlock block;
        p.getStateInformation (block);

        if (readVariant (p, block).fault.isNotEmpty())
            ++messageThreadFaults;
    }

    // The setter is stopped and joined before the readers, and both are finished before the
    // counters are read, so the counts are final.
    stopSetting = true;
    setter.join();
    readers.finish();

    EXPECT_GT (sets.load(), 0);
    EXPECT_GT (readers.reads.load(), 0);
    EXPECT_EQ (readers.faults.load(), 0) << readers.firstFault;
    EXPECT_EQ (messageThreadFaults, 0);

    // The last state queued is the one the processor ends with.
    p.timerCallback (6);
    const auto last = readVariant (p, chunkFromAnotherThread (p));
    EXPECT_TRUE (last.fault.isEmpty()) << last.fault;
    EXPECT_EQ (p.presetNameValue.toString(), "State " + juce::String (last.variant));
    // Fails the test here if no unit tree was applied, before getProperty is called on it.
    ASSERT_TRUE (p.mpeParams[0].unitTree.isValid());
    EXPECT_EQ ((int) p.mpeParams[0].unitTree.getProperty ("marker"), last.variant);
    // Records the apply count in the test report for information only; nothing is asserted on it.
    testing::Test::RecordProperty ("applies", applies);
}

TEST (ProcessorConcurrency, EditorChangesWhileHostsGetTheStateAreSafeAndReachThem)
{
    ZentavoAudioProcessor p;
    ZentavoAudioProcessor source;
    const auto chunk = variantChunk (source, 3);

    // Consistency checks are off, because edits produce states that match no variant; only
    // unreadable chunks count as faults.
    StateReaders readers (p, 2, false);
    const auto end = std::chrono::steady_clock::now() + stressTime;

    for (int n = 0; std::chrono::steady_clock::now() < end; ++n)
    {
        // What the editor does on the message thread, interleaved with applies.
        p.setPresetName ("Edit " + juce::String (n));
        p.markPresetModified();
        p.setLastPresetPath ("/presets/p" + juce::String (n) + ".zpa");
        // A new transaction on each pass makes every sixteenth undo revert only that pass's order
        // change.
        p.undoManager.beginNewTransaction();
        p.uiStateTree.setProperty ("procorder", orderOf (n), &p.undoManager);
        p.setRandomiseOption (true, (n & 1) != 0);

        if (p.wsShapeTree.getNumChildren() > 0)
            p.wsShapeTree.getChild (0).setProperty ("y", (double) (n % 100) / 100.0, nullptr);

        if (n % 16 == 0)
            p.undo();

        // The first pass (n = 0) already applies variant 3, and the state is applied again every
        // 32 passes.
        if (n % 32 == 0)
        {
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            p.timerCallback (6);
        }
    }

    readers.finish();
    EXPECT_EQ (readers.faults.load(), 0) << readers.firstFault;

    // Changes made through the processor's own setters and trees reach a host
    // thread's next chunk without waiting for any timer.
    p.setPresetName ("Final");
    p.setLastPresetPath ("/presets/final.zpa");
    p.uiStateTree.setProperty ("procorder", "TB:2 1 3 4 5 6", nullptr);
    p.uiStateTree.setProperty ("masterlock", 1, nullptr);
    p.wsShapeTree.getChild (0).setProperty ("y", 0.25, nullptr);

    const auto xml = xmlFromAnotherThread (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Final");
    // The attribute named lastPresetFolder holds the full path given to setLastPresetPath.
    EXPECT_EQ (xml->getStringAttribute ("lastPresetFolder"), "/presets/final.zpa");
    EXPECT_EQ (xml->getStringAttribute ("procorder"), "TB:2 1 3 4 5 6");
    EXPECT_EQ (xml->getIntAttribute ("masterlock"), 1);
    ASSERT_NE (xml->getChildByName ("wsshape"), nullptr);
    EXPECT_DOUBLE_EQ (xml->getChildByName ("wsshape")->getChildElement (0)->getDoubleAttribute ("y"), 0.25);

    // The message thread reads the state as it is, and both agree.
    juce::XmlElement here ("DIZERIDAZAZ");
    p.writeStateToXml (here);
    EXPECT_TRUE (here.isEquivalentTo (xml.get(), false));
}

TEST (ProcessorConcurrency, ASetStateWaitsForNoApplyAndAGetRightAfterItSeesTheNewState)
{
    ZentavoAudioProcessor p;
    ZentavoAudioProcessor source;
    const auto chunk = variantChunk (source, 5);

    // A host thread sets and immediately gets the state, before the message
    // thread ran job 6: the chunk already is what the apply will leave.
    juce::MemoryBlock after;
    std::thread host ([&]
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        p.getStateInformation (after);
    });
    host.join();

    const auto r = readVariant (p, after);
    EXPECT_TRUE (r.fault.isEmpty()) << r.fault;
    EXPECT_EQ (r.variant, 5);
    // The name shown to the editor stays "Preset" until job 6 applies the state, although the
    // chunk already reports variant 5.
    EXPECT_EQ (p.presetNameValue.toString(), "Preset");

    p.timerCallback (6);
    const auto applied = readVariant (p, chunkFromAnotherThread (p));
    EXPECT_TRUE (applied.fault.isEmpty()) << applied.fault;
    EXPECT_EQ (applied.variant, 5);
}

//==============================================================================
TEST (StateSnapshotWatcher, NoticesChangesThatSendNoNotification)
{
    juce::Value presetName ("Preset");
    juce::String lastPresetPath;
    juce::ValueTree uiState ("uistate"), wsShape ("wsshape");
    MpeParams units[4];

    for (int u = 0; u < 4; ++u)
        units[u].init (u);

    int notified = 0;
    // The watcher holds references to these variables, so assigning new trees to them below is
    // visible to it.
    StateSnapshotWatcher watcher (presetName, lastPresetPath, uiState, wsShape, units, [&] { ++notified; });
    // track() takes a baseline; sourcesMoved() reports whether any source now differs from that
    // baseline.
    watcher.track();
    EXPECT_FALSE (watcher.sourcesMoved());

    // Tree edits notify at once.
    uiState.setProperty ("procorder", "TB:2 1 3 4 5 6", nullptr);
    wsShape.appendChild (juce::ValueTree ("point"), nullptr);
    // One notification per tree edit.
    EXPECT_EQ (notified, 2);
    EXPECT_FALSE (watcher.sourcesMoved());

    // Replaced handles, a direct table write and a direct path write do not;
    // each is found by the poll, and track() settles it.
    const auto expectMovedThenSettled = [&] (const char* what)
    {
        EXPECT_TRUE (watcher.sourcesMoved()) << what;
        watcher.track();
        EXPECT_FALSE (watcher.sourcesMoved()) << what;
    };

    wsShape = juce::ValueTree ("wsshape");
    expectMovedThenSettled ("curve tree replaced");

    units[2].unitTree = juce::ValueTree ("mpe3");
    expectMovedThenSettled ("unit tree replaced");

    // Writes the table directly from text, so no tree sends a notification.
    units[1].tableFromString (MpeTableText::encode (std::vector<float> (MpeParams::tableSize, 0.5f).data(), MpeParams::tableSize));
    expectMovedThenSettled ("table read");

    lastPresetPath = "/presets/a.zpa";
    expectMovedThenSettled ("preset path");

    presetName = "Other";
    expectMovedThenSettled ("preset name");

    // After track(), the replaced trees are the ones listened to.
    notified = 0;
    wsShape.setProperty ("x", 1, nullptr);
    units[2].unitTree.setProperty ("x", 1, nullptr);
    EXPECT_EQ (notified, 2);
}
