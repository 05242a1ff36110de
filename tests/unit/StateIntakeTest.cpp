// Every state text (host chunk, preset archive entry, clipboard text) comes
// in through one guarded reading. Hostile texts are refused or load cleanly
// within a time and memory bound, and whatever is applied can be saved and
// read back.
#include <gtest/gtest.h>

#include "core/StateChunk.h"
#include "core/Utf8Text.h"
#include "core/ZentavoAudioProcessor.h"
#include "editor/KsMainMenuHandler.h"
#include "editor/KsPresetArchive.h"
#include "editor/Zentavo_SecOrderPanel.h"
#include "PresetTestSupport.h"
#include "support/StateChunkText.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
    using namespace PresetTest;

#if JUCE_DEBUG || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Unoptimised and instrumented code is many times slower, and the
    // sanitizer's quarantine keeps freed memory resident: time is only
    // bounded loosely there, in one take, and memory not at all.
    constexpr double timeBoundMs = 200.0 * 25.0;
    // In these builds the peak readings are still taken but never compared against any bound.
    constexpr bool measureMemory = false;
#else
    // In release builds one take of any case through any way in must finish within 200 ms; the
    // debug and sanitizer bound above is 25 times that, 5000 ms.
    constexpr double timeBoundMs = 200.0;
    constexpr bool measureMemory = true;
