#pragma once

#include "core/FxUnitTypeTable.h"
#include "core/KsRandomSource.h"
#include "core/KsValueTreeHandler.h"

#include <array>
#include <optional>
#include <vector>

// The processor's parameter layer: creates the host parameters from the table,
// offers row-indexed access, initialise and the editor's option values. The
// processor overrides the hooks, the deferred-job timer and the listener.
class KsParamBase : public KsValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit KsParamBase (juce::AudioProcessor& processor);
    ~KsParamBase() override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override { return parameterState; }

    virtual void requestParameterRefresh() {}
    virtual void setProcessorValue (int) {}
    virtual void setDrawnCurveValue (int /*unit*/, int /*value*/) {}
    virtual void setStepLfoValues (int /*unit*/, int /*value*/, float /*x*/) {}

    void timerCallback (int) override {}

    void createParameters();

    void setParameterByIndex (int row, float plainValue);
    float getParameterByIndex (int row) const;
    juce::RangedAudioParameter* getParameterForRow (int row) const;

    void initialiseParameters();

    bool getMasterLock() const;
    bool getRandomiseOption (bool modulation) const;
    void setRandomiseOption (bool modulation, bool on);

    //==============================================================================
    // Randomiser. `group` is one of the editor's rows ("ALL", "DL", "AMP",
    // "EQ", "WS", "M1" to "M4", "MCR", "FX1", "FX2", "ORDR"); only DL, AMP and
    // EQ have rows to change. `reset` puts the group back to its defaults.
    void randomise (const juce::String& group, bool reset);
    void randomiseGroupValues (const juce::String& group, bool reset);
    void randomiseModulation (const juce::String& group, bool reset);

    static float randomParameterValue (KsRandomSource& rng, float current, float range, float min, float max);

    // Replaces the draw sources of the knob/switch values and of the
    // modulation slots; nullptr restores the layer's own generators.
    void setRandomSources (KsRandomSource* valueSource, KsRandomSource* modulationSource) noexcept;

    // The process-wide FX-unit type table this layer holds a use of.
    const FxUnitTypeTable* getFxUnitTypeTable() const noexcept;
    void releaseSharedFxUnitTypeTable();

    // The rows one randomise call set, in the order it set them. Emptied at the start of each call; the editor
    // swaps it with an empty array shortly after a large group ("ALL", "FX1",
    // "FX2") so its storage does not linger.
    std::vector<int> randomiseWorkList;

    juce::Random modRandom, valueRandom;
    bool randomiseBusy = false;
    juce::Value randomising;

    std::optional<juce::SharedResourcePointer<FxUnitTypeTable>> fxUnitTypeTable;

    // Randomiser groups as table rows. Each modulation list holds the source
    // rows (slot 1 and slot 2 of a knob in turn) followed by the depth rows.
    const std::array<int, 12> delayValueRows { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 };
    const std::array<int, 28> delayModulationRows { 4, 5, 10, 11, 15, 16, 24, 25, 29, 30, 34, 35, 39, 40,
                                                    6, 7, 12, 13, 17, 18, 26, 27, 31, 32, 36, 37, 41, 42 };
    const std::array<int, 2> ampValueRows { 43, 48 };
    const std::array<int, 8> ampModulationRows { 44, 45, 49, 50, 46, 47, 51, 52 };
    const std::array<int, 6> eqValueRows { 54, 55, 56, 57, 58, 59 };
    const std::array<int, 24> eqModulationRows { 60, 61, 68, 69, 76, 77, 64, 65, 72, 73, 80, 81,
                                                 62, 63, 70, 71, 78, 79, 66, 67, 74, 75, 82, 83 };

private:
    bool readsAsOne (const juce::Identifier& property) const;

    bool delayModeIsSimple() const;
    bool eqIsOn() const;
    float randomAmount (int rangeRow) const;
    void resetRows (const int* rows, size_t numRows);
    void setRandomisedRow (int row, float plainValue);
    void walkModulation (const int* rows, size_t numRows, size_t numSources, float amount);

    KsJuceRandomSource ownValueSource { valueRandom };
    KsJuceRandomSource ownModulationSource { modRandom };
    KsRandomSource* valueSource = &ownValueSource;
    KsRandomSource* modulationSource = &ownModulationSource;

    JUCE_DECLARE_NON_COPYABLE (KsParamBase)
};
