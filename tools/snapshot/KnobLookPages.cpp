// Pictures of the knob looks: the modulatable knob's main knob by name, value,
// size and state; the modulation slot by source and depth; the delay pages'
// small knob and the unused variant; the number box.

#include "Gallery.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_ModKnob.h"
#include "lookandfeel/KsModulatableKnob.h"
#include "lookandfeel/KsModulatableNumbBox.h"

#include <memory>

namespace
{
    // Every row, caption and column on the knob pages is painted on this one colour.
    const juce::Colour pageBackground (0xff202020);

    // Pictures sit 8 pixels apart, with the caption strip above the whole row.
    juce::Image row (std::vector<juce::Image> pictures, const juce::String& caption)
    {
        return withCaption (sideBySide (pictures, 8, pageBackground), caption, pageBackground);
    }

    // Stacks rows top to bottom with no gap between them, as wide as the widest row, so narrower
    // rows leave page colour on their right. With no rows the image is 1x1.
    juce::Image column (const std::vector<juce::Image>& rows)
    {
        int width = 0, height = 0;
        for (const auto& r : rows)
        {
            width = juce::jmax (width, r.getWidth());
            height += r.getHeight();
        }

        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (image);
        g.fillAll (pageBackground);

        int y = 0;
        for (const auto& r : rows)
        {
            g.drawImageAt (r, 0, y);
            y += r.getHeight();
        }
        return image;
    }

    // A fresh knob is built for each picture, so no setting carries over from one picture to the
    // next. The value is set without notification, so no listener runs while the page is built.
    juce::Image mainKnob (const juce::String& name, double value, int w, int h, bool enabled = true,
                          int layoutMode = KsModulatableKnob::verticalLayout)
    {
        KsModulatableKnob knob;
        knob.layoutMode = layoutMode;
        knob.fxKnob.setName (name);
        knob.fxKnob.setValue (value, juce::dontSendNotification);
        knob.setEnabled (enabled);
        knob.setBounds (0, 0, w, h);
        return snapshotOf (knob);
    }

    juce::Image renderMainKnobs()
    {
        std::vector<juce::Image> rows;

        {
            std::vector<juce::Image> pics;
            // Nine names, all at the middle value, so only the name changes from one picture to
            // the next.
            for (const auto* name : { "----", "Pan", "Offset", "Mix", "AmpVol", "Gain_bi", "Freq_bi", "Atk", "Sens" })
                pics.push_back (mainKnob (name, 0.5, 70, 90));
            rows.push_back (row (pics, "by name at 0.5: unbound, bipolar with marks, bipolar, renamed labels, plain"));
        }
        {
            std::vector<juce::Image> pics;
            // Pan is painted at five values and Rel at three, covering both ends of the range and
            // its middle.
            for (double v : { 0.0, 0.25, 0.5, 0.75, 1.0 })
                pics.push_back (mainKnob ("Pan", v, 70, 90));
            for (double v : { 0.0, 0.5, 1.0 })
                pics.push_back (mainKnob ("Rel", v, 70, 90));
            rows.push_back (row (pics, "by value 0 .. 1"));
        }
        {
            std::vector<juce::Image> pics;
            pics.push_back (mainKnob ("Pan", 0.3, 60, 80));
            pics.push_back (mainKnob ("Pan", 0.3, 80, 60));
            // The only horizontal picture; enabled is passed as true just to reach the layoutMode
            // argument. The last two pictures are the disabled ones.
            pics.push_back (mainKnob ("In", 0.7, 120, 70, true, KsModulatableKnob::horizontalLayout));
            pics.push_back (mainKnob ("Pan", 0.3, 40, 56));
            pics.push_back (mainKnob ("Offset", 0.8, 110, 140));
            pics.push_back (mainKnob ("Pan", 0.3, 70, 90, false));
            pics.push_back (mainKnob ("Gain_bi", 0.6, 70, 90, false));
            rows.push_back (row (pics, "sizes (60x80, 80x60, horizontal 120x70, 40x56, 110x140) and disabled"));
        }

        return column (rows);
    }

    //==========================================================================
    juce::Image slot (int source, double depth, bool altColours = false, bool enabled = true, int size = 44)
    {
        // A fresh slot for each picture. Depth runs from -1 to 1 and the source from 0 to 8 in
        // whole steps, covering the nine sources the page loops through.
        FxModKnob s;
        s.depthSlider.setRange (-1.0, 1.0);
        s.sourceSlider.setRange (0.0, 8.0, 1.0);
        s.setKnobColour (juce::Colour (0xff202020));
        if (altColours)
            s.setAltModColours();
        // The source is chosen through the same handler a menu result goes to, with results here
        // one above the source: source 0 is passed as 1, source 8 as 9.
        s.handleSourceMenuResult (source + 1);
        s.depthSlider.setValue (depth, juce::dontSendNotification);
        s.setEnabled (enabled);
        s.setBounds (0, 0, size, size);
        return snapshotOf (s);
    }

    juce::Image renderModSlots()
    {
        std::vector<juce::Image> rows;

        {
            std::vector<juce::Image> pics;
            // Sources 0 to 8 give the nine pictures the caption lists: none, units 1 to 4, macros
            // 1 to 4.
            for (int source = 0; source <= 8; ++source)
                pics.push_back (slot (source, 0.6));
            rows.push_back (row (pics, "sources none, units 1-4, macros 1-4 at depth 0.6"));
        }
        {
            std::vector<juce::Image> pics;
            // Only the four unit sources are shown with the alternate colours.
            for (int source = 1; source <= 4; ++source)
                pics.push_back (slot (source, 0.6, true));
            rows.push_back (row (pics, "in/out strip colours"));
        }
        {
            std::vector<juce::Image> pics;
            // The depths cover both ends, zero, and ±0.05 close on either side of zero, all with
            // source 2.
            for (double d : { -1.0, -0.5, -0.05, 0.0, 0.05, 0.5, 1.0 })
                pics.push_back (slot (2, d));
            // The last three: source 2 disabled at depth 0.6, then two at size 24, the second with
            // source 0 and depth 0.
            pics.push_back (slot (2, 0.6, false, false));
            pics.push_back (slot (2, 0.6, false, true, 24));
            pics.push_back (slot (0, 0.0, false, true, 24));
            rows.push_back (row (pics, "depth -1 .. 1, disabled, small"));
        }

        return column (rows);
    }

