// Pictures of the base look: the embedded typefaces under every name, the icon
// set, alert windows, the popup menu, the value bubble, a call-out box and the
// lasso.

#include "Gallery.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_Base.h"
#include "lookandfeel/KsIconPaths.h"

namespace
{
    // Gives the display name of each embedded typeface. A value outside the listed cases gets an
    // empty string.
    juce::String fileDescription (KsCLAF_Base::EmbeddedFont f)
    {
        switch (f)
        {
            case KsCLAF_Base::EmbeddedFont::asapRegular:   return "Asap Regular";
            case KsCLAF_Base::EmbeddedFont::asapMedium:    return "Asap Medium";
            case KsCLAF_Base::EmbeddedFont::asapSemiBold:  return "Asap SemiBold";
            case KsCLAF_Base::EmbeddedFont::asapBold:      return "Asap Bold";
            case KsCLAF_Base::EmbeddedFont::mogra:         return "Mogra Regular";
            case KsCLAF_Base::EmbeddedFont::chelseaMarket: return "Chelsea Market Regular";
        }
        return {};
    }

    // Draws one header row, then one row per requested typeface name. Each row shows which
    // embedded file that name resolves to and the sample line set in that name. Ten names make the
    // image 54 × 11 = 594 pixels tall.
    juce::Image renderFonts()
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        const juce::StringArray names { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black",
                                        "Logo", "Numb", "Helvetica" };
        const juce::String sample ("Zentavo Delay 1/16T  -12.5 dB  0123456789");
        constexpr int rowHeight = 54, width = 1000, labelWidth = 300;

        juce::Image image (juce::Image::ARGB, width, rowHeight * (names.size() + 1), true);
        juce::Graphics g (image);
        g.fillAll (palette->getColour (5));

        g.setColour (palette->getColour (0));
        g.setFont (juce::Font ("Logo", 34.0f, juce::Font::plain));
        g.drawText ("Zentavo", 16, 0, 300, rowHeight, juce::Justification::centredLeft);
        g.setColour (palette->getColour (3));
        g.setFont (juce::Font ("SemiBold", 18.0f, juce::Font::plain));
        g.drawText ("typeface name  ->  embedded file", labelWidth, 0, width - labelWidth, rowHeight,
                    juce::Justification::centredLeft);

        for (int i = 0; i < names.size(); ++i)
        {
            const auto y = rowHeight * (i + 1);
            // Even rows get a shaded band, so every other row stands out.
            if (i % 2 == 0)
            {
                g.setColour (palette->getColour (21));
                g.fillRect (0, y, width, rowHeight);
            }

            g.setColour (palette->getColour (6));
            g.setFont (juce::Font ("Regular", 16.0f, juce::Font::plain));
            // The label shows the name as requested and the embedded font that getEmbeddedFontFor
            // picks for it.
            g.drawText ("\"" + names[i] + "\"  ->  " + fileDescription (KsCLAF_Base::getEmbeddedFontFor (names[i])),
                        16, y, labelWidth - 24, rowHeight, juce::Justification::centredLeft);

            g.setColour (palette->getColour (3));
            g.setFont (juce::Font (names[i], 28.0f, juce::Font::plain));
            g.drawText (sample, labelWidth, y, width - labelWidth - 8, rowHeight, juce::Justification::centredLeft);
        }

