// Pictures of the widget looks: the delay area, the menu and bottom bars, the
// EQ labels, the order toolbar, the section buttons and the randomiser rows,
// each in its states, in the colours the editor gives them.

#include "Gallery.h"

#include "core/GuiPalette.h"
#include "lookandfeel/KsCLAF_DelayBufClearButton.h"
#include "lookandfeel/KsCLAF_DelayMixSlider.h"
#include "lookandfeel/KsCLAF_DelayModeButton.h"
#include "lookandfeel/KsCLAF_DelayModeSecLabel.h"
#include "lookandfeel/KsCLAF_EqLabel.h"
#include "lookandfeel/KsCLAF_FbInvButton.h"
#include "lookandfeel/KsCLAF_FlatButton.h"
#include "lookandfeel/KsCLAF_FlatPanKnob.h"
#include "lookandfeel/KsCLAF_HoriSlider.h"
#include "lookandfeel/KsCLAF_IconLabel.h"
#include "lookandfeel/KsCLAF_InfoSvgLabel.h"
#include "lookandfeel/KsCLAF_LimBypButton.h"
#include "lookandfeel/KsCLAF_LockButton.h"
#include "lookandfeel/KsCLAF_LogoLabel.h"
#include "lookandfeel/KsCLAF_NumbBoxSlider2.h"
#include "lookandfeel/KsCLAF_PanelLabel.h"
#include "lookandfeel/KsCLAF_PowerButton2.h"
#include "lookandfeel/KsCLAF_PresetButton.h"
#include "lookandfeel/KsCLAF_RCButton.h"
#include "lookandfeel/KsCLAF_RndUnitLabel.h"
#include "lookandfeel/KsCLAF_ScButton.h"
#include "lookandfeel/KsCLAF_SecLabel2.h"
#include "lookandfeel/KsCLAF_SvgButton.h"
#include "lookandfeel/KsCLAF_TabbedComp.h"
#include "lookandfeel/KsCLAF_TimeDispLabel.h"
#include "lookandfeel/KsCLAF_TimeRngButton.h"
#include "lookandfeel/KsCLAF_ToolbarButton.h"
#include "lookandfeel/KsCLAF_TooltipLabel.h"
#include "lookandfeel/KsCLAF_VerSlider.h"

namespace
{
    // Space between pictures in a row and between rows in a stack.
    constexpr int gap = 12;

    // In order, the values for the TextButton ids buttonColourId, buttonOnColourId,
    // textColourOffId and textColourOnId.
    struct ButtonColours
    {
        juce::Colour button, on, textOff, textOn;
    };

    // Helpers shared by the three widget pages: palette lookups and the ways a look becomes a
    // captioned picture. Each page makes its own Widgets, and SharedResourcePointer makes them all
    // refer to one palette instance while any pointer lives.
    struct Widgets
    {
        juce::SharedResourcePointer<GuiPalette> palette;

        juce::Colour entry (int i) const { return palette->getColour (i); }

        // Entry i with its colour bytes scaled by k, as the panels derive their shades.
        juce::Colour entry (int i, float k) const
        {
            // Only red, green and blue are scaled and alpha is kept; each result is truncated, so
            // a channel of 150 with k = 0.6666667 gives 100.
            const auto c = entry (i);
            return juce::Colour ((juce::uint8) ((float) c.getRed() * k), (juce::uint8) ((float) c.getGreen() * k),
                                 (juce::uint8) ((float) c.getBlue() * k), c.getAlpha());
        }

        // Every row, stack and caption on these pages is painted on palette entry 5.
        juce::Colour background() const { return entry (5); }

        juce::Image captioned (const juce::Image& picture, const juce::String& caption) const
        {
            return withCaption (picture, caption, background());
        }

        juce::Image row (const juce::String& title, const std::vector<juce::Image>& pictures) const
        {
            // One caption strip, the row's title, goes above all its pictures.
            return captioned (sideBySide (pictures, gap, background()), title);
        }

