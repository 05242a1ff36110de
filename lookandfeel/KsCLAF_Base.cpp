/*
 * Implements the shared base look. Typeface names map through a table to one of six embedded font
 * files, and every typeface is built from those bytes. Alert windows get transparent text-only
 * buttons with letter shortcuts and a gradient box with a cut-out icon, while popup menus fade in
 * and bubbles, call-out boxes and the lasso get their own drawing. The overridden alert methods
 * are thin wrappers: they read values from the alert window and hand them to the static helpers
 * addAlertButtons, paintAlertBox, getAlertIconSize and getAlertIconArea, which do the work without
 * needing a window.
 */
#include "lookandfeel/KsCLAF_Base.h"

#include "ZentavoResources.h"

namespace
{
    // One row of the typeface lookup: a name compared exactly against Font::getTypefaceName, and
    // the embedded file it selects.
    struct FontName
    {
        const char* name;
        KsCLAF_Base::EmbeddedFont font;
    };

    // Tried in order; the first exact match wins.
    constexpr FontName fontTable[] = {
        { "Thin", KsCLAF_Base::EmbeddedFont::asapRegular },
        { "Light", KsCLAF_Base::EmbeddedFont::asapRegular },
        { "Regular", KsCLAF_Base::EmbeddedFont::asapRegular },
        { "Medium", KsCLAF_Base::EmbeddedFont::asapMedium },
        { "SemiBold", KsCLAF_Base::EmbeddedFont::asapSemiBold },
        { "Bold", KsCLAF_Base::EmbeddedFont::asapBold },
        { "Black", KsCLAF_Base::EmbeddedFont::asapBold },
        { "Logo", KsCLAF_Base::EmbeddedFont::mogra },
        { "Numb", KsCLAF_Base::EmbeddedFont::chelseaMarket },
    };

    // LassoComponent is a template; its colour ID is the same for every item type.
    constexpr int lassoOutlineColourId = 0x1000441;

    // The key shortcut of an alert button: the lower-case first character of its text.
    juce::KeyPress letterShortcut (const juce::String& text)
    {
        // Only the first character counts, so "Save" and "Skip" both give 's'; the key has no
        // modifiers, so the bare letter presses the button.
        return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (text[0]), 0, 0);
    }
}

KsCLAF_Base::KsCLAF_Base() = default;
KsCLAF_Base::~KsCLAF_Base() = default;

// Linear scan of the nine-row table: "SemiBold" matches the fifth row and gives asapSemiBold,
// while "semibold" or any unlisted name matches nothing and falls through to Asap Regular.
KsCLAF_Base::EmbeddedFont KsCLAF_Base::getEmbeddedFontFor (const juce::String& typefaceName) noexcept
{
    for (const auto& entry : fontTable)
        if (typefaceName == entry.name)
            return entry.font;

    return EmbeddedFont::asapRegular;
}

KsCLAF_Base::FontData KsCLAF_Base::getEmbeddedFontData (EmbeddedFont font) noexcept
{
    using namespace ZentavoResources;

    switch (font)
    {
        case EmbeddedFont::asapMedium:    return { Asap_500Medium_ttf, (size_t) Asap_500Medium_ttfSize };
        case EmbeddedFont::asapSemiBold:  return { Asap_600SemiBold_ttf, (size_t) Asap_600SemiBold_ttfSize };
        case EmbeddedFont::asapBold:      return { Asap_700Bold_ttf, (size_t) Asap_700Bold_ttfSize };
        case EmbeddedFont::mogra:         return { Mogra_400Regular_ttf, (size_t) Mogra_400Regular_ttfSize };
        case EmbeddedFont::chelseaMarket: return { ChelseaMarket_400Regular_ttf, (size_t) ChelseaMarket_400Regular_ttfSize };
        // asapRegular breaks out of the switch so that it shares the final return with any value
        // outside the enum.
        case EmbeddedFont::asapRegular:   break;
    }

    return { Asap_400Regular_ttf, (size_t) Asap_400Regular_ttfSize };
}

juce::Typeface::Ptr KsCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Each call turns the font's typeface name into embedded bytes, so Font ("Medium", ...) loads
    // Asap 500 Medium whatever its style flags say.
    const auto file = getEmbeddedFontData (getEmbeddedFontFor (font.getTypefaceName()));
    return juce::Typeface::createSystemTypefaceFor (file.data, file.size);
}

