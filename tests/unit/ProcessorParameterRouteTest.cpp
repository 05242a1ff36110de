/*
 * Checks how the processor routes parameter changes into the engine's chain blocks. A table pairs
 * each chain parameter ID with a getter for the engine field it must reach. One test drives every
 * ID twice: through its host parameter, and through parameterChanged with a separate copy of the
 * ID string. Another shows that slot-suffixed, unknown and empty IDs move nothing. A third shows
 * that changes made off the message thread still get timer 2 armed, by way of the message thread.
 */
#include <gtest/gtest.h>

#include "core/ZentavoAudioProcessor.h"
#include "engine/Zentavo_MainEngine.h"
#include "MessagePump.h"

#include <functional>
#include <thread>

namespace
{
// Searches all processor parameters linearly for a ranged one whose paramID matches. Returns
// nullptr when none does, which the tests assert against before use.
juce::RangedAudioParameter* hostParameter (ZentavoAudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID == id)
            return ranged;

    return nullptr;
}

struct ValueCase
{
    const char* id;
    // Reads the engine's atomic field for this ID; switch getters turn the bool into 0 or 1
    // through the lambda b.
    std::function<float (Zentavo_MainEngine&)> stored;
};

// Every value of the chain's sections with the block field it must land in;
// switches read back as 0 or 1.
std::vector<ValueCase> chainValues()
{
    const auto b = [] (bool on) { return on ? 1.0f : 0.0f; };

    return {
        { "amp_vol",      [] (Zentavo_MainEngine& e) { return e.getAmpParams().volume.load(); } },
        { "amp_pan",      [] (Zentavo_MainEngine& e) { return e.getAmpParams().pan.load(); } },
        { "eq_onoff",     [b] (Zentavo_MainEngine& e) { return b (e.getEqParams().on.load()); } },
        { "eq_low_freq",  [] (Zentavo_MainEngine& e) { return e.getEqParams().lowFreq.load(); } },
        { "eq_low_gain",  [] (Zentavo_MainEngine& e) { return e.getEqParams().lowGain.load(); } },
        { "eq_mid_freq",  [] (Zentavo_MainEngine& e) { return e.getEqParams().midFreq.load(); } },
        { "eq_mid_gain",  [] (Zentavo_MainEngine& e) { return e.getEqParams().midGain.load(); } },
        { "eq_high_freq", [] (Zentavo_MainEngine& e) { return e.getEqParams().highFreq.load(); } },
        { "eq_high_gain", [] (Zentavo_MainEngine& e) { return e.getEqParams().highGain.load(); } },
        { "ducker_onoff", [b] (Zentavo_MainEngine& e) { return b (e.getDuckerParams().on.load()); } },
        { "ducker_sc",    [b] (Zentavo_MainEngine& e) { return b (e.getDuckerParams().sidechain.load()); } },
        { "ducker_sens",  [] (Zentavo_MainEngine& e) { return e.getDuckerParams().sensitivity.load(); } },
        { "ducker_atk",   [] (Zentavo_MainEngine& e) { return e.getDuckerParams().attack.load(); } },
        { "ducker_rel",   [] (Zentavo_MainEngine& e) { return e.getDuckerParams().release.load(); } },
        { "master_in",    [] (Zentavo_MainEngine& e) { return e.getMasterParams().input.load(); } },
        { "master_mix",   [] (Zentavo_MainEngine& e) { return e.getMasterParams().mix.load(); } },
        { "master_out",   [] (Zentavo_MainEngine& e) { return e.getMasterParams().output.load(); } },
    };
}

bool isSwitch (const char* id)
{
    // ducker_sc is a switch whose ID lacks the _onoff suffix, so it is named on its own.
    return juce::String (id).endsWith ("_onoff") || juce::String (id) == "ducker_sc";
}
} // namespace

