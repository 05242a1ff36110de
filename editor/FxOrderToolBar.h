#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/GuiPalette.h"
#include "editor/KsDraggableToolbar.h"
#include "lookandfeel/KsCLAF_ToolbarButton.h"

class Zentavo_SecOrderPanel;

// Hosts the process-order toolbar: one tile per processing unit, reordered by
// drag and drop. After a mouse release anywhere on the bar it commits the
// order shown ("TB:" followed by the unit numbers) to its owner.
class FxOrderToolBar : public juce::Component,
                       public juce::Timer,
                       public juce::Value::Listener,
                       public juce::AsyncUpdater
{
public:
    // Makes the six unit tiles, IDs 1 to 6.
    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        // A text-only tile; it shows the label, never its image.
        class CustomToolbarButton : public juce::ToolbarButton
        {
        public:
            CustomToolbarButton (int itemId, const juce::String& label, juce::LookAndFeel& look,
                                 juce::Colour background);

            bool getToolbarItemSizes (int toolbarDepth, bool isToolbarVertical, int& preferredSize,
                                      int& minSize, int& maxSize) override;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarButton)
        };

        DemoToolbarItemFactory();
        ~DemoToolbarItemFactory() override;

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;

        // The tile label of a unit, empty for an unknown ID.
        static juce::String labelFor (int itemId);

    private:
        juce::SharedResourcePointer<KsCLAF_ToolbarButton> toolbarButtonLook;
        juce::SharedResourcePointer<GuiPalette> palette;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoToolbarItemFactory)
    };

    FxOrderToolBar (Zentavo_SecOrderPanel* owner, const juce::String& initialOrder);
    ~FxOrderToolBar() override;

    // Rebuilds the tiles from an order string; one without the "TB:" prefix
    // leaves them as they are.
    void setOrderString (const juce::String& order);

    // The order the tiles show, as an order string.
    juce::String getDisplayedOrder() const { return toolbar.toString(); }

    // Hands the displayed order to the owner (what the commit timer runs).
    void commitDisplayedOrder();

    const juce::String& getOrderString() const noexcept { return orderString; }
    KsDraggableToolbar& getToolbar() noexcept { return toolbar; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override {}

private:
    void restoreTiles (const juce::String& order);

    juce::SharedResourcePointer<GuiPalette> palette;
    DemoToolbarItemFactory factory;   // before the toolbar: its tiles use the factory's look
    KsDraggableToolbar toolbar;
    juce::String orderString;
    Zentavo_SecOrderPanel* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderToolBar)
};
