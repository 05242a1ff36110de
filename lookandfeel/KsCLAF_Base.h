#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The base look and feel of every look in the editor. It serves every font
// from six typefaces compiled into the module and restyles alert windows, the
// popup-menu fade, the slider value bubble, call-out boxes, bubbles and the
// lasso.
//
// Like every look, it exists once per process: users hold it through
// juce::SharedResourcePointer<KsCLAF_Base>, whose spin-locked use count creates
// it for the first holder and deletes it with the last. The framework asks only
// the default look and feel for typefaces, so the fonts are served while this
// look is the default one (see KsDefaultLookHolder).
class KsCLAF_Base : public juce::LookAndFeel_V4
{
public:
    // The six embedded typeface files.
    enum class EmbeddedFont
    {
        asapRegular,
        asapMedium,
        asapSemiBold,
        asapBold,
        mogra,
        chelseaMarket
    };

    static constexpr int numEmbeddedFonts = 6;

    struct FontData
    {
        const void* data;
        size_t size;
    };

    KsCLAF_Base();
    ~KsCLAF_Base() override;

    // Which file serves a typeface name. The comparison is exact and
    // case-sensitive; any name not in the table (including the framework's
    // default sans-serif name) gets Asap Regular. Style flags play no part.
    static EmbeddedFont getEmbeddedFontFor (const juce::String& typefaceName) noexcept;
    static FontData getEmbeddedFontData (EmbeddedFont) noexcept;

    //==========================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void preparePopupMenuWindow (juce::Component& window) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& outline,
                                   juce::Image& cachedImage) override;

    void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;

    //==========================================================================
    // The parts of the alert methods that need no alert window. An alert window
    // always opens a desktop window, so these are what pictures and checks use.

    // Adds the buttons of an alert with 1 to 3 buttons through addButton
    // (text, result, shortcut, second shortcut); any other count adds none.
    using AlertButtonAdder = std::function<void (const juce::String& text, int result,
                                                 const juce::KeyPress&, const juce::KeyPress&)>;
    static void addAlertButtons (const AlertButtonAdder& addButton, const juce::String& button1,
                                 const juce::String& button2, const juce::String& button3, int numButtons);

    // Everything drawAlertBox paints, for a window of the given size. A crowded
    // alert has extra components or more than two buttons.
    static void paintAlertBox (juce::Graphics&, int width, int height, juce::MessageBoxIconType iconType,
                               bool crowded, juce::Colour textColour, const juce::Rectangle<int>& textArea,
                               juce::TextLayout&);

    //==========================================================================
    // Geometry of the draw methods above, apart so that it can be checked.

    // Side of the alert icon's square; a crowded alert (extra components or
    // more than two buttons) keeps the icon within the text height plus 50.
    static int getAlertIconSize (int windowHeight, int textAreaHeight, bool crowded) noexcept;

    // The icon square pokes out over the window's top-left corner.
    static juce::Rectangle<int> getAlertIconArea (int iconSize) noexcept;

    static float getBubbleArrowBaseWidth (juce::Rectangle<float> body) noexcept;

    static constexpr int alertIconTextMargin = 80;
    static constexpr juce::uint32 warningIconColour = 0x55ff5555;
    static constexpr juce::uint32 infoIconColour = 0x605555ff;
    static constexpr juce::uint32 questionIconColour = 0x40b69900;
    static constexpr juce::uint32 lassoFillColour = 0xff9acd32;

private:
    juce::Font makeAlertFont (float heightFactor);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KsCLAF_Base)
};
