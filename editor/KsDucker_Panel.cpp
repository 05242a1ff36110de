/*
 * Builds the ducker panel. Three knobs sit in a zig-zag column, with the title, a power button to
 * the left of the title and a sidechain button to its right. The constructor styles the knobs and
 * buttons from the palette. attachParameters binds the knobs and both buttons by parameter id,
 * then matches knob enablement to the power button. resized runs updateLayout to recompute every
 * area from the width and height, and then places the children. paint fills the panel and draws
 * the thin line that updateLayout built along the left edge.
 */
#include "editor/KsDucker_Panel.h"

#include "lookandfeel/KsColourMath.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // Scales size by fraction and truncates toward zero. For example, truncated (356, 0.3f) gives
    // 106 from 106.8.
    int truncated (int size, float fraction) noexcept
    {
        return (int) ((float) size * fraction);
    }

    // The three arrays follow the KnobIndex order: sensitivity, then attack, then release.
    const char* const knobNames[] = { "Sens", "Atk", "Rel" };
    const char* const knobTooltips[] = {
        "Sens: The higher this value, the ducking will occur at a lower threshold level",
        "Atk: Sets the time it takes the ducking signal level to reach target level",
        "Rel: Sets the time it takes the ducking signal to return to initial level"
    };
    const char* const knobIds[] = { "ducker_sens", "ducker_atk", "ducker_rel" };
}

KsDucker_Panel::KsDucker_Panel()
{
    const auto c3 = palette->getColour (3);
    const auto c15 = palette->getColour (15);

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.setSectionColours (c15, palette->getColour (20), palette->getColour (25));
        knob.fxKnob.setName (knobNames[i]);
    }

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].fxKnob.setTooltip (knobTooltips[i]);

    addAndMakeVisible (title);
    title.setText ("DUCKER", juce::dontSendNotification);
    title.setLookAndFeel (&panelLabelLook.get());
    title.setEditable (false, false, false);
    title.setInterceptsMouseClicks (false, false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, KsColourMath::scaledBy (palette->getColour (7), 0.5263158f));
    title.setColour (juce::Label::backgroundColourId, c15);

    // Shared setup for the power and sidechain buttons: a borrowed look, a tooltip,
    // click-to-toggle, palette colours, and adding the button as a visible child.
    const auto styleButton = [&] (juce::TextButton& b, juce::LookAndFeel& look, const char* tooltip)
    {
        b.setLookAndFeel (&look);
        b.setTooltip (tooltip);
        b.setClickingTogglesState (true);
        b.setColour (juce::TextButton::buttonColourId, c15);
        b.setColour (juce::TextButton::buttonOnColourId, KsColourMath::scaledBy (c3, 0.58823526f));
        b.setColour (juce::TextButton::textColourOffId, KsColourMath::scaledBy (c3, 0.5263158f));
        b.setColour (juce::TextButton::textColourOnId, palette->getColour (0));
        addAndMakeVisible (b);
    };

    styleButton (powerButton, powerLook.get(), "Power Button: Ducker on/off");
    // Only the power button drives enablement. The sidechain button changes nothing on the panel.
    powerButton.onClick = [this] { updateKnobEnablement(); };

    styleButton (scButton, scLook.get(), "Side-Chain: The durcker reacts to the side-chain signal");

    setOpaque (true);
}

// The attachments go first, while both buttons still exist. The borrowed looks are then detached
// from every child that uses one.
KsDucker_Panel::~KsDucker_Panel()
{
    buttonAttachments.clear();
    powerButton.setLookAndFeel (nullptr);
    scButton.setLookAndFeel (nullptr);
    title.setLookAndFeel (nullptr);
}

// May be called again. The previous button attachments are cleared, so each button is bound once.
// The call ends by matching the knobs to the power button.
void KsDucker_Panel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numKnobs; ++i)
        knobs[i].attachToParameter (state, knobIds[i]);

    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "ducker_onoff", powerButton));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "ducker_sc", scButton));

    updateKnobEnablement();
}

void KsDucker_Panel::updateKnobEnablement()
{
    const bool on = powerButton.getToggleState();

    for (auto& knob : knobs)
        knob.setEnabled (on);
}

