#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

#include "core/CurveTables.h"

// Hand-over point between the thread that changes a delay parameter and the
// audio thread: every value is an atomic stored by exchange and read by the
// delay engine once per block, or not at all while changeCount stands still. The position of an ID in the list decides how
// its value is stored.
class DelayParams
{
public:
    DelayParams();
    ~DelayParams();

    // Fills the ID list and zeroes the modulation slots.
    void init();

    // Stores v by the ID's position in the list; an unknown ID changes nothing.
    void setParameter (const juce::String& id, float v);

    // The same by the ID's position in the list (see indexOfId); out of range changes nothing.
    void setParameterAt (int index, float v);

    int indexOfId (const juce::String& id) const { return ids.indexOf (id); }

    // Recomputes the modulated flag of knob k.
    void updateModulatedFlag (int knob) noexcept;

    bool containsId (const juce::String& id) const { return ids.contains (id); }
    const juce::StringArray& getIdList() const noexcept { return ids; }

    //==============================================================================
    static constexpr int numIds = 132;
    static constexpr int numKnobs = 24;
    static constexpr int numSlots = 2 * numKnobs;

    // Modulatable knobs; knob k owns slot entries 2k and 2k + 1.
    enum Knob
    {
        knobTimeL, knobTimeR, knobOffset, knobFeedback, knobCrossFeedback, knobHighPass, knobLowPass,
        knobGrooveBeat, knobGrooveShuffle, knobGrooveAcc, knobDualBal, knobDualFeedback,
        knobGrainTune, knobGrainFine, knobGrainLength, knobGrainPitchRnd, knobGrainPanRnd,
        knobPmTimeA, knobPmTimeB, knobPmAdjust, knobPmVolA, knobPmVolB, knobPmPanA, knobPmPanB
    };

    static const char* const knobIds[numKnobs];

    // Which curve table converts the depths of a knob.
    static int curveTableForKnob (int knob) noexcept;

    //==============================================================================
    std::atomic<int>   delayMode { 0 };
    std::atomic<float> simplTimeL { 0.5f }, simplTimeR { 0.5f }, simplOffset { 0.5f }, simplFeedback { 0.5f };
    std::atomic<float> dualFeedback { 0.5f };
    std::atomic<float> simplFbInv { 0.0f };
    std::atomic<float> simplXfb { 0.0f }, simplHp { 0.0f };
    std::atomic<float> simplLp { 1.0f };
    std::atomic<int>   simplTimeRange { 0 };   // shared with dual_timerng
    std::atomic<float> grooveBeat { 0.5f }, grooveShuffle { 0.5f };
    std::atomic<float> grooveAcc { 0.0f };
    std::atomic<float> dualBal { 0.5f }, grainGrainLen { 0.5f };
    std::atomic<float> grainTune { 0.0f }, grainFine { 0.0f }, grainPitchRnd { 0.0f }, grainPanRnd { 0.0f };
    std::atomic<int>   pmTimeMul { 0 };
    std::atomic<int>   pmTimeA { 29 }, pmTimeB { 29 };
    std::atomic<float> pmAdjust { 1.0f }, pmVolA { 1.0f }, pmVolB { 1.0f };
    std::atomic<float> pmPanA { 0.5f }, pmPanB { 0.5f };
    std::atomic<bool>  pmHold { false }, pmRev { false };
    std::atomic<int>   pmMode { 0 };
    std::atomic<bool>  simplTimeLSync { false }, simplTimeRSync { false }, simplPingPong { false }, simplUnlink { false };

    std::atomic<int>   modSources[numSlots] {};
    std::atomic<float> modDepths[numSlots] {};
    std::atomic<bool>  modulated[numKnobs] {};

    // Raised by any thread to ask the delay engine to clear its lines; the
    // engine lowers it once it has done so.
    std::atomic<bool>  clearRequested { false };

    // Counts the values stored through init(), setParameter(), setParameterAt()
    // and updateModulatedFlag(), each counted after it is stored: a reader
    // that finds the count it saw before reading the values last time has no
    // new value to read. Values are stored through these functions only.
    std::atomic<unsigned int> changeCount { 0 };

private:
    enum class Store : unsigned char { floatValue, boolValue, intValue, pmModeValue, fbInvValue, source, depth };

    struct Action
    {
        Store store = Store::floatValue;
        std::atomic<float>* floatTarget = nullptr;
        std::atomic<bool>* boolTarget = nullptr;
        std::atomic<int>* intTarget = nullptr;
        int knob = 0, slot = 0;
    };

    void append (const juce::String& id, const Action& action);
    void add (const juce::String& id, std::atomic<float>& target);
    void add (const juce::String& id, std::atomic<bool>& target);
    void add (const juce::String& id, std::atomic<int>& target);
    void addSpecial (const juce::String& id, Store store);
    void addSlot (const juce::String& id, Store store, int knob, int slot);
    void addValueWithSlots (const juce::String& id, std::atomic<float>& target, int knob);
    void addValueWithSlots (const juce::String& id, std::atomic<int>& target, int knob);
    void addFourSlots (int knob);

    CurveTablesHandle curveTables;
    juce::StringArray ids;
    Action actions[numIds] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayParams)
};