#endif
    // 64 MiB expressed in KiB, the unit /proc/self/status reports, so it compares directly with
    // growthKiB.
    constexpr long memoryBoundKiB = 64 * 1024;

    /** Peak resident memory, reset to the current size at construction. */
    struct PeakMemory
    {
        // On Linux, writing 5 to clear_refs resets the peak resident size (VmHWM) to the current
        // one, so the later peak reflects only what happens after construction; the current size
        // is kept as the baseline.
        PeakMemory()
        {
            std::ofstream ("/proc/self/clear_refs") << "5";
            start = read ("VmRSS:");
        }

        // Peak resident size since construction minus the starting size, in KiB.
        long growthKiB() const { return read ("VmHWM:") - start; }

        // Scans /proc/self/status for the line that starts with key and parses the number after
        // it; std::stol skips the leading blanks and stops before the kB unit. Where the file or
        // the key is absent it returns 0, so both readings are 0 and growth comes out as 0.
        static long read (const char* key)
        {
            std::ifstream status ("/proc/self/status");

            // The rfind anchored at position 0 can only match at the start, so this is a
            // starts-with test on each line.
            for (std::string line; std::getline (status, line);)
                if (line.rfind (key, 0) == 0)
                    return std::stol (line.substr (std::strlen (key)));

            return 0;
        }

        long start = 0;
    };

    // The menu handler with stand-ins for the desktop, as the editor has it.
    struct MenuEditor : juce::Component, KsMainMenuHandler
    {
        // The handler is given the processor and this component as its host, and fake services
        // stand in for the desktop; the tests reach those fakes through the four pointers below.
        explicit MenuEditor (ZentavoAudioProcessor& p) : KsMainMenuHandler (p, *this)
        {
            setServices (makeFakes (chooser, clipboard, launcher, dialogs));
        }

        // Answers true unconditionally, so each preset load the tests start is let through.
        bool beginGuardedPresetLoad() override { return true; }

        FakeChooser* chooser;
        FakeClipboard* clipboard;
        FakeLauncher* launcher;
        FakeDialogs* dialogs;
    };

    // Captures the processor's state as the host would save it; the tests compare these blocks
    // byte for byte to tell whether a take changed anything.
    juce::MemoryBlock chunkOf (ZentavoAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Fires timer ids 6, 7 and 8 by hand, in that order. The tests call it after every take and
    // every restore, so work the intake left pending has been carried out before any check reads
    // the processor.
    void runApplyJobs (ZentavoAudioProcessor& p)
    {
        p.timerCallback (6);
        p.timerCallback (7);
        p.timerCallback (8);
    }

    enum class Path { hostChunk, archiveEntry, clipboardText };

    // Label for failure messages; the default branch covers clipboardText.
    const char* nameOf (Path path)
    {
        switch (path)
        {
            case Path::hostChunk:    return "host chunk";
            case Path::archiveEntry: return "archive entry";
            default:                 return "clipboard text";
        }
    }

    /** A processor with the editor's menu handler and order section, taking
        state texts the way each of the three ways in does. */
    class StateIntake : public ::testing::Test
    {
    protected:
        // Each fixture gets its own fresh temporary folder as the preset folder, so archives
        // written by one test cannot be seen by another; timer id 9 is then fired once by hand,
        // after the folder is set.
        StateIntake()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("intake", "");
            folder.createDirectory();
            processor.presetFolderValue = folder.getFullPathName();
            processor.timerCallback (9);
        }

        ~StateIntake() override
        {
            // The panel and the handler are torn down explicitly, before the folder is deleted;
            // both were built on `processor`, which is declared before them and so outlives them.
            orderPanel.reset();
            editor.reset();
            folder.deleteRecursively();
        }

        /** Writes what a path needs before the clock starts. */
        void prepare (Path path, const std::string& text)
        {
            // Conversion and file writing happen here, outside take, so the timed section covers
            // only the intake: a chunk for the host path, a zip file for the archive path, or the
            // fake clipboard's text.
            if (path == Path::hostChunk)
                chunk = chunkOfText (text);
            else if (path == Path::archiveEntry)
                archive = writeArchiveWithEntry (text);
            else
                editor->clipboard->text = stringOfBytes (text);
        }

        juce::File writeArchiveWithEntry (const std::string& text)
        {
            // The entry holds the bytes as they are, valid UTF-8 or not.
            const auto file = folder.getNonexistentChildFile ("case", ".zip");
            // The third argument makes the stream keep its own copy of the bytes, so the entry
            // does not depend on `text` living on, and the builder takes ownership of the stream;
            // compression level 1 and a fixed entry time are used for every case.
            juce::ZipFile::Builder builder;
            builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 1, "case.kspreset",
                              juce::Time (2024, 0, 1, 0, 0));
            juce::FileOutputStream out (file);
            builder.writeToStream (out, nullptr);
            // The output stream is flushed and closed when it leaves scope at the return, so the
            // file is complete before the caller reads it.
            return file;
        }

        void take (Path path)
        {
            // Runs one intake the way its path reaches it: the host's setStateInformation, a
            // preset file loaded through the menu handler, or the paste command reading the fake
            // clipboard. The apply jobs run inside take, so their cost counts toward the measured
            // time.
            if (path == Path::hostChunk)
                processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            else if (path == Path::archiveEntry)
                editor->loadPresetFile (archive);
            else
                editor->handleMainMenuCommand (KsMainMenuHandler::cmdPastePreset);

            runApplyJobs (processor);
        }

        // Declared first so that it exists when `editor` and `orderPanel` below are built from it;
        // members are initialised in declaration order.
        ZentavoAudioProcessor processor;
        std::unique_ptr<MenuEditor> editor { std::make_unique<MenuEditor> (processor) };
        // The order section is built on the processor's order, its parameter state tree and its
        // undo manager; the tests read its toolbar to see what the editor displays.
        std::unique_ptr<Zentavo_SecOrderPanel> orderPanel {
            std::make_unique<Zentavo_SecOrderPanel> (processor.processOrder, processor.parameterState.state, &processor.undoManager)
        };
        juce::File folder, archive;
        juce::MemoryBlock chunk;

        // Where saved states are read back. A held unit tree stays until a
        // state brings another, and every state saved from `processor`
        // carries all it holds, so one instance serves every case.
        ZentavoAudioProcessor reopened;
    };

    std::string repeated (const std::string& piece, size_t times)
    {
        std::string s;
        // Reserving the final size up front builds even million-piece texts with a single
        // allocation.
        s.reserve (piece.size() * times);

        for (size_t i = 0; i < times; ++i)
            s += piece;

        return s;
    }

    // The root's opening tag, left unterminated with a name and one parameter; each case appends
    // either more attributes and `/>`, or `>` with children and the closing tag.
    const std::string root = "<DIZERIDAZAZ presetName=\"Hostile\" amp_vol=\"0.25\"";

    /** `piece` repeated as often as fits between `head` and `tail` within the size bound. */
    std::string filling (const std::string& head, const std::string& piece, const std::string& tail)
    {
        // Only whole pieces are used: with room bytes free, room / piece.size() copies fit and the
        // remainder stays empty. For a 5-byte `&amp;` and a room of 103 bytes, that is 20 copies
        // with 3 bytes unused. The result never exceeds maxTextBytes as long as head and tail
        // together fit.
        const auto room = (size_t) StateChunk::maxTextBytes - head.size() - tail.size();
        return head + repeated (piece, room / piece.size()) + tail;
    }

    enum class Outcome { refused, loads };

    // The name bytes go in as they are, without escaping, so ill-formed UTF-8 reaches the parser
    // raw.
    std::string named (const std::string& presetName)
    {
        return "<DIZERIDAZAZ amp_vol=\"0.25\" presetName=\"" + presetName + "\"/>";
    }

    // One hostile text, the label used in failure messages, and whether every way in must refuse
    // it or load it.
    struct HostileCase
    {
        const char* name;
        std::string text;
        Outcome outcome;
    };

    std::vector<HostileCase> hostileCases()
    {
        std::string laughs = "<!DOCTYPE d [<!ENTITY a0 \"ha\">";

        // Each entity a1 to a9 holds ten references to the one before, so a9 stands for 10^9
        // copies of the two-letter a0, about 2 GB if expanded. The case passes only if it is
        // refused within the time and memory bounds.
        for (int i = 1; i < 10; ++i)
            laughs += "<!ENTITY a" + std::to_string (i) + " \"" + repeated ("&a" + std::to_string (i - 1) + ";", 10) + "\">";

        laughs += "]>" + root + " junk=\"&a9;\"/>";

        // Depth is probed at 40,000 closed levels, at a million unclosed ones, and at just 40
        // levels (root, wsshape and 38 `<a>`), which is still refused. The fillings and the 50 k
        // attributes probe total work rather than depth. The UTF-8 names check that malformed
        // encodings are refused and well-formed extremes load.
        return {
            { "nesting 40 k closed", root + "><wsshape>" + repeated ("<a>", 40000) + repeated ("</a>", 40000) + "</wsshape></DIZERIDAZAZ>",
              Outcome::refused },
            { "nesting 1 M unclosed", root + "><wsshape>" + repeated ("<a>", 1000000), Outcome::refused },
            { "nesting 40 levels in a few elements", root + "><wsshape>" + repeated ("<a>", 38) + repeated ("</a>", 38) + "</wsshape></DIZERIDAZAZ>",
              Outcome::refused },
            { "self-referencing entity", "<!DOCTYPE d [<!ENTITY e \"&e;\">]>" + root + " junk=\"&e;\"/>", Outcome::refused },
            { "DOCTYPE entity expansion", laughs, Outcome::refused },
            { "4 MiB of &amp;", filling (root + "><mpe1 v=\"", "&amp;", "\"/></DIZERIDAZAZ>"), Outcome::refused },
            { "4 MiB of numeric references", filling (root + " junk=\"", "&#128512;", "\"/>"), Outcome::loads },
            { "preset name of 1 M four-byte characters", filling ("<DIZERIDAZAZ amp_vol=\"0.25\" presetName=\"", "\xf0\x9f\x98\x80", "\"/>"),
              Outcome::loads },
            { "50 k attributes on a unit child",
              [] {
                  // Built in a lambda so that the 50,000 attribute names a0 to a49999 can be
                  // generated inside the initializer list.
                  std::string s = root + "><mpe1";
                  for (int i = 0; i < 50000; ++i)
                      s += " a" + std::to_string (i) + "=\"0\"";
                  return s + "/></DIZERIDAZAZ>";
              }(),
              Outcome::refused },
            { "order string of 300 k tokens", root + " procorder=\"TB:" + repeated ("6 ", 300000) + "\"/>", Outcome::loads },
            { "name with an encoded high surrogate", named ("A\xed\xa0\x80"), Outcome::refused },
            { "name with an encoded low surrogate", named ("\xed\xbf\xbf"), Outcome::refused },
            { "name above U+10FFFF", named ("\xf4\x90\x80\x80"), Outcome::refused },
            { "name with an over-long form", named ("A\xc0\xae"), Outcome::refused },
            { "surrogate in a kept child", root + "><mpe2 v=\"\xed\xa0\x80\"/></DIZERIDAZAZ>", Outcome::refused },
            { "name of non-characters and the highest code point", named ("\xef\xbf\xbe\xef\xbf\xbf\xf4\x8f\xbf\xbf"), Outcome::loads },
        };
    }

    /** The parameters and the kept children of a processor, for comparison. */
    juce::String describe (const ZentavoAudioProcessor& p)
    {
        // Joins into one string each parameter by row id, the wsshape tree, each unit's tree
        // (empty when it has none) with a hash of its table, the order text and the preset name; a
        // mismatch message then shows which part differs.
        juce::String s;

        for (int row = 0; row < ParameterTable::numRows; ++row)
            s << p.rowIds[row] << '=' << p.getParameterByIndex (row) << ' ';

        const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();

        if (p.wsShapeTree.isValid())
            s << p.wsShapeTree.createXml()->toString (format);

        for (const auto& unit : p.mpeParams)
            s << '|' << (unit.unitTree.isValid() ? unit.unitTree.createXml()->toString (format) : juce::String()) << '|'
              << unit.tableToString().hashCode64();

        return s << '|' << p.uiStateTree["procorder"].toString() << '|' << p.presetNameValue.toString();
    }

    /** The saved state reads back through the host chunk to the same
        parameters and children and re-saves at the same size, and the
        preset written from it loads. */
    void expectSavesAndReopens (ZentavoAudioProcessor& p, ZentavoAudioProcessor& reopened, const juce::File& folder,
                                const juce::String& context)
    {
        const auto saved = chunkOf (p);
        // The saved chunk may exceed the text bound by no more than 9 bytes; a larger one fails
        // before any reopening is tried.
        ASSERT_LE (saved.getSize(), (size_t) StateChunk::maxTextBytes + 9) << context;

        // As a project reopens: inside the restore window.
        reopened.restoreWindowOpen = true;
        // With the restore window open the chunk must be taken and left pending; statePending
        // being false right after the call is read as a refusal.
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        ASSERT_TRUE (reopened.statePending.load()) << context << ": the saved state was refused";
        runApplyJobs (reopened);
        EXPECT_EQ (describe (reopened), describe (p)) << context;

        const auto resaved = chunkOf (reopened);
        // Re-saving may shift the size by up to 8 bytes either way, no more.
        EXPECT_LE (std::abs ((long) resaved.getSize() - (long) saved.getSize()), 8L) << context;

        // The same state written as a preset archive under a fresh name must read back with the
        // processor's state tag; the archive is then deleted, so the folder does not fill up
        // across cases.
        const auto target = KsPresetArchive::targetForChosenFile (folder.getNonexistentChildFile ("Resaved", ""));
        ASSERT_TRUE (KsPresetArchive::writeArchive (target, p.createPresetXml()).wasOk()) << context;
        auto loaded = KsPresetArchive::readArchive (target.archive);
        ASSERT_NE (loaded, nullptr) << context << ": the re-saved preset does not load";
        EXPECT_TRUE (loaded->hasTagName (p.stateTag)) << context;
        target.archive.deleteFile();
    }
}