        juce::Image stack (const std::vector<juce::Image>& rows) const
        {
            // Rows are spaced by gap above, between and below: two rows 40 and 60 high give 12 +
            // 52 + 72 = 136.
            int width = 0, height = gap;
            for (const auto& r : rows)
            {
                width = juce::jmax (width, r.getWidth());
                height += r.getHeight() + gap;
            }

            juce::Image image (juce::Image::ARGB, juce::jmax (1, width), height, true);
            juce::Graphics g (image);
            g.fillAll (background());

            int y = gap;
            for (const auto& r : rows)
            {
                g.drawImageAt (r, 0, y);
                y += r.getHeight() + gap;
            }
            return image;
        }

        // A text button in one of its states, painted through a look.
        juce::Image button (juce::LookAndFeel& look, int w, int h, const juce::String& text, const ButtonColours& c,
                            bool toggled, juce::Button::ButtonState state, const juce::String& caption,
                            bool enabled = true, int connectedEdges = 0) const
        {
            // A fresh TextButton for each picture, so no state carries over. setState puts the
            // button straight into its hover or pressed state with no pointer needed;
            // connectedEdges takes the Button ConnectedOn flags a look can read to draw joined
            // segments.
            juce::TextButton b (text);
            b.setLookAndFeel (&look);
            b.setSize (w, h);
            b.setColour (juce::TextButton::buttonColourId, c.button);
            b.setColour (juce::TextButton::buttonOnColourId, c.on);
            b.setColour (juce::TextButton::textColourOffId, c.textOff);
            b.setColour (juce::TextButton::textColourOnId, c.textOn);
            // Set without notification, so no click or listener runs.
            b.setToggleState (toggled, juce::dontSendNotification);
            b.setEnabled (enabled);
            b.setConnectedEdges (connectedEdges);
            b.setState (state);
            auto picture = captioned (snapshotOf (b), caption);
            // The look is cleared only after the snapshot, so the button holds no look when it and
            // the shared look are released.
            b.setLookAndFeel (nullptr);
            return picture;
        }

        // The four states that matter for a toggle: off, off hovered, on, on hovered.
        std::vector<juce::Image> toggleStates (juce::LookAndFeel& look, int w, int h, const juce::String& text,
                                               const ButtonColours& c) const
        {
            // Four separate buttons, so one call gives four pictures in this order, each captioned
            // with its state.
            return { button (look, w, h, text, c, false, juce::Button::buttonNormal, "off"),
                     button (look, w, h, text, c, false, juce::Button::buttonOver, "off, hover"),
                     button (look, w, h, text, c, true, juce::Button::buttonNormal, "on"),
                     button (look, w, h, text, c, true, juce::Button::buttonOver, "on, hover") };
        }

        juce::Image label (juce::LookAndFeel& look, int w, int h, const juce::String& text, juce::Colour bg,
                           juce::Colour fg, const juce::String& caption,
                           juce::Justification just = juce::Justification::centred) const
        {
            // The label is painted into an image made here at w x h rather than through
            // snapshotOf, so the fill with bg can go underneath it.
            juce::Label l;
            l.setLookAndFeel (&look);
            l.setSize (w, h);
            l.setText (text, juce::dontSendNotification);
            l.setJustificationType (just);
            l.setColour (juce::Label::backgroundColourId, bg);
            l.setColour (juce::Label::textColourId, fg);

            // A look that paints no background shows the panel behind it.
            juce::Image picture (juce::Image::ARGB, w, h, true);
            {
                juce::Graphics g (picture);
                g.fillAll (bg);
                l.paintEntireComponent (g, true);
            }
            l.setLookAndFeel (nullptr);
            return captioned (picture, caption);
        }

