#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** State of the MIDI-learn facility: the learnable control IDs, the controller
    map (index = controller number) and the 5 s learn window.

    The menu runs asynchronously (JUCE 7 has no modal loops in plug-ins), so
    the model is split in three testable steps: which ID a component offers
    (learnableIdFor), the menu for an ID (addMidiLearnMenuItems) and what a
    chosen item does (applyMidiLearnChoice).

    The learn window runs on a timer member rather than a timer base, so the
    processor's own numbered-job timer base stays unambiguous. */
class KsMidiLearnHandler
{
public:
    enum MenuItem
    {
        itemLearn = 1,
        itemUnlearn = 2,
        itemAssignedCc = 3
    };

    static constexpr int learnWindowMs = 5000;

    KsMidiLearnHandler();
    virtual ~KsMidiLearnHandler();

    /** Opens the learn menu for the control under the mouse (or its parent)
        when that control carries a learnable ID; does nothing otherwise. */
    virtual void showMidiLearnMenu (const juce::MouseEvent& e);

    /** The menu for one control ID. */
    juce::PopupMenu addMidiLearnMenuItems (const juce::String& id) const;

    /** Shows the menu for `id` against the component the event arose at and
        hands the chosen item number (0 when dismissed) to `onChosen`. */
    void handleMidiLearnMenuResult (const juce::MouseEvent& e, const juce::String& id,
                                    std::function<void (int)> onChosen);

    /** The ID the menu is offered for: the component's own ID when learnable,
        else its parent's when learnable, else an empty string. */
    juce::String learnableIdFor (const juce::Component* component) const;

    /** Carries out a menu choice for `id`. */
    void applyMidiLearnChoice (const juce::String& id, int choice);

    bool isLearnable (const juce::String& id) const   { return learnableIds.contains (id); }
    const juce::StringArray& getLearnableIds() const  { return learnableIds; }

    bool isLearning() const noexcept                  { return learning; }
    const juce::String& getLearnId() const noexcept   { return learnId; }
    const juce::StringArray& getCcMap() const noexcept { return ccMap; }

    /** Controller number assigned to `id`, or -1. */
    int getAssignedCc (const juce::String& id) const  { return ccMap.indexOf (id); }

    bool isLearnWindowRunning() const                 { return learnTimer.isTimerRunning(); }

    /** End of the learn window. */
    virtual void timerCallback();

protected:
    juce::String learnId;
    bool learning = false;
    juce::StringArray ccMap;
    juce::StringArray learnableIds;

private:
    void buildLearnableParameterList();

    struct LearnTimer : juce::Timer
    {
        explicit LearnTimer (KsMidiLearnHandler& h) : handler (h) {}
        void timerCallback() override { handler.timerCallback(); }
        KsMidiLearnHandler& handler;
    };

    LearnTimer learnTimer { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (KsMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (KsMidiLearnHandler)
};