//==============================================================================
float KsCLAF_Base::getBubbleArrowBaseWidth (juce::Rectangle<float> body) noexcept
{
    // A fifth of the body's smaller side, capped at 15: a 100 by 40 body gives min (20, 8, 15) =
    // 8.
    return juce::jmin (body.getWidth() * 0.2f, body.getHeight() * 0.2f, 15.0f);
}

void KsCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    // The path area must cover both body and tip so that the arrow can reach the tip; a body with
    // zero width or height leaves only the 1-by-1 cell at the tip.
    const auto area = (body.getWidth() > 0.0f && body.getHeight() > 0.0f) ? body.getUnion (tipArea)
                                                                            : tipArea;

    juce::Path p;
    // The body is shrunk by half a pixel so that the 1-pixel stroke below stays inside it; corners
    // have radius 2.
    p.addBubble (body.reduced (0.5f), area, tip, 2.0f, getBubbleArrowBaseWidth (body));

    g.setColour (juce::Colour (0x70303030));
    g.fillPath (p);

    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

//==============================================================================
juce::AlertWindow* KsCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // The buttons draw only their text on the alert's own background.
    aw->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    aw->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    // The lambda adapts AlertWindow::addButton to the adder signature, so the same button rules
    // run here and in window-free checks.
    addAlertButtons ([aw] (const juce::String& text, int result, const juce::KeyPress& key1, const juce::KeyPress& key2)
                     { aw->addButton (text, result, key1, key2); },
                     button1, button2, button3, numButtons);

    return aw;
}

void KsCLAF_Base::addAlertButtons (const AlertButtonAdder& addButton, const juce::String& button1,
                                   const juce::String& button2, const juce::String& button3, int numButtons)
{
    if (numButtons == 1)
    {
        // A single button returns 0 and answers both Escape and Return.
        addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
        return;
    }

    // Any other count, such as 0 or 4, adds no buttons at all.
    if (numButtons != 2 && numButtons != 3)
        return;

    const auto shortcut1 = letterShortcut (button1);
    auto shortcut2 = letterShortcut (button2);

    // KeyPress equality ignores case below 256, so "Yes" and "yes" clash.
    if (shortcut1 == shortcut2)
        shortcut2 = juce::KeyPress();

    // Two buttons: the first returns 1 on Return, the second 0 on Escape, and each also answers
    // its letter, so "OK" and "Cancel" get 'o' and 'c'.
    if (numButtons == 2)
    {
        addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else
    {
        // Three buttons return 1, 2 and 0; only the first two get letters, Escape goes to the
        // third, and no button answers Return.
        addButton (button1, 1, shortcut1, {});
        addButton (button2, 2, shortcut2, {});
        addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey), {});
    }
}

int KsCLAF_Base::getAlertIconSize (int windowHeight, int textAreaHeight, bool crowded) noexcept
{
    // The side is the smaller of window height + 20 and margin + 50 (130): a 200-high window gives
    // 130, and when crowded with a 60-high text area it gives min (130, 110) = 110.
    auto iconSize = juce::jmin (windowHeight + 20, alertIconTextMargin + 50);

    if (crowded)
        iconSize = juce::jmin (iconSize, textAreaHeight + 50);

    return iconSize;
}

juce::Rectangle<int> KsCLAF_Base::getAlertIconArea (int iconSize) noexcept
{
    // Both offsets are a tenth of the side, truncated toward zero: a side of 130 starts at (-13,
    // -13), so part of the icon falls outside the window.
    return { iconSize / -10, iconSize / -10, iconSize, iconSize };
}

void KsCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // Takes the window's size, icon type and textColourId, and marks the alert crowded when it has
    // extra components or more than two buttons.
    paintAlertBox (g, alert.getWidth(), alert.getHeight(), alert.getAlertType(),
                   alert.containsAnyExtraComponents() || alert.getNumButtons() > 2,
                   alert.findColour (juce::AlertWindow::textColourId), textArea, textLayout);
}