        // A slider drawn through one of the looks' own paint functions, so the
        // hovered state can be shown without a pointer.
        juce::Image slider (int w, int h, const std::function<void (juce::Graphics&)>& paint,
                            const juce::String& caption) const
        {
            // Whatever paint draws lands on a transparent w x h image; the caption strip's
            // background then shows through any area left untouched.
            juce::Image picture (juce::Image::ARGB, w, h, true);
            {
                juce::Graphics g (picture);
                // The Graphics is scoped so it is released before the image is captioned.
                paint (g);
            }
            return captioned (picture, caption);
        }
    };

    //==========================================================================
    juce::Image renderDelayArea()
    {
        Widgets w;
        std::vector<juce::Image> rows;

        // The delay-mode selector and the mix read-out.
        {
            juce::SharedResourcePointer<KsCLAF_DelayModeButton> look;
            const ButtonColours c { w.entry (9), w.entry (0), w.entry (6), w.entry (1) };
            rows.push_back (w.row ("KsCLAF_DelayModeButton", w.toggleStates (*look, 90, 28, "SIMPLE", c)));
        }
        {
            juce::SharedResourcePointer<KsCLAF_DelayMixSlider> look;
            // One slider is reused for every read-out: each value is set and then painted at once,
            // since slider() runs the lambda, which reads s by reference, before the loop moves
            // on.
            juce::Slider s;
            s.setRange (0.0, 1.0);
            s.setSize (90, 28);
            s.setColour (juce::Slider::backgroundColourId, w.entry (9));
            s.setColour (juce::Slider::textBoxTextColourId, w.entry (3));

            std::vector<juce::Image> pictures;
            for (const auto v : { 0.0, 0.05, 0.5, 1.0 })
            {
                s.setValue (v, juce::dontSendNotification);
                pictures.push_back (w.slider (90, 28, [&] (juce::Graphics& g) { look->drawReadout (g, s, false); },
                                              "value " + juce::String (v)));
            }
            s.setValue (0.5, juce::dontSendNotification);
            // The hover argument of drawReadout gives the hovered picture with no pointer over the
            // slider.
            pictures.push_back (w.slider (90, 28, [&] (juce::Graphics& g) { look->drawReadout (g, s, true); }, "hover"));
            rows.push_back (w.row ("KsCLAF_DelayMixSlider", pictures));
        }

        // The page holder's tab bar.
        {
            juce::SharedResourcePointer<KsCLAF_TabbedComp> look;
            juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtBottom);
            bar.setLookAndFeel (&look.get());
            bar.setColour (juce::TabbedButtonBar::frontTextColourId, w.entry (1));
            bar.setColour (juce::TabbedButtonBar::tabTextColourId, w.entry (6));
            // Index -1 appends, so the tabs sit in the order added, and they must exist before
            // getTabButton can colour them; getNumTabs bounds the loop to the three added.
            bar.addTab ("SIMPLE", w.entry (3), -1);
            bar.addTab ("GRAIN", w.entry (3), -1);
            bar.addTab ("PM", w.entry (3), -1);
            bar.setBounds (0, 0, 360, 30);
            bar.setCurrentTabIndex (0);
            for (int i = 0; i < bar.getNumTabs(); ++i)
            {
                bar.getTabButton (i)->setColour (juce::TextButton::buttonColourId, w.entry (9));
                bar.getTabButton (i)->setColour (juce::TabbedButtonBar::tabOutlineColourId, w.entry (1));
            }

            std::vector<juce::Image> pictures { w.captioned (snapshotOf (bar), "front, back, back") };
            // The same bar is changed and painted again, so the second picture differs from the
            // first only in tab 1's state.
            bar.getTabButton (1)->setState (juce::Button::buttonOver);
            pictures.push_back (w.captioned (snapshotOf (bar), "back tab hovered"));
            rows.push_back (w.row ("KsCLAF_TabbedComp", pictures));
            // The look is cleared only after both snapshots are taken.
            bar.setLookAndFeel (nullptr);
        }