TEST_F (StateIntake, HostileTextsAreRefusedOrLoadCleanlyThroughEveryWayIn)
{
    const auto cases = hostileCases();

    for (const auto& c : cases)
    {
        // Every hostile text must fit the size bound itself, otherwise it would be refused for
        // size alone and say nothing about the other limits.
        ASSERT_LE (c.text.size(), (size_t) StateChunk::maxTextBytes) << c.name;

        for (auto path : { Path::hostChunk, Path::archiveEntry, Path::clipboardText })
        {
            const auto context = juce::String (c.name) + " through the " + nameOf (path);
            // Taken before prepare, as raw chunk and as description, to tell afterwards whether
            // the take changed anything.
            const auto before = chunkOf (processor);
            const auto describedBefore = describe (processor);
            prepare (path, c.text);

            // The best of three takes, so that a busy machine does not fail
            // the bound: anything worse than linear costs orders of magnitude more.
            PeakMemory memory;
            // The memory baseline is taken after prepare, so the prepared text does not count as
            // growth, and the peak covers every attempt.
            double elapsedMs = 0.0;

            // Three takes when memory is measured, one otherwise; each take re-applies the same
            // prepared text, and the time kept is that of the fastest attempt.
            for (int attempt = 0; attempt < (measureMemory ? 3 : 1); ++attempt)
            {
                const auto start = std::chrono::steady_clock::now();
                take (path);
                const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
                elapsedMs = attempt == 0 ? ms : std::min (elapsedMs, ms);
            }

            const auto grownKiB = memory.growthKiB();

            EXPECT_LT (elapsedMs, timeBoundMs) << context;

            if (measureMemory)
            {
                EXPECT_LT (grownKiB, memoryBoundKiB) << context;
            }

            if (c.outcome == Outcome::refused)
            {
                // Refusal means nothing changed at all: neither the chunk bytes nor any part that
                // describe shows.
                EXPECT_EQ (chunkOf (processor), before) << context << ": the state changed";
                EXPECT_EQ (describe (processor), describedBefore) << context;
            }
            else
            {
                // A loading text must visibly change the state and set row 43 to 0.25. It must
                // also leave each bounded value within its bound: name length, at most six toolbar
                // items, and order text length.
                EXPECT_NE (chunkOf (processor), before) << context << ": nothing was applied";
                EXPECT_NEAR (processor.getParameterByIndex (43), 0.25f, 1.0e-6f) << context;
                EXPECT_LE (processor.presetNameValue.toString().length(), PluginSettingState::maxPresetNameLength) << context;
                EXPECT_LE (orderPanel->getOrderToolBar().getToolbar().getNumItems(), 6) << context;
                EXPECT_LE (processor.processOrder.text.length(), ProcessOrder::maxTextLength) << context;
                // The applied state must also survive saving, reopening and writing as a preset.
                expectSavesAndReopens (processor, reopened, folder, context);

                // Back to where the next case starts.
                processor.setStateInformation (before.getData(), (int) before.getSize());
                // Restoring the snapshot and running the jobs again must give back the exact
                // earlier chunk, so the next path and case start from the same state.
                runApplyJobs (processor);
                ASSERT_EQ (chunkOf (processor), before) << context;
            }
        }
    }
}

