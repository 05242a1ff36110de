/*
 * Collects the gallery's pages in the order they are written and holds the painting helpers the
 * page files share. getGalleryPages only stores each page's function, so nothing is painted until
 * a caller runs it. snapshotOf turns a sized component into an image, withCaption puts a text
 * strip above a picture, and sideBySide lays pictures out in a row; the page files combine these
 * into one image per page.
 */
#include "Gallery.h"
#include "EditorPicture.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_Base.h"

std::vector<GalleryPage> getGalleryPages()
{
    std::vector<GalleryPage> pages;
    addBaseLookPages (pages);
    addWidgetLookPages (pages);
    addKnobLookPages (pages);
    // The editor picture comes last and is painted at scale 1 only when its function runs.
    pages.push_back ({ "editor_scale1.png", [] { return renderEditorPicture (1.0f); } });
    return pages;
}

void applyEditorColours (KsCLAF_Base& look, const GuiPalette& palette)
{
    look.setColour (juce::BubbleComponent::backgroundColourId, palette.getColour (46));
    look.setColour (juce::BubbleComponent::outlineColourId, palette.getColour (47));
    look.setColour (juce::AlertWindow::backgroundColourId, palette.getColour (46));
    look.setColour (juce::AlertWindow::textColourId, palette.getColour (47));
    look.setColour (juce::PopupMenu::backgroundColourId, palette.getColour (16));
    look.setColour (juce::PopupMenu::textColourId, palette.getColour (3));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette.getColour (3));
    look.setColour (juce::PopupMenu::highlightedTextColourId, palette.getColour (16));
    // Both fills are fully transparent, so text buttons painted through this look show whatever
    // lies behind them.
    look.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    look.setColour (juce::TextButton::textColourOffId, palette.getColour (47));
    look.setColour (juce::TextButton::textColourOnId, palette.getColour (47));
}

juce::Image snapshotOf (juce::Component& component)
{
    // Each side is at least 1, so a component never given a size still yields a 1x1 image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image withCaption (const juce::Image& picture, const juce::String& caption, juce::Colour background)
{
    constexpr int captionHeight = 26;
    // The strip is 26 pixels tall and the image at least 160 wide: a 40x30 picture gives a 160x56
    // image, with the picture at its left under the caption.
    juce::Image image (juce::Image::ARGB, juce::jmax (picture.getWidth(), 160), picture.getHeight() + captionHeight, true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.setColour (background.contrasting (0.8f));
    g.setFont (juce::Font ("Medium", 16.0f, juce::Font::plain));
    g.drawText (caption, 4, 0, image.getWidth() - 8, captionHeight, juce::Justification::centredLeft, true);
    g.drawImageAt (picture, 0, captionHeight);
    return image;
}

juce::Image sideBySide (const std::vector<juce::Image>& pictures, int gap, juce::Colour background)
{
    // A gap goes before, between and after the pictures: widths 50 and 70 with gap 8 give 8 + 58 +
    // 78 = 144. The height is the tallest picture plus a gap above and below.
    int width = gap, height = 0;
    for (const auto& p : pictures)
    {
        width += p.getWidth() + gap;
        height = juce::jmax (height, p.getHeight());
    }

    juce::Image image (juce::Image::ARGB, width, height + 2 * gap, true);
    juce::Graphics g (image);
    g.fillAll (background);

    int x = gap;
    for (const auto& p : pictures)
    {
        g.drawImageAt (p, x, gap);
        x += p.getWidth() + gap;
    }
    return image;
}