    //==========================================================================
    template <typename Look>
    juce::Image familyKnob (double value, const juce::String& label, bool enabled)
    {
        juce::SharedResourcePointer<Look> look;
        juce::SharedResourcePointer<GuiPalette> palette;
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setLookAndFeel (&look.get());
        // Start and end angles in radians, the end past a full turn; false lets the slider's angle
        // wrap rather than stop at the ends.
        s.setRotaryParameters (3.2986722f, 9.267698f, false);
        s.setRange (0.0, 1.0);
        s.setValue (value, juce::dontSendNotification);
        // The label text goes in as the value suffix, where the look can read it.
        s.setTextValueSuffix (label);
        s.setEnabled (enabled);
        s.setColour (juce::Slider::backgroundColourId, palette->getColour (2));
        s.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
        s.setColour (juce::Slider::rotarySliderOutlineColourId, palette->getColour (19));
        s.setColour (juce::Slider::trackColourId, palette->getColour (33));
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
        s.setSize (50, 50);
        auto image = snapshotOf (s);
        s.setLookAndFeel (nullptr);
        return image;
    }

    juce::Image renderModKnobFamily()
    {
        std::vector<juce::Image> rows;
        {
            std::vector<juce::Image> pics;
            // Five values plus one disabled picture at 0.7, the same set for both looks so their
            // rows line up picture for picture.
            for (double v : { 0.0, 0.3, 0.5, 0.7, 1.0 })
                pics.push_back (familyKnob<KsCLAF_ModKnob> (v, "2", true));
            pics.push_back (familyKnob<KsCLAF_ModKnob> (0.7, "2", false));
            rows.push_back (row (pics, "KsCLAF_ModKnob (delay pages)"));
        }
        {
            std::vector<juce::Image> pics;
            for (double v : { 0.0, 0.3, 0.5, 0.7, 1.0 })
                pics.push_back (familyKnob<KsCLAF_ModKnob2> (v, "2", true));
            pics.push_back (familyKnob<KsCLAF_ModKnob2> (0.7, "2", false));
            rows.push_back (row (pics, "KsCLAF_ModKnob2 (never applied)"));
        }
        return column (rows);
    }

    //==========================================================================
    juce::Image numbBox (const juce::String& name, double value, int w, int h, int source = 0)
    {
        juce::SharedResourcePointer<GuiPalette> palette;
        KsModulatableNumbBox box (name);
        box.numbSlider.setRange (0.0, 1.0);
        box.numbSlider.setValue (value, juce::dontSendNotification);
        box.numbSlider.setColour (juce::Slider::textBoxTextColourId, palette->getColour (3));
        box.numbSlider.setColour (juce::Slider::textBoxOutlineColourId, palette->getColour (16));
        box.numbSlider.setColour (juce::Slider::trackColourId, palette->getColour (0));
        for (auto& s : box.modKnobs)
        {
            s.depthSlider.setRange (-1.0, 1.0);
            s.sourceSlider.setRange (0.0, 8.0, 1.0);
        }
        if (source > 0)
        {
            // As in slot(), the menu result is the source plus one.
            box.modKnobs[0].handleSourceMenuResult (source + 1);
            box.modKnobs[0].depthSlider.setValue (0.5, juce::dontSendNotification);
        }
        box.setBounds (0, 0, w, h);
        return snapshotOf (box);
    }

    juce::Image renderNumbBoxes()
    {
        std::vector<juce::Image> rows;
        {
            std::vector<juce::Image> pics;
            for (double v : { 0.0, 0.5, 1.0 })
                pics.push_back (numbBox ("Grain Len", v, 110, 60));
            // Two boxes have a bound first slot, sources 3 and 6, shown beside unbound ones of the
            // same size.
            pics.push_back (numbBox ("Pitch Rnd", 0.505, 110, 60, 3));
            pics.push_back (numbBox ("Diffuse", 0.35, 110, 60, 6));
            pics.push_back (numbBox ("Density", 0.8, 110, 60));
            rows.push_back (row (pics, "by name and value"));
        }
        {
            std::vector<juce::Image> pics;
            // The same box in four shapes, each with source 1 bound, to show how it fits tall,
            // wide and narrow bounds.
            pics.push_back (numbBox ("Grain Len", 0.4, 60, 90, 1));
            pics.push_back (numbBox ("Grain Len", 0.4, 80, 60, 1));
            pics.push_back (numbBox ("Grain Len", 0.4, 100, 40, 1));
            pics.push_back (numbBox ("Grain Len", 0.4, 50, 100, 1));
            rows.push_back (row (pics, "60x90, 80x60, 100x40, 50x100"));
        }
        return column (rows);
    }
}

// These four pages follow the base and widget pages, as getGalleryPages calls the adders in that
// order.
void addKnobLookPages (std::vector<GalleryPage>& pages)
{
    pages.push_back ({ "knobs_main.png", renderMainKnobs });
    pages.push_back ({ "knobs_modslots.png", renderModSlots });
    pages.push_back ({ "knobs_modknob_family.png", renderModKnobFamily });
    pages.push_back ({ "knobs_numbbox.png", renderNumbBoxes });
}