        // Captions, read-outs and the tape label of the SIMPLE page.
        {
            juce::SharedResourcePointer<KsCLAF_DelayModeSecLabel> caption;
            juce::SharedResourcePointer<KsCLAF_TimeDispLabel> readout;
            juce::SharedResourcePointer<KsCLAF_IconLabel> icon;
            // Two captions, two read-out texts and two icon labels; the icon labels' text is entry
            // 3 with its colour bytes at two thirds, on entry 3 itself.
            rows.push_back (w.row ("KsCLAF_DelayModeSecLabel, KsCLAF_TimeDispLabel, KsCLAF_IconLabel", {
                w.label (*caption, 130, 18, "DELAY TIME", w.entry (3), w.entry (13), "DELAY TIME"),
                w.label (*caption, 130, 18, "FEEDBACK", w.entry (3), w.entry (13), "FEEDBACK"),
                w.label (*readout, 90, 24, "1/16T", w.entry (3), w.entry (1), "read-out"),
                w.label (*readout, 90, 24, "316.2", w.entry (3), w.entry (1), "read-out"),
                w.label (*icon, 60, 30, "Tape", w.entry (3), w.entry (3, 0.6666667f), "Tape"),
                w.label (*icon, 60, 30, "other", w.entry (3), w.entry (3, 0.6666667f), "other text"),
            }));
        }

        // The icon toggles, "Inv", the clear button and the sidechain button.
        {
            juce::SharedResourcePointer<KsCLAF_SvgButton> look;
            const ButtonColours c { w.entry (3), w.entry (0), w.entry (3, 0.45454544f), w.entry (1, 0.9090909f) };
            std::vector<juce::Image> pictures;
            // Each of three names is painted off and then on, giving six pictures, before a name
            // the look may not know and a button too flat for its content.
            for (const auto* text : { "Sync", "PingPong", "Unlink" })
                for (const auto on : { false, true })
                    pictures.push_back (w.button (*look, 34, 34, text, c, on, juce::Button::buttonNormal,
                                                  juce::String (text) + (on ? " on" : " off")));
            pictures.push_back (w.button (*look, 34, 34, "Other", c, true, juce::Button::buttonNormal, "other text"));
            // Only 12 pixels high, to show the look in bounds too small for it.
            pictures.push_back (w.button (*look, 60, 12, "Sync", c, true, juce::Button::buttonNormal, "no room"));
            rows.push_back (w.row ("KsCLAF_SvgButton", pictures));
        }
        {
            juce::SharedResourcePointer<KsCLAF_FbInvButton> inv;
            juce::SharedResourcePointer<KsCLAF_DelayBufClearButton> clear;
            juce::SharedResourcePointer<KsCLAF_ScButton> sc;
            const ButtonColours invColours { w.entry (3, 0.913242f), w.entry (0), w.entry (3, 0.6666667f), w.entry (0, 0.9090909f) };
            const ButtonColours clearColours { w.entry (3), w.entry (0), w.entry (3, 0.6666667f), w.entry (3) };
            const ButtonColours scColours { w.entry (9), w.entry (0), w.entry (6), w.entry (0) };

            // The clear and sidechain buttons get empty text, so anything they show comes from
            // their looks; the clear button goes through normal, hover and held, the sidechain
            // button through off, on and on with hover.
            rows.push_back (w.row ("KsCLAF_FbInvButton, KsCLAF_DelayBufClearButton, KsCLAF_ScButton", {
                w.button (*inv, 28, 22, "Inv", invColours, false, juce::Button::buttonNormal, "Inv off"),
                w.button (*inv, 28, 22, "Inv", invColours, true, juce::Button::buttonNormal, "Inv on"),
                w.button (*clear, 24, 22, "", clearColours, false, juce::Button::buttonNormal, "clear"),
                w.button (*clear, 24, 22, "", clearColours, false, juce::Button::buttonOver, "hover"),
                w.button (*clear, 24, 22, "", clearColours, false, juce::Button::buttonDown, "held"),
                w.button (*sc, 40, 22, "", scColours, false, juce::Button::buttonNormal, "SC off"),
                w.button (*sc, 40, 22, "", scColours, true, juce::Button::buttonNormal, "SC on"),
                w.button (*sc, 40, 22, "", scColours, true, juce::Button::buttonOver, "SC hover"),
            }));
        }