void KsDucker_Panel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();

    // Cleared on every layout so that repeated resizes do not stack segments. It holds a single
    // line, 1 pixel thick, down the left edge.
    edgePath.clear();
    edgePath.addLineSegment ({ 0.0f, 0.0f, 0.0f, (float) H }, 1.0f);

    // Worked example for W 200 and H 400: t = 20, inner runs from x 20 to 180, and lh = 44, which
    // leaves rem = 356 for the knobs.
    const int t = truncated (W, 0.1f);
    const juce::Rectangle<int> inner (t, 0, juce::jmax (0, W - 2 * t), juce::jmax (0, H));
    const int lh = juce::jmin (inner.getHeight(), truncated (inner.getHeight(), 0.11f));
    const int rem = inner.getHeight() - lh;

    // Title, then the power button left of it.
    titleArea = { inner.getX(), 0, inner.getWidth(), lh };
    // Continuing the example: the title loses 7 from the top, giving y 7 and height 37. It is then
    // narrowed by 35 on each side, giving x 55 and width 90.
    titleArea.removeFromTop (juce::jmin (lh, truncated (lh, 0.17f)));
    {
        const int n = truncated (titleArea.getWidth(), 0.22f);
        titleArea = { titleArea.getX() + n, titleArea.getY(), juce::jmax (0, titleArea.getWidth() - 2 * n),
                      titleArea.getHeight() };
    }
    const int s = titleArea.getHeight();

    {
        const int inset = truncated (s, 0.1f);
        const int side = juce::jmax (0, s - 2 * inset);
        powerArea = { titleArea.getX() + inset, titleArea.getY() + inset, side, side };
        // This overwrites the x set just above. The power button ends 4 pixels left of the title,
        // so in the example it is 31 by 31 at x 20, y 10.
        powerArea.setX (titleArea.getX() - juce::jmax (1, truncated (side, 0.13f)) - side);
    }

    // Starts just right of the title: x 145 + 2 = 147 in the example, 37 square. Its y is replaced
    // once the knobs are placed.
    scArea = { titleArea.getRight() + juce::jmax (1, truncated (s, 0.06f)), 0, s, s };

    // Knobs in a zig-zag column.
    const int k = truncated (rem, 0.3f);
    const int kw = truncated (k, 0.9f);
    const int g = truncated (k, 0.07f);
    const int q = truncated (kw, 0.25f);
    const int cx = W / 2 - kw / 2;
    const int spare = rem - 3 * k - 2 * g;
    const int y0 = lh + truncated (spare / 2, 0.8f);

    // Reads back a rectangle already placed, or an empty one past the end. RectangleList::add
    // skips empty rectangles, so on a tiny panel the list can hold fewer than three entries.
    const auto entry = [this] (int i)
    {
        return i < knobAreas.getNumRectangles() ? knobAreas.getRectangle (i) : juce::Rectangle<int>();
    };

    knobAreas.clear();
    // Each knob sits g below the previous one and shifts q to the other side. In the example the
    // knobs are at x 30, 76 and 30 and at y 53, 166 and 279.
    knobAreas.add ({ cx - q, y0, kw, k });
    knobAreas.add ({ cx + q, entry (0).getBottom() + g, kw, k });
    knobAreas.add ({ cx - q, entry (1).getBottom() + g, kw, k });

    // Aligns the sidechain button with the top of the first knob, which is y 53 in the example.
    scArea.setY (knobAreas.isEmpty() ? 0 : entry (0).getY());

    const int right = truncated (W, 0.93f);
    // Extends the title to 93% of the panel width: 186 - 55 = 131 wide in the example.
    titleArea.setX (juce::jmin (titleArea.getX(), right));
    titleArea.setWidth (right - titleArea.getX());
}

void KsDucker_Panel::resized()
{
    updateLayout();

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].setBounds (i < knobAreas.getNumRectangles() ? knobAreas.getRectangle (i) : juce::Rectangle<int>());

    title.setBounds (titleArea);
    powerButton.setBounds (powerArea);
    scButton.setBounds (scArea);
}

void KsDucker_Panel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (15));
    g.setColour (KsColourMath::scaledBy (palette->getColour (7), 0.7407407f));
    g.fillPath (edgePath);
}