TEST_F (StateIntake, CutValuesAreTheOnesTheEditorShows)
{
    // 300 two-byte characters, 600 bytes, then '*'. The expected name keeps the first
    // maxPresetNameLength characters followed by the '*', so the cut counts characters and the
    // trailing mark survives it.
    const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 300);
    auto xml = processor.createPresetXml();
    xml.setAttribute ("presetName", name + "*");
    // Ten order tokens, of which the expected result keeps the first six.
    xml.setAttribute ("procorder", "TB:3 1 2 6 5 4 1 1 1 1");
    editor->clipboard->text = KsPresetArchive::stateToText (xml);
    take (Path::clipboardText);

    EXPECT_EQ (processor.presetNameValue.toString(), name.substring (0, PluginSettingState::maxPresetNameLength) + "*");
    EXPECT_EQ (processor.uiStateTree["procorder"].toString(), "TB:3 1 2 6 5 4");
    // The stored order and the toolbar's displayed order must show the same cut text.
    EXPECT_EQ (orderPanel->getOrderToolBar().getDisplayedOrder(), "TB:3 1 2 6 5 4");
    // boundedText leaves a six-token order and a two-token one unchanged, and cuts a run of 1000
    // digits to exactly maxTextLength characters.
    EXPECT_EQ (ProcessOrder::boundedText ("TB:1 2 3 4 5 6"), "TB:1 2 3 4 5 6");
    EXPECT_EQ (ProcessOrder::boundedText ("TB:4 1"), "TB:4 1");
    EXPECT_EQ (ProcessOrder::boundedText ("TB:" + juce::String::repeatedString ("9", 1000)).length(), ProcessOrder::maxTextLength);
}