        // The time-range selector as joined segments, and the PM page's buttons.
        {
            juce::SharedResourcePointer<KsCLAF_TimeRngButton> look;
            // The lit fill is entry 0 brightened slightly by brighter (0.05f).
            const ButtonColours c { w.entry (3), w.entry (0).brighter (0.05f), w.entry (3, 0.9090909f), w.entry (0, 0.45454544f) };
            using B = juce::Button;
            // The first three form one selector: the left segment is joined on its right, the
            // middle on both sides and the right on its left. enabled is passed as true only to
            // reach connectedEdges; the fourth passes false to show the disabled state.
            rows.push_back (w.row ("KsCLAF_TimeRngButton", {
                w.button (*look, 60, 26, "Short", c, false, B::buttonNormal, "Short", true, B::ConnectedOnRight),
                w.button (*look, 60, 26, "Med", c, true, B::buttonNormal, "Med (lit)", true, B::ConnectedOnLeft | B::ConnectedOnRight),
                w.button (*look, 60, 26, "Long", c, false, B::buttonOver, "Long, hover", true, B::ConnectedOnLeft),
                w.button (*look, 60, 26, "Med", c, true, B::buttonNormal, "disabled", false),
                w.button (*look, 24, 22, "M", c, true, B::buttonNormal, "compact"),
                w.button (*look, 70, 26, "Vintage", c, true, B::buttonNormal, "Vintage"),
                w.button (*look, 70, 26, "Modern", c, false, B::buttonNormal, "Modern"),
                w.button (*look, 40, 26, "x12", c, false, B::buttonNormal, "x12"),
            }));
        }

