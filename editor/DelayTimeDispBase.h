#pragma once

#include "lookandfeel/KsCLAF_TimeDispLabel.h"
#include "lookandfeel/Zentavo_GuiBase.h"

// The small green display of a delay page: two or three captioned value
// fields on a rounded gradient. The captions and the field count come from the
// derived read-out, which computes the texts in its own handleAsyncUpdate and
// hands them over with setValueText. Pages ask for a refresh with
// triggerAsyncUpdate, so a burst of changes gives one refresh.
//
// Two fields split the display in halves; three split it in thirds, the last
// column taking the spare pixels.
class DelayTimeDispBase : public Zentavo_GuiBase
{
public:
    explicit DelayTimeDispBase (const juce::StringArray& captionTexts);
    ~DelayTimeDispBase() override;

    void setValueText (int index, const juce::String& text);
    juce::String getValueText (int index) const;

    int getNumFields() const noexcept { return captions.size(); }
    const juce::StringArray& getCaptions() const noexcept { return captions; }
    const juce::RectangleList<int>& getCaptionAreas() const noexcept { return captionAreas; }
    const juce::RectangleList<int>& getValueAreas() const noexcept { return valueAreas; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    static constexpr int maxFields = 3;

    // The text a field shows before its first refresh.
    static constexpr const char* placeholderText = "-----";

private:
    juce::SharedResourcePointer<KsCLAF_TimeDispLabel> timeDispLook;

protected:
    juce::RectangleList<int> captionAreas, valueAreas;
    juce::Label valueLabels[maxFields];
    const juce::StringArray captions;
    juce::ColourGradient gradient;

private:
    void layOutHalves (int W, int H);
    void layOutThirds (int W, int H);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayTimeDispBase)
};