TEST_F (StateIntake, ChildrenKeptFromDifferentLoadsStillSaveAndReopen)
{
    // Each load brings one kept child at its written-size bound; together
    // they are as large as a state can grow.
    for (const auto* name : { "wsshape", "mpe1", "mpe2", "mpe3", "mpe4" })
    {
        // Each text carries one child whose v value is 64 bytes short of maxKeptChildBytes,
        // leaving room within the bound for the tag, attribute name and quotes.
        const auto text = std::string ("<DIZERIDAZAZ><") + name + " v=\""
                        + std::string ((size_t) StateChunk::maxKeptChildBytes - 64, 'x') + "\"/></DIZERIDAZAZ>";
        prepare (Path::clipboardText, text);
        take (Path::clipboardText);
        // After each later load that does not mention wsshape, the wsshape tree from the first
        // load must still be held.
        ASSERT_TRUE (processor.wsShapeTree.hasType ("wsshape"));
    }

    // Each unit now holds the child from its own load, so the state to be saved carries all of
    // them at once.
    for (auto& unit : processor.mpeParams)
        ASSERT_TRUE (unit.unitTree.isValid());

    expectSavesAndReopens (processor, reopened, folder, "five kept children at their bound");

    // Just past the bound is refused whole.
    const auto before = chunkOf (processor);
    // The attribute value alone is maxKeptChildBytes long, so the child with its markup is over
    // the bound. The whole text is refused, including its parameter value.
    prepare (Path::clipboardText, "<DIZERIDAZAZ amp_vol=\"0.9\"><mpe1 v=\"" + std::string ((size_t) StateChunk::maxKeptChildBytes, 'x')
                                       + "\"/></DIZERIDAZAZ>");
    take (Path::clipboardText);
    EXPECT_EQ (chunkOf (processor), before);
}

TEST_F (StateIntake, TheIntakeTakesOnlyThePlainXmlTheWriterWrites)
{
    // The bytes are decoded as UTF-8 into a framework string first, then parseText is asked for a
    // tree; a non-null result counts as parsed.
    const auto parses = [] (const std::string& text) { return StateChunk::parseText (juce::String::fromUTF8 (text.data(), (int) text.size())) != nullptr; };

    // The writer's own forms.
    EXPECT_TRUE (parses (KsPresetArchive::stateToDocument (processor.createPresetXml()).toStdString()));
    EXPECT_TRUE (parses (KsPresetArchive::stateToText (processor.createPresetXml()).toStdString()));
    // A hand-written document using a declaration, a comment, single and double quotes, the five
    // named references, decimal and hex numeric ones, text and an empty child.
    EXPECT_TRUE (parses ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><S a='&lt;&#233;&#x1F600;' b=\"&amp;&quot;&apos;&gt;\">t<c/></S>"));

    // Each of these must be refused, in order: a numeric reference to a surrogate, one above the
    // code point range, an attribute name starting with a digit, a duplicate attribute, a
    // mismatched close, an unknown entity, CDATA, any DOCTYPE, another declared encoding, a raw
    // '<' in a value, an element name with non-ASCII bytes, an unclosed tag and empty input.
    for (const auto* text : { "<S a=\"&#xD800;\"/>", "<S a=\"&#x110000;\"/>", "<S 0a=\"1\"/>", "<S a=\"1\" a=\"2\"/>",
                              "<S><a></b></S>", "<S>&bogus;</S>", "<S><![CDATA[x]]></S>", "<!DOCTYPE S><S/>",
                              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><S/>", "<S a=\"<\"/>", "<S\xc3\xa9/>", "<S", "" })
        EXPECT_FALSE (parses (text)) << text;

    const auto longName = std::string ((size_t) 300, 'n');
    // A 300-character attribute name is refused.
    EXPECT_FALSE (parses ("<S " + longName + "=\"1\"/>"));
    // The element count limit lands exactly here: maxElements empty children are refused, and one
    // fewer parses.
    EXPECT_FALSE (parses ("<S>" + repeated ("<a/>", (size_t) StateChunk::maxElements) + "</S>"));
    EXPECT_TRUE (parses ("<S>" + repeated ("<a/>", (size_t) StateChunk::maxElements - 1) + "</S>"));

    // Bytes from an archive: UTF-8 with or without a mark, cut at a 0 byte.
    const char marked[] = "\xef\xbb\xbf<S a=\"1\"/>\0<junk";
    // Subtracting one drops only the literal's own terminator, so the bytes include the mark, the
    // embedded 0 byte and the trailing junk; parsing must stop at the 0 byte and succeed.
    EXPECT_NE (StateChunk::parseBytes (marked, sizeof (marked) - 1), nullptr);
    // Exactly the 10 bytes of the literal, with one byte inside the value that is not UTF-8; the
    // parse must fail.
    EXPECT_EQ (StateChunk::parseBytes ("<S a=\"\xff\"/>", 10), nullptr);
}