        // The sliders and pan knobs of the pages other than SIMPLE.
        {
            juce::SharedResourcePointer<KsCLAF_HoriSlider> hori;
            juce::SharedResourcePointer<KsCLAF_VerSlider> vert;
            juce::SharedResourcePointer<KsCLAF_FlatPanKnob> pan;

            // Gives each slider its name, size and the same set of colour ids; the pan knob's name
            // is changed later for the unbound picture.
            const auto styleSlider = [&] (juce::Slider& s, const juce::String& name, int width, int height)
            {
                s.setName (name);
                s.setSize (width, height);
                s.setColour (juce::Slider::backgroundColourId, w.entry (3));
                s.setColour (juce::Slider::rotarySliderOutlineColourId, w.entry (20));
                s.setColour (juce::Slider::trackColourId, w.entry (0));
                s.setColour (juce::Slider::thumbColourId, w.entry (3, 0.9f));
                s.setColour (juce::Slider::textBoxTextColourId, w.entry (1));
                s.setColour (juce::Slider::textBoxTextColourId, w.entry (1));
            };

            juce::Slider accent, balance, volume, knob;
            styleSlider (accent, "accent", 110, 30);
            styleSlider (balance, "balance", 110, 30);
            styleSlider (volume, "vol", 24, 90);
            styleSlider (knob, "Pan", 44, 44);
            // The pan knob then gets its own thumb and track colours in place of the shared ones.
            knob.setColour (juce::Slider::thumbColourId, w.entry (20));
            knob.setColour (juce::Slider::trackColourId, w.entry (39));

            const float pi = juce::MathConstants<float>::pi;
            // Each look's own draw function is called directly with a position number and a hover
            // flag, so the sliders' values are never set.
            std::vector<juce::Image> pictures {
                w.slider (110, 30, [&] (juce::Graphics& g) { hori->drawSlider (g, 0, 0, 110, 30, 70.0f, accent, false); }, "plain"),
                w.slider (110, 30, [&] (juce::Graphics& g) { hori->drawSlider (g, 0, 0, 110, 30, 80.0f, balance, true); }, "balance, hover"),
                w.slider (24, 90, [&] (juce::Graphics& g) { vert->drawSlider (g, 0, 0, 24, 90, 30.0f, volume, false); }, "vertical"),
                w.slider (24, 90, [&] (juce::Graphics& g) { vert->drawSlider (g, 0, 0, 24, 90, 60.0f, volume, true); }, "hover"),
            };

            // Every pan picture passes the same pair of angle arguments, 1.2π and 2.8π; only the
            // position and hover flag change. slider() runs the lambda within the iteration, so
            // reading pos by reference sees the current value.
            for (const auto pos : { 0.2f, 0.5f, 0.85f })
                pictures.push_back (w.slider (44, 44, [&] (juce::Graphics& g)
                                              { pan->drawKnob (g, 44, 44, pos, 1.2f * pi, 2.8f * pi, knob, false); },
                                              "pan " + juce::String (pos)));
            pictures.push_back (w.slider (44, 44, [&] (juce::Graphics& g)
                                          { pan->drawKnob (g, 44, 44, 0.3f, 1.2f * pi, 2.8f * pi, knob, true); }, "hover"));
            // Renamed only after the earlier pictures are painted, so this affects just the last
            // picture, which otherwise repeats the hover picture's arguments.
            knob.setName ("----");
            pictures.push_back (w.slider (44, 44, [&] (juce::Graphics& g)
                                          { pan->drawKnob (g, 44, 44, 0.3f, 1.2f * pi, 2.8f * pi, knob, true); }, "unbound"));

            rows.push_back (w.row ("KsCLAF_HoriSlider, KsCLAF_VerSlider, KsCLAF_FlatPanKnob", pictures));
        }