void KsCLAF_Base::paintAlertBox (juce::Graphics& g, int width, int height, juce::MessageBoxIconType iconType,
                                 bool crowded, juce::Colour textColour, const juce::Rectangle<int>& textArea,
                                 juce::TextLayout& textLayout)
{
    // Horizontal gradient at mid-height from the left edge to 1.2 times the width, so the end
    // colour lies past the right edge; a width of 400 puts it at x = 480.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4443), 0.0f, (float) height / 2.0f,
                                             juce::Colour (0xff315554), (float) (int) ((float) width * 1.2f),
                                             (float) height / 2.0f, false));
    g.fillRect (0, 0, width, height);

    const auto iconRect = getAlertIconArea (getAlertIconSize (height, textArea.getHeight(), crowded));
    // Without an icon the margin stays 0 and the text uses the whole text area.
    auto margin = 0;

    if (iconType != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (iconType == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            colour = warningIconColour;
            // Apex at the top centre of the icon square, base along its bottom edge; the corners
            // are then rounded with radius 5.
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() / 2.0f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            // Every type other than NoIcon and WarningIcon lands here: InfoIcon draws 'i', and any
            // other type draws '?' in the question colour.
            const auto isInfo = iconType == juce::MessageBoxIconType::InfoIcon;
            character = isInfo ? 'i' : '?';
            colour = isInfo ? infoIconColour : questionIconColour;
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        // The character is fitted into the icon square at 90% of its height and appended to the
        // same path as the shape.
        glyphs.addFittedText (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                                          (float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              juce::Justification::centred, 0, 0.0f);
        glyphs.createPath (icon);

        // Even-odd filling cuts the character out of the shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        // The 80-pixel margin moves the text to the right of the icon.
        margin = alertIconTextMargin;
    }

    // The text is drawn at alpha 0xcc, with the margin taken off the left of the text area: a
    // 300-wide area with an icon leaves 220.
    g.setColour (textColour.withAlpha ((juce::uint8) 0xcc));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + margin, textArea.getY(),
                                              textArea.getWidth() - margin, textArea.getHeight()).toFloat());
}

int KsCLAF_Base::getAlertBoxWindowFlags()
{
    // Alert windows show on the taskbar and cast a drop shadow.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int KsCLAF_Base::getAlertWindowButtonHeight()
{
    // The three alert fonts below are scaled from this 28-pixel button height.
    return 28;
}

juce::Font KsCLAF_Base::makeAlertFont (float heightFactor)
{
    // "Medium" picks Asap Medium through getTypefaceForFont, which ignores the bold flag; the
    // point height is 28 times the factor, 16.24 for the title.
    return juce::Font ("Medium", 12.0f, juce::Font::bold)
        .withPointHeight ((float) getAlertWindowButtonHeight() * heightFactor);
}

juce::Font KsCLAF_Base::getAlertWindowTitleFont()   { return makeAlertFont (0.58f); }
juce::Font KsCLAF_Base::getAlertWindowMessageFont() { return makeAlertFont (0.57f); }
juce::Font KsCLAF_Base::getAlertWindowFont()        { return makeAlertFont (0.4f); }

//==============================================================================
void KsCLAF_Base::preparePopupMenuWindow (juce::Component& window)
{
    // A window that is already visible and fully opaque is left alone, so an open menu is not
    // faded again.
    if (window.isVisible() && window.getAlpha() >= 1.0f)
        return;

    // Starts transparent but visible, then animates the alpha to 1 over 50 ms at the window's
    // current bounds.
    window.setAlpha (0.0f);
    window.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&window, window.getBounds(), 1.0f, 50,
                                                                 false, 1.0, 1.0);
}

//==============================================================================
juce::Font KsCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // 35% of the slider's height, rounded to a whole number: a 40-pixel slider gives 14, drawn in
    // Asap SemiBold.
    return juce::Font ("SemiBold", (float) juce::roundToInt ((float) slider.getHeight() * 0.35f), juce::Font::bold);
}

int KsCLAF_Base::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

//==============================================================================
void KsCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline,
                                            juce::Image& cachedImage)
{
    // The shadow is drawn only while the image passed by reference is empty, so later paints reuse
    // it; jmax keeps a zero-size box from asking for a zero-size image.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colour (0xff000000), 8, { 0, 2 }).drawForPath (shadowGraphics, outline);
    }

    g.setOpacity (1.0f);
    // The cached shadow is drawn untransformed, then the outline path is filled and stroked with
    // the box's bubble colours.
    g.drawImageTransformed (cachedImage, juce::AffineTransform());

    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);

    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
void KsCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
{
    // Opaque fill over the whole lasso, then a 1-pixel frame in the lasso's outline colour.
    g.fillAll (juce::Colour (lassoFillColour));

    g.setColour (lassoComp.findColour (lassoOutlineColourId));
    g.drawRect (0, 0, lassoComp.getWidth(), lassoComp.getHeight(), 1);
}