//==============================================================================
namespace
{
    /** The preset texts the suite writes: fresh, changed, with kept
        children and binary, with names the writer escapes. */
    std::vector<std::string> presetFixtures()
    {
        // Exactly three fixtures: the fresh state as a document, and the changed state both as a
        // document and as plain text.
        std::vector<std::string> texts;
        // A fixed seed keeps the random parameter values, and so every fixture, the same on each
        // run.
        juce::Random random (0x1a7e);

        ZentavoAudioProcessor fresh;
        texts.push_back (KsPresetArchive::stateToDocument (fresh.createPresetXml()).toStdString());

        ZentavoAudioProcessor changed;

        // Each row gets a random normalised value mapped through its own range, so every value
        // lies within that range.
        for (int row = 0; row < ParameterTable::numRows; ++row)
            changed.setParameterByIndex (row, changed.table.ranges[(size_t) row].convertFrom0to1 (random.nextFloat()));

        auto xml = changed.createPresetXml();
        // A name holding an ampersand, angle brackets, quotes and a two-byte character, all of
        // which the writer has to escape or encode.
        xml.setAttribute ("presetName", juce::String::fromUTF8 ("Grit \xc3\xa9 & <\"more\">"));
        xml.setAttribute ("procorder", "TB:4 1 2 3 5 6");

        auto* unit = xml.createNewChildElement ("mpe1");
        // A base64-prefixed attribute, a numeric one and a nested element give this kept child
        // more than plain text.
        unit->setAttribute ("base64:data", juce::MemoryBlock ("curve points", 12).toBase64Encoding());
        unit->setAttribute ("shape", 3);
        unit->createNewChildElement ("point")->setAttribute ("x", 0.25);
        // A kept child whose attribute holds a three-byte character and a tab.
        xml.createNewChildElement ("mpe3")->setAttribute ("name", juce::String::fromUTF8 ("\xe2\x82\xac\t"));

        texts.push_back (KsPresetArchive::stateToDocument (xml).toStdString());
        texts.push_back (KsPresetArchive::stateToText (xml).toStdString());
        return texts;
    }

    // Applies one random edit. The caller keeps text non-empty, since nextInt (size) needs a
    // positive size; erase and substr clamp at the end, so edits near it stay within the text.
    void mutateBytes (std::string& text, juce::Random& random)
    {
        // Tokens that touch the intake's rules: nesting, numeric references, comments, quoting, a
        // kept-child tag, lone or ill-formed bytes, an invalid attribute name and the base64
        // prefix.
        static const char* const tokens[] = { "<a>", "</a>", "&amp;", "&#x110000;", "&#55296;", "<!--x-->", "\"", "'", "=",
                                              "<mpe2 ", "/>", "\xc3", "\xf0\x9f\x98\x80", "base64:", " 0a=\"1\"", "\t",
                                              "\xed\xa0\x80", "\xef\xbf\xbe" };
        const auto size = (int) text.size();

        switch (random.nextInt (5))
        {
            // Flips one bit of one byte.
            case 0:  text[(size_t) random.nextInt (size)] ^= (char) (1 << random.nextInt (8)); break;
            // Overwrites one byte with a printable ASCII character, 32 to 126.
            case 1:  text[(size_t) random.nextInt (size)] = (char) (32 + random.nextInt (95)); break;
            // Deletes 1 to 16 bytes.
            case 2:  text.erase ((size_t) random.nextInt (size), (size_t) random.nextInt (16) + 1); break;
            // Inserts a token anywhere, the very end included.
            case 3:  text.insert ((size_t) random.nextInt (size + 1), tokens[random.nextInt ((int) std::size (tokens))]); break;
            default:
            {
                // Copies a slice of up to 199 bytes from one place to another, growing the text.
                const auto at = (size_t) random.nextInt (size);
                text.insert ((size_t) random.nextInt (size + 1), text.substr (at, (size_t) random.nextInt (200)));
                break;
            }
        }
    }
}