        return w.stack (rows);
    }

    //==========================================================================
    struct ToolbarItem : juce::ToolbarItemComponent
    {
        explicit ToolbarItem (const juce::String& text) : juce::ToolbarItemComponent (1, text, false) {}

        bool getToolbarItemSizes (int, bool, int& preferred, int& min, int& max) override
        {
            // Preferred, minimum and maximum are all 80, the width each item picture is given.
            preferred = min = max = 80;
            return true;
        }
        void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
        void contentAreaChanged (const juce::Rectangle<int>&) override {}
    };

    juce::Image renderMenuBar()
    {
        Widgets w;
        std::vector<juce::Image> rows;

        {
            juce::SharedResourcePointer<KsCLAF_LogoLabel> logo;
            juce::SharedResourcePointer<KsCLAF_PresetButton> preset;
            const ButtonColours c { w.entry (2), w.entry (4), w.entry (3), w.entry (47) };

            std::vector<juce::Image> pictures {
                w.label (*logo, 160, 34, "Zentavo", w.entry (2), w.entry (0), "KsCLAF_LogoLabel", juce::Justification::centredLeft)
            };
            // One-character texts get 28-pixel buttons and longer ones 64: "<" is one character so
            // 28, "Save as" is seven so 64.
            for (const auto* text : { "<", ">", "Save", "Save as", "Undo", "Redo", "Menu" })
                pictures.push_back (w.button (*preset, juce::String (text).length() > 1 ? 64 : 28, 28, text, c, false,
                                              juce::Button::buttonNormal, text));
            pictures.push_back (w.button (*preset, 64, 28, "Save", c, false, juce::Button::buttonOver, "hover"));
            pictures.push_back (w.button (*preset, 64, 28, "Undo", c, false, juce::Button::buttonDown, "held"));
            rows.push_back (w.row ("KsCLAF_LogoLabel, KsCLAF_PresetButton", pictures));
        }
        {
            juce::SharedResourcePointer<KsCLAF_FlatButton> look;
            const ButtonColours c { w.entry (46), w.entry (0), w.entry (47), w.entry (1) };
            rows.push_back (w.row ("KsCLAF_FlatButton", {
                w.button (*look, 110, 30, "Overwrite", c, false, juce::Button::buttonNormal, "normal"),
                w.button (*look, 110, 30, "Save as new", c, false, juce::Button::buttonOver, "hover"),
                w.button (*look, 110, 30, "Overwrite", c, false, juce::Button::buttonDown, "held"),
            }));
        }
        {
            juce::SharedResourcePointer<KsCLAF_InfoSvgLabel> info;
            juce::SharedResourcePointer<KsCLAF_TooltipLabel> tip;
            // The second tooltip repeats its sentence three times into 240 pixels, far more than
            // fits, to show what the look does with text wider than its bounds.
            rows.push_back (w.row ("KsCLAF_InfoSvgLabel, KsCLAF_TooltipLabel", {
                w.label (*info, 20, 20, "i", w.entry (2), w.entry (3), "info"),
                w.label (*tip, 420, 20, "Feedback: Sets the feedback level", w.entry (2), w.entry (3), "tooltip line",
                         juce::Justification::centredLeft),
                w.label (*tip, 240, 20, juce::String::repeatedString ("Delay Time Left: Controls the delay time. ", 3),
                         w.entry (2), w.entry (3), "long text, squeezed", juce::Justification::centredLeft),
            }));
        }
        {
            juce::SharedResourcePointer<KsCLAF_EqLabel> look;
            std::vector<juce::Image> pictures;
            // The three band names and one other text, each captioned with its own text.
            for (const auto* text : { "low", "mid", "high", "other" })
                pictures.push_back (w.label (*look, 60, 24, text, w.entry (3), w.entry (1), text));
            rows.push_back (w.row ("KsCLAF_EqLabel", pictures));
        }
        {
            juce::SharedResourcePointer<KsCLAF_ToolbarButton> look;
            const ButtonColours c { w.entry (16), w.entry (0), w.entry (3), w.entry (3) };
            std::vector<juce::Image> pictures {
                w.button (*look, 60, 26, "x", c, false, juce::Button::buttonNormal, "button off"),
                w.button (*look, 60, 26, "x", c, true, juce::Button::buttonNormal, "button on"),
            };

            // The lambda reads i, item and names by reference while slider() runs it inside the
            // same iteration, so each item still exists when it is painted.
            const char* names[] = { "DELAY", "AMP", "EQ" };
            for (int i = 0; i < 3; ++i)
            {
                ToolbarItem item (names[i]);
                item.setSize (80, 28);
                item.setColour (juce::Toolbar::backgroundColourId, w.entry (11));
                pictures.push_back (w.slider (80, 28, [&] (juce::Graphics& g)
                                              { look->paintItemLabel (g, 0, 0, 80, 28, names[i], item, i == 2); },
                                              i == 2 ? "item, hover" : "item"));
            }
            rows.push_back (w.row ("KsCLAF_ToolbarButton", pictures));
        }

        return w.stack (rows);
    }

    //==========================================================================
    juce::Image renderSections()
    {
        Widgets w;
        std::vector<juce::Image> rows;

        {
            juce::SharedResourcePointer<KsCLAF_PowerButton2> power;
            juce::SharedResourcePointer<KsCLAF_LockButton> lock;
            const ButtonColours powerColours { w.entry (12), w.entry (0), w.entry (8), w.entry (0) };
            const ButtonColours lockColours { w.entry (2), w.entry (0), w.entry (8), w.entry (44) };

            // Four pictures from each look, so the row holds eight: the power button's four
            // states, then the lock's.
            auto pictures = w.toggleStates (*power, 26, 22, "", powerColours);
            for (auto& p : w.toggleStates (*lock, 22, 26, "", lockColours))
                pictures.push_back (p);
            rows.push_back (w.row ("KsCLAF_PowerButton2 (off, hover, on, hover), KsCLAF_LockButton (same)", pictures));
        }
        {
            juce::SharedResourcePointer<KsCLAF_PanelLabel> panel;
            juce::SharedResourcePointer<KsCLAF_SecLabel2> section;
            juce::SharedResourcePointer<KsCLAF_RndUnitLabel> unit;
            rows.push_back (w.row ("KsCLAF_PanelLabel, KsCLAF_SecLabel2, KsCLAF_RndUnitLabel", {
                w.label (*panel, 110, 20, "AMP/PAN", w.entry (12), w.entry (3), "panel"),
                w.label (*section, 110, 20, "DUCKER", w.entry (12), w.entry (3), "section"),
                w.label (*unit, 40, 16, "ALL", w.entry (2), w.entry (3), "row"),
                w.label (*unit, 40, 16, "EQ", w.entry (2), w.entry (3), "row"),
            }));
        }
        {
            juce::SharedResourcePointer<KsCLAF_LimBypButton> look;
            const ButtonColours c { w.entry (9), w.entry (44), w.entry (6), w.entry (47) };
            // The four toggle states of Limit, then Bypass switched on.
            auto pictures = w.toggleStates (*look, 60, 22, "Limit", c);
            pictures.push_back (w.button (*look, 60, 22, "Bypass", c, true, juce::Button::buttonNormal, "Bypass on"));
            rows.push_back (w.row ("KsCLAF_LimBypButton", pictures));
        }
        {
            juce::SharedResourcePointer<KsCLAF_RCButton> dice;
            juce::SharedResourcePointer<KsCLAF_NumbBoxSlider2> range;
            const ButtonColours c { w.entry (2), w.entry (0), w.entry (8), w.entry (0) };

            std::vector<juce::Image> pictures {
                w.button (*dice, 22, 22, "", c, false, juce::Button::buttonNormal, "dice"),
                w.button (*dice, 22, 22, "", c, false, juce::Button::buttonOver, "hover"),
                w.button (*dice, 22, 22, "", c, false, juce::Button::buttonDown, "held"),
            };

            // As in the delay area, one slider is reused, each value set and painted at once;
            // 0.999 sits next to 1.0 so the two pictures can be compared.
            juce::Slider s;
            s.setRange (0.0, 1.0);
            s.setSize (44, 20);
            s.setColour (juce::Slider::backgroundColourId, w.entry (2));
            s.setColour (juce::Slider::textBoxTextColourId, w.entry (3));
            s.setColour (juce::Slider::rotarySliderOutlineColourId, w.entry (0));
            for (const auto v : { 0.0, 0.5, 0.999, 1.0 })
            {
                s.setValue (v, juce::dontSendNotification);
                pictures.push_back (w.slider (44, 20, [&] (juce::Graphics& g) { range->drawRangeBox (g, s, false); },
                                              "range " + juce::String (v)));
            }
            // The hover picture keeps the last value set in the loop, 1.0.
            pictures.push_back (w.slider (44, 20, [&] (juce::Graphics& g) { range->drawRangeBox (g, s, true); }, "hover"));
            rows.push_back (w.row ("KsCLAF_RCButton, KsCLAF_NumbBoxSlider2", pictures));
        }

        return w.stack (rows);
    }
}

// These three pages come after the base look pages and before the knob pages, in the order
// getGalleryPages calls the adders.
void addWidgetLookPages (std::vector<GalleryPage>& pages)
{
    pages.push_back ({ "widgets_delayarea.png", renderDelayArea });
    pages.push_back ({ "widgets_menubar.png", renderMenuBar });
    pages.push_back ({ "widgets_sections.png", renderSections });
}
