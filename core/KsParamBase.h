#pragma once

#include "core/KsValueTreeHandler.h"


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

    juce::Random modRandom, valueRandom;
    bool randomiseBusy = false;
    juce::Value randomising;

private:
    bool readsAsOne (const juce::Identifier& property) const;

    JUCE_DECLARE_NON_COPYABLE (KsParamBase)
};