TEST_F (StateIntake, WhateverAPresetOrPasteAppliesSavesAndReopens)
{
    juce::Random random (0x5eed27);
    const auto fixtures = presetFixtures();
    int applied = 0, cases = 0;

    // Each copy starts from this baseline, so edits never compound from one copy to the next.
    const auto baseline = chunkOf (processor);

    for (const auto& fixture : fixtures)
    {
        // 100 copies of each of the three fixtures, 300 cases in all.
        for (int copy = 0; copy < 100; ++copy)
        {
            // Below, e starts at 1 to 3 and the loop makes that many edits, stopping early if the
            // text becomes empty.
            auto text = fixture;

            // The unmutated fixture first, then copies with one to three edits.
            if (copy > 0)
                for (int e = 1 + random.nextInt (3); --e >= 0 && ! text.empty();)
                    mutateBytes (text, random);

            // Clipboard text is always text: bytes that are not UTF-8 go in as an archive entry.
            const auto isText = juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size());
            // Even copies, and any copy that is not valid UTF-8, go through the archive; odd valid
            // copies go through the clipboard, so both text ways see mutated input.
            const auto path = copy % 2 == 0 || ! isText ? Path::archiveEntry : Path::clipboardText;
            // The fixture's index comes from its position in the vector.
            const auto context = "fixture " + juce::String ((int) (&fixture - fixtures.data())) + " copy " + juce::String (copy);

            processor.setStateInformation (baseline.getData(), (int) baseline.getSize());
            runApplyJobs (processor);
            const auto before = chunkOf (processor);

            prepare (path, text);
            take (path);
            ++cases;

            // An unchanged chunk means nothing was applied; only copies that changed the state are
            // checked further, and they are counted toward the share checked at the end, more than
            // 100 of 300.
            if (chunkOf (processor) == before)
                continue;

            ++applied;
            expectSavesAndReopens (processor, reopened, folder, context);

            // Stops at the first failure, so one broken rule does not repeat across hundreds of
            // copies.
            if (::testing::Test::HasFailure())
                return;
        }
    }

    // The check means something only if most copies still apply.
    EXPECT_GT (applied, cases / 3) << applied << " of " << cases;
}

//==============================================================================
TEST_F (StateIntake, Utf16TextsAreReadByCodePointAndALoneHalfRefusesThem)
{
    struct Utf16Case
    {
        const char* name;
        std::u16string presetName;
        bool loads;
        std::string readName;
    };

    // Each case gives a name as UTF-16 and, when the text loads, the UTF-8 bytes it must read back
    // as; a lone half anywhere, including at the very end, refuses the whole text.
    const Utf16Case cases[] = {
        { "pair", u"Pad \U0001F600", true, "Pad \xf0\x9f\x98\x80" },
        { "non-character", u"\uFFFE", true, "\xef\xbf\xbe" },
        { "lone high", std::u16string (u"A") + (char16_t) 0xd800 + u"B", false, {} },
        { "high at the end of the name", std::u16string (u"A") + (char16_t) 0xdbff, false, {} },
        { "lone low", std::u16string (1, (char16_t) 0xdc00), false, {} },
    };

    for (const auto& c : cases)
    {
        for (const bool bigEndian : { false, true })
        {
            const auto text = u"<DIZERIDAZAZ amp_vol=\"0.25\" presetName=\"" + c.presetName + u"\"/>";
            // A byte-order mark in the order under test comes first, then each UTF-16 unit as two
            // bytes: 'A' (0x0041) is written 0x41 then 0x00 in little-endian, and 0x00 then 0x41
            // in big-endian.
            std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";

            for (auto unit : text)
            {
                const char high = (char) (unit >> 8), low = (char) (unit & 0xff);
                bytes += bigEndian ? std::string { high, low } : std::string { low, high };
            }

            // Only the two ways that carry bytes are tried; the clipboard carries text.
            for (auto path : { Path::hostChunk, Path::archiveEntry })
            {
                const auto context = juce::String (c.name) + (bigEndian ? ", big-endian," : ", little-endian,")
                                     + " through the " + nameOf (path);
                const auto before = chunkOf (processor);
                prepare (path, bytes);
                take (path);

                if (! c.loads)
                {
                    EXPECT_EQ (chunkOf (processor), before) << context << ": the state changed";
                    continue;
                }

                EXPECT_EQ (processor.presetNameValue.toString(), juce::String::fromUTF8 (c.readName.c_str())) << context;
                EXPECT_NEAR (processor.getParameterByIndex (43), 0.25f, 1.0e-6f) << context;
                expectSavesAndReopens (processor, reopened, folder, context);

                // Loaded cases are undone so the next encoding starts from the same state; refused
                // ones changed nothing.
                processor.setStateInformation (before.getData(), (int) before.getSize());
                runApplyJobs (processor);
            }
        }
    }
}

