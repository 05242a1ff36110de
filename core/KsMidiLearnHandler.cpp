/*
 * Keeps the MIDI-learn state for an editor: a fixed list of learnable control IDs, a controller
 * map whose index is the controller number and whose entry is the learned ID, and a timed learn
 * window. A right-click goes from showMidiLearnMenu to learnableIdFor, which picks the control's
 * ID. It then opens an asynchronous popup built by addMidiLearnMenuItems, and the chosen item
 * reaches applyMidiLearnChoice only if the handler still exists. Choosing learn opens the 5000 ms
 * window that timerCallback closes, and unlearning clears that ID's controller entry.
 */
#include "core/KsMidiLearnHandler.h"

KsMidiLearnHandler::KsMidiLearnHandler()
{
    // The list is fixed at construction; isLearnable and learnableIdFor only read it afterwards.
    buildLearnableParameterList();
}

KsMidiLearnHandler::~KsMidiLearnHandler()
{
    // Ends any learn window still running, so the timer stops calling timerCallback while the
    // handler is destroyed.
    learnTimer.stopTimer();
}

void KsMidiLearnHandler::buildLearnableParameterList()
{
    // Clearing first keeps a rebuild from adding each ID twice, since StringArray::add does not
    // reject duplicates.
    learnableIds.clearQuick();

    // Per-step IDs of the three sequencer rows are the base name plus the step number; e.g.
    // "seqrow1_stp_ptch" and step 3 give "seqrow1_stp_ptch3".
    for (int s = 1; s <= 16; ++s)
        for (auto* base : { "seqrow1_stp_ptch", "seqrow1_stp_oct", "seqrow1_stp_vel", "seqrow1_stp_gate",
                            "seqrow1_stp_prob", "seqrow1_stp_tie", "seqrow1_stp_mute", "seqrow2_stp_val",
                            "seqrow2_stp_onoff", "seqrow3_stp_val", "seqrow3_stp_onoff" })
            learnableIds.add (juce::String (base) + juce::String (s));

    // Row-level settings, e.g. row 2 and "_seqdir" give "seqrow2_seqdir".
    for (int r = 1; r <= 3; ++r)
        for (auto* suffix : { "_onoff", "_clkcurv", "_seqdir", "_seqspd", "_seqstrt", "_seqsize" })
            learnableIds.add ("seqrow" + juce::String (r) + suffix);

    for (auto* id : { "seq1set_goct", "seq1set_transp", "seq1set_transp_prepost", "seq1set_kbrange",
                      "seq1set_swing", "seq2set_min", "seq2set_rng", "seq2set_tar_main", "seq3set_min",
                      "seq3set_rng", "seq3set_tar_main", "scale_mode", "nscale_root", "nscale_rootshft",
                      "nscale_scale" })
        learnableIds.add (id);

    for (int k = 1; k <= 12; ++k)
        learnableIds.add ("cscale_b" + juce::String (k));

    // Only the first modulation unit's IDs are listed. The lambdas prepend "mod1" and, for
    // numbered slots, append the index; e.g. "_dlfo_stp" and 32 give "mod1_dlfo_stp32".
    const juce::String unit ("mod1");
    auto addUnit = [&] (const char* suffix) { learnableIds.add (unit + suffix); };
    auto addNumbered = [&] (const char* suffix, int n) { learnableIds.add (unit + suffix + juce::String (n)); };

    for (auto* suffix : { "_engine", "_smth", "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_phase" })
        addUnit (suffix);

    for (int m = 1; m <= 32; ++m)
        addNumbered ("_dlfo_stp", m);

    for (auto* suffix : { "_dlfo_size", "_dlfo_interp", "_dlfo_rate", "_dlfo_sync", "_dlfo_phase" })
        addUnit (suffix);

    for (int m = 1; m <= 8; ++m)
        addNumbered ("_plfo_wp", m);

    for (auto* suffix : { "_plfo_raterngonoff", "_plfo_raterngmin", "_plfo_raterngmax", "_plfo_phrngonoff",
                          "_plfo_phrngmin", "_plfo_phrngmax", "_plfo_rate", "_plfo_sync", "_plfo_phase",
                          "_slfo_wave", "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_swg",
                          "_slfo_stepratemode" })
        addUnit (suffix);

    for (int s = 1; s <= 16; ++s)
        for (auto* suffix : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
            addNumbered (suffix, s);

    for (auto* suffix : { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph", "_sah_dstrate",
                          "_sah_dstsync", "_sah_dstsmth" })
        addUnit (suffix);

    // Eight matrix slots with eight settings each, e.g. "modmtrx_u8_dstdep".
    for (int u = 1; u <= 8; ++u)
        for (auto* suffix : { "_src", "_srcmin", "_srcmax", "_dstmain", "_dstseq", "_dstmidi", "_dstcc", "_dstdep" })
            learnableIds.add ("modmtrx_u" + juce::String (u) + suffix);
}

juce::String KsMidiLearnHandler::learnableIdFor (const juce::Component* component) const
{
    // A null component offers no ID, so showMidiLearnMenu then does nothing.
    if (component == nullptr)
        return {};

    auto id = component->getComponentID();

    if (isLearnable (id))
        return id;

    // Only one parent level is tried; a grandparent's ID is never offered.
    if (auto* parent = component->getParentComponent())
    {
        id = parent->getComponentID();

        if (isLearnable (id))
            return id;
    }

    return {};
}

void KsMidiLearnHandler::showMidiLearnMenu (const juce::MouseEvent& e)
{
    const auto id = learnableIdFor (e.eventComponent);

    // Controls without a learnable ID get no menu at all.
    if (id.isEmpty())
        return;

    // The menu outlives this call; the handler may be gone when it closes.
    juce::WeakReference<KsMidiLearnHandler> self (this);

    handleMidiLearnMenuResult (e, id, [self, id] (int choice)
    {
        if (auto* handler = self.get())
            handler->applyMidiLearnChoice (id, choice);
    });
}

juce::PopupMenu KsMidiLearnHandler::addMidiLearnMenuItems (const juce::String& id) const
{
    // The map's index is the controller number, so the first slot holding this ID is its CC. An ID
    // at index 74 shows "Assigned CC: 74", and an ID with no entry shows "---".
    const auto ccIndex = ccMap.indexOf (id);
    const auto cc = ccIndex >= 0 ? juce::String (ccIndex) : juce::String ("---");

    juce::PopupMenu menu;
    menu.addItem (itemLearn, "Midi Learn", true, false);
    menu.addItem (itemUnlearn, "Midi UnLearn", true, false);
    menu.addSeparator();
    // The item is disabled and only displays the assignment, which is why applyMidiLearnChoice has
    // no branch for it.
    menu.addItem (itemAssignedCc, "Assigned CC: " + cc, false, false);
    return menu;
}

void KsMidiLearnHandler::handleMidiLearnMenuResult (const juce::MouseEvent& e, const juce::String& id,
                                                    std::function<void (int)> onChosen)
{
    // The target component places the menu next to the clicked control.
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth (78)
                       .withStandardItemHeight (35)
                       .withMaximumNumColumns (4)
                       .withTargetComponent (e.eventComponent);

    // The menu is built fresh on each call, so the CC label shows the current map. The callback
    // receives the item number, or 0 when the menu is dismissed.
    addMidiLearnMenuItems (id).showMenuAsync (options, std::move (onChosen));
}

void KsMidiLearnHandler::applyMidiLearnChoice (const juce::String& id, int choice)
{
    // Learning records which ID the next controller should bind to and restarts the window, so a
    // second learn choice gives a full 5000 ms again.
    if (choice == itemLearn)
    {
        learnId = id;
        learning = true;
        learnTimer.startTimer (learnWindowMs);
    }
    else if (choice == itemUnlearn)
    {
        // Unlearn clears only the first map entry for the ID but keeps the slot, so other entries
        // keep their controller numbers. With no entry the learn state is left alone, and choices
        // 0 and itemAssignedCc fall through both branches.
        const auto index = ccMap.indexOf (id);

        if (index >= 0)
        {
            ccMap.set (index, {});
            learning = false;
            learnTimer.stopTimer();
        }
    }
}

void KsMidiLearnHandler::timerCallback()
{
    // Stopping here makes the window one-shot; otherwise the timer would fire again every 5000 ms.
    learnTimer.stopTimer();
    learning = false;
}