        return image;
    }

    // Lays out every icon in a six-column grid of 150-pixel cells. Each cell is a rounded tile
    // with an outlined 86-pixel box, the icon and its name. The icons are then repeated at small
    // size in a strip below.
    juce::Image renderIcons()
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        const auto& icons = KsIconPaths::getAllIcons();
        constexpr int columns = 6, cell = 150, iconBox = 86;
        // Rows round up: 13 icons need (13 + 5) / 6 = 3 rows, which gives a 900 × 498 image
        // including the 48-pixel strip.
        const int rows = ((int) icons.size() + columns - 1) / columns;
        constexpr int stripHeight = 48, small = 22;

        juce::Image image (juce::Image::ARGB, columns * cell, rows * cell + stripHeight, true);
        juce::Graphics g (image);
        g.fillAll (palette->getColour (5));

        for (int i = 0; i < (int) icons.size(); ++i)
        {
            const juce::Rectangle<int> c ((i % columns) * cell, (i / columns) * cell, cell, cell);
            const auto tile = c.reduced (6);
            g.setColour (palette->getColour (12));
            g.fillRoundedRectangle (tile.toFloat(), 6.0f);

            // The box is centred horizontally on the tile, with its top 12 pixels below the tile's
            // top edge.
            const auto box = juce::Rectangle<float> ((float) iconBox, (float) iconBox)
                                 .withCentre ({ (float) tile.getCentreX(), (float) tile.getY() + 12.0f + iconBox / 2.0f });
            g.setColour (palette->getColour (11));
            g.drawRect (box, 1.0f);

            g.setColour (palette->getColour (3));
            KsIconPaths::drawIcon (g, icons[(size_t) i], box);

            g.setFont (juce::Font ("Medium", 15.0f, juce::Font::plain));
            // The name fills the bottom 30 pixels of the tile.
            g.drawText (KsIconPaths::getName (icons[(size_t) i]), tile.withTop (tile.getBottom() - 30),
                        juce::Justification::centred);
        }

        // The same icons at button size.
        const auto stripTop = rows * cell;
        g.setColour (palette->getColour (9));
        g.fillRect (0, stripTop, image.getWidth(), stripHeight);
        // Each small icon gets an equal slice of the width and sits at the slice's centre. With 13
        // icons on 900 pixels, each slice is about 69.2 pixels, and the first centre is at about
        // 34.6.
        const auto step = (float) image.getWidth() / (float) icons.size();
        for (int i = 0; i < (int) icons.size(); ++i)
        {
            // Icons alternate between two palette colours: even indices take colour 3 and odd ones
            // colour 0.
            g.setColour (palette->getColour (i % 2 == 0 ? 3 : 0));
            KsIconPaths::drawIcon (g, icons[(size_t) i],
                                   juce::Rectangle<float> ((float) small, (float) small)
                                       .withCentre ({ step * ((float) i + 0.5f), (float) stripTop + stripHeight / 2.0f }));
        }

        return image;
    }

    // An alert window always opens a desktop window, so the picture lays out
    // title, message and buttons the way the framework's alert window does and
    // paints them with the look's alert methods.
    juce::Image renderAlert (KsCLAF_Base& look, juce::MessageBoxIconType icon, const juce::String& title,
                             const juce::String& message, const juce::StringArray& buttonTexts)
    {
        constexpr int edgeGap = 10, titleH = 24, iconWidth = 80, spacer = 16;

        juce::AttributedString text;
        text.append (title, look.getAlertWindowTitleFont());
        // Title and message share one attributed string, separated by a blank line, each in the
        // look's own alert font.
        text.append ("\n\n" + message, look.getAlertWindowMessageFont());
        text.setColour (look.findColour (juce::AlertWindow::textColourId));
        // Without an icon, the text is centred at the top; otherwise it starts at the top left.
        text.setJustification (icon == juce::MessageBoxIconType::NoIcon ? juce::Justification::centredTop
                                                                         : juce::Justification::topLeft);
        juce::TextLayout layout;
        // Lines are balanced for a maximum width of 320 pixels, and the layout's measured width
        // and height then drive the window size.
        layout.createLayoutWithBalancedLineLengths (text, 320.0f);

        const auto iconSpace = icon == juce::MessageBoxIconType::NoIcon ? 0 : iconWidth;
        const auto buttonHeight = look.getAlertWindowButtonHeight();

        juce::OwnedArray<juce::TextButton> buttons;
        // Starting at minus one spacer leaves spacers only between buttons. Two 70-pixel buttons
        // give -16 + 86 + 86 = 156, which is 70 + 16 + 70.
        int buttonsWidth = -spacer;
        for (const auto& t : buttonTexts)
        {
            auto* b = buttons.add (new juce::TextButton (t));
            // Both button colours are fully transparent, so only what the look paints for the
            // button appears.
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
            b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
            // Each button is at least 70 pixels wide, or its text width in the alert font plus 30
            // if that is larger.
            b->setSize (juce::jmax (70, look.getAlertWindowFont().getStringWidth (t) + 30), buttonHeight);
            buttonsWidth += b->getWidth() + spacer;
        }

        // The width is the largest of three values: 350, the text plus the icon column and four
        // gaps, and the button row plus 40.
        const auto w = juce::jmax (350, (int) layout.getWidth() + iconSpace + edgeGap * 4, buttonsWidth + 40);
        // The height stacks a 16-pixel margin, the title height, the text, 20 pixels and one
        // button row.
        const auto h = 16 + titleH + (int) layout.getHeight() + 20 + buttonHeight;
        const juce::Rectangle<int> textArea (edgeGap, edgeGap, w - edgeGap * 2, h - edgeGap);

        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        // The flag passed here is true only for three or more buttons.
        KsCLAF_Base::paintAlertBox (g, w, h, icon, buttons.size() > 2, look.findColour (juce::AlertWindow::textColourId),
                                    textArea, layout);

        // The button row is centred horizontally, and each button's bottom edge sits at 95 percent
        // of the height.
        auto x = (w - buttonsWidth) / 2;
        for (auto* b : buttons)
        {
            // Each button paints at its own origin, and the saved state restores the origin before
            // the next button.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, (int) ((float) h * 0.95f) - b->getHeight());
            b->paintEntireComponent (g, false);
            x += b->getWidth() + spacer;
        }

        return image;
    }

    juce::Image renderAlerts()
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        // The reference cast throws std::bad_cast if the default look is not a KsCLAF_Base.
        auto& look = dynamic_cast<KsCLAF_Base&> (juce::LookAndFeel::getDefaultLookAndFeel());
        const auto bg = palette->getColour (5);

        // Four alerts cover the icon types, one, two and three buttons, and a wrapped message.
        // They are placed side by side with 16-pixel gaps.
        return sideBySide ({ withCaption (renderAlert (look, juce::MessageBoxIconType::InfoIcon, "Zentavo",
                                                       "Presets folder not found!", { "OK" }),
                                          "information", bg),
                             withCaption (renderAlert (look, juce::MessageBoxIconType::WarningIcon, "Load preset",
                                                       "The preset file could not be read.", { "Retry", "Cancel" }),
                                          "warning", bg),
                             withCaption (renderAlert (look, juce::MessageBoxIconType::QuestionIcon, "Save preset",
                                                       "Overwrite existing file? The preset with this name will be "
                                                       "replaced by the current settings.",
                                                       { "Yes", "No", "Cancel" }),
                                          "question, three buttons", bg),
                             withCaption (renderAlert (look, juce::MessageBoxIconType::NoIcon, "About",
                                                       "Text starts at the left edge of the text area.", { "OK" }),
                                          "no icon", bg) },
                           16, bg);
    }

    juce::Image renderPopupMenu()
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        auto& look = juce::LookAndFeel::getDefaultLookAndFeel();

        struct Item
        {
            const char* text;
            bool separator, highlighted, ticked, subMenu;
        };
        const Item items[] = {
            { "Copy Preset to Clipboard", false, false, false, false },
            { "Paste From Clipboard", false, true, false, false },
            { "", true, false, false, false },
            { "Initialize", false, false, false, false },
            { "Window Size", false, false, false, true },
            { "Resize from right corner", false, false, true, false },
        };

        constexpr int width = 320;
        std::vector<int> heights;
        // The 8 extra pixels give a 4-pixel margin above and below the items, matching the start
        // at y = 4.
        int total = 8;
        for (const auto& item : items)
        {
            int w = 0, h = 0;
            // Item heights come from the look for a standard height of 30. The returned widths are
            // ignored in favour of the fixed 320.
            look.getIdealPopupMenuItemSize (item.text, item.separator, 30, w, h);
            heights.push_back (h);
            total += h;
        }

        juce::Image menu (juce::Image::ARGB, width, total, true);
        {
            juce::Graphics g (menu);
            look.drawPopupMenuBackground (g, width, total);

            int y = 4;
            for (size_t i = 0; i < std::size (items); ++i)
            {
                const auto& item = items[i];
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (0, y);
                // Every item is drawn as active, with no shortcut text, icon or text colour.
                look.drawPopupMenuItem (g, { 0, 0, width, heights[i] }, item.separator, true, item.highlighted,
                                        item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
                y += heights[i];
            }
        }

        return sideBySide ({ withCaption (menu, "popup menu", palette->getColour (5)) }, 16, palette->getColour (5));
    }

    juce::Image renderBubblesAndCallOut()
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        auto& look = dynamic_cast<KsCLAF_Base&> (juce::LookAndFeel::getDefaultLookAndFeel());
        std::vector<juce::Image> pictures;

        // The slider value bubble, in the slider popup font of a 40-pixel knob.
        {
            struct Bubble : juce::BubbleComponent
            {
                // The content size is fixed and its painting is left empty, because the value text
                // is drawn onto the image directly.
                void getContentSize (int& w, int& h) override { w = 70; h = 24; }
                void paintContent (juce::Graphics&, int, int) override {}
            } bubble;
            bubble.setSize (180, 110);

            juce::Slider slider;
            slider.setSize (40, 40);

            juce::Image image (juce::Image::ARGB, 180, 110, true);
            juce::Graphics g (image);
            g.fillAll (palette->getColour (19));
            const juce::Rectangle<float> body (40.0f, 20.0f, 100.0f, 40.0f);
            // The bubble's tip points at (90, 90), below the body, which spans 40 to 140 across
            // and 20 to 60 down.
            look.drawBubble (g, bubble, { 90.0f, 90.0f }, body);
            g.setColour (juce::Colours::white);
            // The text uses the font the look gives a 40 × 40 slider for its popup.
            g.setFont (look.getSliderPopupFont (slider));
            g.drawText ("-6.0 dB", body, juce::Justification::centred);
            pictures.push_back (withCaption (image, "value bubble", palette->getColour (5)));
        }

        // A call-out box around a question, as the save button shows it.
        {
            struct Question : juce::Component
            {
                void paint (juce::Graphics& g) override
                {
                    g.setColour (juce::Colours::white);
                    g.setFont (juce::Font ("SemiBold", 18.0f, juce::Font::plain));
                    g.drawText ("Overwrite existing file?", getLocalBounds(), juce::Justification::centred);
                }
            };

            juce::Component parent;
            Question content;
            parent.setSize (320, 150);
            content.setSize (240, 60);

            juce::Image image;
            {
                // Given a parent, the box is added as the parent's child rather than as a desktop
                // window, so painting the parent paints the box. The box is destroyed at the end
                // of this block.
                juce::CallOutBox box (content, { 150, 10, 20, 16 }, &parent);
                juce::Image picture (juce::Image::ARGB, 320, 150, true);
                juce::Graphics g (picture);
                g.fillAll (palette->getColour (5));
                parent.paintEntireComponent (g, true);
                // Images share their pixel data by reference count, so this copy keeps the picture
                // after the block ends.
                image = picture;
            }
            pictures.push_back (withCaption (image, "call-out box", palette->getColour (5)));
        }

        // A lasso over a panel.
        {
            juce::Component lasso;
            lasso.setSize (120, 70);
            lasso.setColour (0x1000441, palette->getColour (47));

            juce::Image image (juce::Image::ARGB, 180, 110, true);
            juce::Graphics g (image);
            g.fillAll (palette->getColour (12));
            // The 120 × 70 lasso is offset by (30, 20), which leaves equal margins in the 180 ×
            // 110 image.
            g.setOrigin (30, 20);
            g.reduceClipRegion (lasso.getLocalBounds());   // as the lasso's own paint is clipped
            look.drawLasso (g, lasso);
            pictures.push_back (withCaption (image, "lasso", palette->getColour (5)));
        }

        return sideBySide (pictures, 16, palette->getColour (5));
    }
}

// Registers the five base-look pictures under their PNG file names. The render functions are
// stored here, not called.
void addBaseLookPages (std::vector<GalleryPage>& pages)
{
    pages.push_back ({ "base_fonts.png", renderFonts });
    pages.push_back ({ "base_icons.png", renderIcons });
    pages.push_back ({ "base_alerts.png", renderAlerts });
    pages.push_back ({ "base_popupmenu.png", renderPopupMenu });
    pages.push_back ({ "base_bubbles.png", renderBubblesAndCallOut });
}