namespace
{
    /** A name of random pieces: plain and escaped ASCII, characters of every
        length, and byte runs that are not UTF-8. It starts and ends with a
        letter and holds no '/', '*' or 0 byte, so every way of naming takes
        it whole. The framework's strings keep a surrogate or a code point
        above U+10FFFF whole but not every run of stray bytes (they copy the
        bytes yet measure the characters), so only the former go through its
        file handling. */
    std::string randomNameBytes (juce::Random& random, bool onlyWholeCharacters)
    {
        // When only whole characters are wanted, just the first numWholeCharacters entries are
        // drawn; the rest are used only when onlyWholeCharacters is false.
        static const char* const illFormed[] = { "\xed\xa0\x80", "\xed\xbf\xbf", "\xed\xa0\xbd\xed\xb8\x80", "\xf4\x90\x80\x80",
                                                 "\xc0\x80", "\xc0\xae", "\xe0\x80\x80", "\x80", "\xff", "\xf8\x88\x80\x80\x80",
                                                 "\xe2\x82", "\xf0\x9f\x98" };
        constexpr int numWholeCharacters = 4;
        static const char* const ascii = "abcXYZ019 &<>\"'-_.";
        // Well-formed code points of two to four bytes, including those on either side of the
        // surrogate range and the highest one.
        static const juce::uint32 codePoints[] = { 0xe9, 0x20ac, 0xd7ff, 0xe000, 0xfffd, 0xfffe, 0xffff, 0x1f600, 0x10ffff };

        // Starts with an uppercase letter and ends with a lowercase one; between them come 0 to 11
        // pieces.
        std::string bytes (1, (char) ('A' + random.nextInt (26)));

        for (int pieces = random.nextInt (12); --pieces >= 0;)
        {
            switch (random.nextInt (3))
            {
                case 0:  bytes += ascii[random.nextInt ((int) std::strlen (ascii))]; break;
                case 1:  Utf8Text::appendCodePoint (bytes, codePoints[random.nextInt ((int) std::size (codePoints))]); break;
                default: bytes += illFormed[random.nextInt (onlyWholeCharacters ? numWholeCharacters : (int) std::size (illFormed))]; break;
            }
        }

        return bytes + (char) ('a' + random.nextInt (26));
    }
}

TEST_F (StateIntake, WhateverNameTheProcessorIsGivenEachWriterWritesItSoItReadsBackAsShown)
{
    juce::Random random (0x4a3e);

    for (int i = 0; i < 240; ++i)
    {
        // The three ways cycle, so each runs 80 times in 240 iterations; only the save chooser,
        // which also names a file, is limited to whole characters.
        const auto way = i % 3;
        const auto bytes = randomNameBytes (random, way == 2);
        const auto given = stringOfBytes (bytes);
        // The raw bytes in hex identify the failing name in the message.
        const auto context = juce::String ("name ") + juce::String::toHexString (bytes.data(), (int) bytes.size())
                             + (way == 0 ? " set directly" : way == 1 ? " from the host" : " from the save chooser");

        if (way == 0)
        {
            processor.setPresetName (given);
            // The last preset path is set to a zip file in the folder under the same name.
            processor.setLastPresetPath (folder.getFullPathName() + "/" + given + ".zip");
        }
        else if (way == 1)
        {
            processor.changeProgramName (0, given);
        }
        else
        {
            editor->chooser->nextFile = folder.getChildFile (given);
            editor->handleMainMenuCommand (KsMainMenuHandler::cmdSavePresetAs);
        }

        // What the editor's preset button shows; a name that was text is kept as it was.
        const auto shown = processor.presetNameValue.toString();
        // Whatever bytes were given, the shown name must be well-formed UTF-8; when the given
        // bytes already were, they must come through unchanged.
        ASSERT_TRUE (Utf8Text::isWellFormed (shown.toRawUTF8(), shown.getNumBytesAsUTF8())) << context;

        if (Utf8Text::isWellFormed (bytes.data(), bytes.size()))
            EXPECT_EQ (shown.toStdString(), bytes) << context;

        // The host chunk, as a project reopens.
        const auto chunk = chunkOf (processor);
        // Each writer must carry the shown name exactly: the host chunk reopened within the
        // restore window, the archive entry read back, and the copied clipboard text parsed.
        reopened.restoreWindowOpen = true;
        reopened.setStateInformation (chunk.getData(), (int) chunk.getSize());
        ASSERT_TRUE (reopened.statePending.load()) << context << ": the host chunk was refused";
        runApplyJobs (reopened);
        EXPECT_EQ (reopened.presetNameValue.toString(), shown) << context;

        // The preset entry, as it is saved and loaded.
        const auto target = KsPresetArchive::targetForChosenFile (folder.getChildFile ("Entry"));
        ASSERT_TRUE (KsPresetArchive::writeArchive (target, processor.createPresetXml()).wasOk()) << context;
        const auto entry = KsPresetArchive::readArchive (target.archive);
        ASSERT_NE (entry, nullptr) << context << ": the preset entry was refused";
        EXPECT_EQ (entry->getStringAttribute ("presetName"), shown) << context;

        // The clipboard text, as it is copied and pasted.
        editor->handleMainMenuCommand (KsMainMenuHandler::cmdCopyPreset);
        // The copy command writes the fake clipboard, and parseStateText reads that text as a
        // paste would.
        const auto pasted = KsPresetArchive::parseStateText (editor->clipboard->text);
        ASSERT_NE (pasted, nullptr) << context << ": the copied text was refused";
        EXPECT_EQ (pasted->getStringAttribute ("presetName"), shown) << context;

        if (way == 2)
        {
            // The archive saved under the chosen name loads too.
            const auto saved = KsPresetArchive::readArchive (KsPresetArchive::targetForChosenFile (folder.getChildFile (given)).archive);
            ASSERT_NE (saved, nullptr) << context << ": the preset saved under the name does not load";
            EXPECT_EQ (saved->getStringAttribute ("presetName"), shown) << context;
        }

        // Stops at the first failing name, so its hex context is the one reported.
        if (::testing::Test::HasFailure())
            return;
    }
}