TEST (ProcessorParameterRoutes, EveryChainValueLandsInItsOwnFieldWhicheverStringNamesIt)
{
    ZentavoAudioProcessor processor;
    auto& engine = processor.getMainEngine();
    const auto cases = chainValues();

    for (size_t k = 0; k < cases.size(); ++k)
    {
        const auto& c = cases[k];
        auto* parameter = hostParameter (processor, c.id);
        ASSERT_NE (parameter, nullptr) << c.id;

        // Through the host parameter: the tree hands over the parameter's own
        // ID string. Each value is distinct, so a route into a neighbour's
        // field shows.
        const auto normalised = isSwitch (c.id) ? 1.0f : 0.11f + 0.047f * (float) k;
        // k runs from 0 to 16, so normalised values go from 0.11 to 0.862 in steps of 0.047 and
        // stay inside 0..1. Switches get 1 and land on "on".
        parameter->setValueNotifyingHost (normalised);
        // The expected value is the parameter's own denormalised and possibly snapped value, not
        // the raw 0.11 + 0.047k.
        EXPECT_EQ (c.stored (engine), parameter->convertFrom0to1 (parameter->getValue())) << c.id << " from the host";

        for (const auto& other : cases)
        {
            // Switches are skipped on both sides, since several hold 1 at the same time and would
            // match each other.
            if (&other != &c && ! isSwitch (other.id) && ! isSwitch (c.id))
            {
                EXPECT_NE (other.stored (engine), c.stored (engine)) << c.id << " also moved " << other.id;
            }
        }

        // Through a string of the same text at another address.
        const juce::String copy (juce::String (c.id).toStdString());
        // Guards that the copy is a separate buffer, so a match can only come from comparing text,
        // not pointers.
        ASSERT_NE (copy.getCharPointer().getAddress(), parameter->paramID.getCharPointer().getAddress());

        const auto plain = isSwitch (c.id) ? 0.0f : 0.5f + 0.01f * (float) k;
        // parameterChanged takes a plain value: 0.5 + 0.01k, or 0 for switches, which flips them
        // back from the 1 set above.
        processor.parameterChanged (copy, plain);
        EXPECT_EQ (c.stored (engine), plain) << c.id << " from a copy of its ID";
    }
}

TEST (ProcessorParameterRoutes, SlotAndUnknownIdsLeaveTheValuesAlone)
{
    ZentavoAudioProcessor processor;
    auto& engine = processor.getMainEngine();
    const auto cases = chainValues();

    std::vector<float> before;
    for (const auto& c : cases)
        before.push_back (c.stored (engine));

    // Suffixes such as _moddep1 and _modsrc2 extend a chain ID, so a route matched on a prefix
    // would catch them. The empty string and an unknown ID must also be ignored.
    for (const char* id : { "amp_vol_moddep1", "eq_low_gain_modsrc2", "ducker_rel_moddep2", "master_out_modsrc1",
                            "no_such_parameter", "" })
        processor.parameterChanged (id, 0.93f);

    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ (cases[k].stored (engine), before[k]) << cases[k].id;
}

TEST (ProcessorParameterRoutes, ChangesOffTheMessageThreadStillMarkThePresetModified)
{
    // Off the message thread a change only leaves a request, and changes
    // made while one waits add nothing: the message thread arms the mark
    // once it takes the request, after every one of them.
    ZentavoAudioProcessor processor;
    // Stops timer 2 first, so a running timer can only mean the changes below armed it.
    processor.stopTimer (2);

    std::thread host ([&processor] {
        for (int i = 0; i < 50; ++i)
            for (const char* id : { "amp_vol", "simpl_fb", "eq_low_gain" })
                hostParameter (processor, id)->setValueNotifyingHost (0.01f * (float) i);
    });
    host.join();

    // Right after the join nothing has run on the message thread yet, so the mark is still
    // unarmed.
    EXPECT_FALSE (processor.isTimerRunning (2));
    // pumpMessagesUntil runs the message loop until timer 2 runs or the time limit passes. A
    // non-negative result is what the test takes as success.
    EXPECT_GE (pumpMessagesUntil ([&] { return processor.isTimerRunning (2); }, 50 + busyMachineSlackMs), 0);

    // Once taken, the next change off the message thread asks again.
    processor.stopTimer (2);
    std::thread ([&processor] { hostParameter (processor, "amp_pan")->setValueNotifyingHost (0.9f); }).join();
    EXPECT_GE (pumpMessagesUntil ([&] { return processor.isTimerRunning (2); }, 50 + busyMachineSlackMs), 0);
}
