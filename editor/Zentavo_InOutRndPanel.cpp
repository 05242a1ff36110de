/*
 * Builds, binds and lays out the bottom strip. The constructor styles the three master knobs, the
 * Limit and Bypass toggles and the lock. attachParameters then binds the knobs and toggles to
 * parameters and starts listening to the "uistate" child, so the lock can only follow that tree
 * after it has run. A click on the lock writes its toggle state to the processor's uiStateTree.
 * Changes to masterlock in the tree being listened to come back through valueTreePropertyChanged,
 * which only shows them. resized calls updateLayout to recompute every area, then places the
 * children.
 */
#include "editor/Zentavo_InOutRndPanel.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"
#include "lookandfeel/KsParameterBinding.h"

namespace
{
    // Multiplies in single precision and truncates toward zero, so truncated (698, 0.45f) gives
    // 314 from 314.1.
    int truncated (int size, float fraction) noexcept
    {
        return (int) ((float) size * fraction);
    }

    const juce::Identifier masterLockId { "masterlock" };

    // Compares through the text form, so integer 1, boolean true (which juce::var prints as "1")
    // and the string "1" read as locked; 0, 2, "true" and a void var read as unlocked.
    bool readsAsLocked (const juce::var& v)
    {
        return v.toString().getIntValue() == 1;
    }
}

Zentavo_InOutRndPanel::Zentavo_InOutRndPanel (KsMeter& meter1, KsMeter& meter2, juce::Value levelValue,
                                              bool masterLock, bool randomiseFxType, bool randomiseModulation)
    : rndPanel (randomiseFxType, randomiseModulation),
      levelLamp (levelValue),
      meterUnit (meter1, meter2)
{
    const auto c3 = palette->getColour (3);
    const auto c6 = palette->getColour (6);

    addAndMakeVisible (rndPanel);
    addAndMakeVisible (meterUnit);
    addAndMakeVisible (levelLamp);

    const char* const names[] = { "In", "Mix", "Out" };
    const char* const tooltips[] = { "In: Sets the main input level", "Mix: Sets the dry/wet balance",
                                     "Out: Sets the main output level" };

    for (int i = 0; i < numKnobs; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.fxKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc1c1b1));
        knob.fxKnob.setColour (juce::Slider::textBoxTextColourId, c3.brighter (0.2f));
        knob.setSectionColours (c6, palette->getColour (22), c6.darker (0.5f));

        knob.fxKnob.setName (names[i]);
        knob.layoutMode = KsModulatableKnob::horizontalLayout;

        for (auto& slot : knob.modKnobs)
        {
            slot.setAltModColours();
            slot.updateModDisplay();
        }

        knob.fxKnob.setTooltip (tooltips[i]);
    }

    const char* const captions[] = { "Limit", "Bypass" };
    const char* const buttonTips[] = { "Limiter: Turns limiter on/off", "Bypass: Bypass on/off" };

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (captions[i]);
        b.setLookAndFeel (&limBypLook.get());
        b.setClickingTogglesState (true);
        b.setTooltip (buttonTips[i]);
        b.setConnectedEdges (15);
        b.setColour (juce::TextButton::buttonOnColourId, c3);
        b.setColour (juce::TextButton::textColourOnId, c6.darker (0.5f));
        b.setColour (juce::TextButton::buttonColourId, c6.darker (1.5f));
        b.setColour (juce::TextButton::textColourOffId, c6);
        b.setOpaque (true);
    }

    addAndMakeVisible (lockButton);
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setOpaque (true);
    lockButton.setColour (juce::TextButton::buttonOnColourId, c3);
    lockButton.setColour (juce::TextButton::buttonColourId, c6);
    lockButton.setColour (juce::TextButton::textColourOffId, c6.darker (1.0f));
    lockButton.setColour (juce::TextButton::textColourOnId, c3);
    lockButton.setTooltip ("Master Control Lock: If the lock is active, the master parameter will not be changed "
                           "when you load a new preset");
    lockButton.onClick = [this] { lockClicked(); };
    // Set without notification, so the first state is shown but onClick does not run and nothing
    // is written back.
    lockButton.setToggleState (masterLock, juce::dontSendNotification);

    setOpaque (true);
}

Zentavo_InOutRndPanel::~Zentavo_InOutRndPanel()
{
    uiState.removeListener (this);
    buttonAttachments.clear();

    lockButton.setLookAndFeel (nullptr);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void Zentavo_InOutRndPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    knobs[inKnob].attachToParameter (state, "master_in");
    knobs[mixKnob].attachToParameter (state, "master_mix");
    knobs[outKnob].attachToParameter (state, "master_out");

    buttonAttachments.clear();
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "master_lim", buttons[limitButton]));
    buttonAttachments.push_back (KsParameterBinding::attachButton (state, "master_byp", buttons[bypassButton]));

    rndPanel.attachRangeParameters (state);

    // Removing before reassigning keeps a repeated call from leaving a listener on the old tree or
    // registering twice; on the first call uiState is still an empty tree.
    uiState.removeListener (this);
    // If there is no "uistate" child this is an invalid tree, hasProperty below is false, and the
    // lock keeps the constructor's masterLock value.
    uiState = state.state.getChildWithName ("uistate");
    uiState.addListener (this);

    if (uiState.hasProperty (masterLockId))
        setMasterLockShown (readsAsLocked (uiState.getProperty (masterLockId)));
}

void Zentavo_InOutRndPanel::setMasterLockShown (bool locked)
{
    lockButton.setToggleState (locked, juce::dontSendNotification);
}

void Zentavo_InOutRndPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree listener also hears about changes in the tree's descendants, so both the property
    // name and the tree itself are checked.
    if (property != masterLockId || tree != uiState)
        return;

    // States are applied on the message thread; anything else waits for it.
    const bool locked = readsAsLocked (tree.getProperty (property));

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        setMasterLockShown (locked);
        return;
    }

    // The value is captured when the change happens, so each change posts its own call; the
    // SafePointer turns the call into a no-op if the panel is deleted before it runs.
    juce::Component::SafePointer<Zentavo_InOutRndPanel> safe (this);
    juce::MessageManager::callAsync ([safe, locked]
    {
        if (safe != nullptr)
            safe->setMasterLockShown (locked);
    });
}

// Does nothing outside a ZentavoAudioProcessorEditor or when its processor is not a
// ZentavoAudioProcessor; the button then stays toggled without the state being stored.
void Zentavo_InOutRndPanel::lockClicked()
{
    auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    if (auto* processor = dynamic_cast<ZentavoAudioProcessor*> (editor->getAudioProcessor()))
        processor->uiStateTree.setProperty (masterLockId, lockButton.getToggleState(), nullptr);
}

void Zentavo_InOutRndPanel::updateLayout()
{
    recordLocalArea();

    const int W = getWidth();
    const int H = getHeight();

    topLine.clear();
    topLine.addLineSegment ({ 0.0f, 0.0f, (float) W, 0.0f }, 1.0f);

    rndArea = { 0, 0, truncated (W, 0.3f), H };

    const juce::Rectangle<int> M (rndArea.getRight() + 1, 2, juce::jmax (0, W - rndArea.getRight() - 2),
                                  juce::jmax (0, H - 4));

    // Knobs.
    const int KW = truncated (M.getWidth(), 0.45f);
    // With W = 1000 and H = 100, M is {301, 2, 698, 96}; KW 314, k 87 and g 13 centre three knobs
    // in KW, offset by a tenth of M's width: kx = 301 + 69 + 13 = 383, so the knobs start at 383,
    // 483 and 583.
    const int k = truncated (KW, 0.28f);
    const int g = truncated (k, 0.15f);
    const int t = juce::jmin (M.getHeight(), juce::jmax (2, truncated (M.getHeight(), 0.08f)));
    const int kh = (M.getHeight() - t) - juce::jmin (2, M.getHeight() - t);
    const int kx = M.getX() + truncated (M.getWidth(), 0.1f) + (KW - 3 * k - 2 * g) / 2;

    for (int i = 0; i < numKnobs; ++i)
        knobAreas[i] = { kx + i * (k + g), M.getY() + t, k, kh };

    // Limit and Bypass.
    const int b0 = truncated (W, 0.1f);
    // In the same example H1 is 95, dy 9, BH 77, dx 10, BW 80, bh 34 and gap 5, and bx = 670 + 16
    // + 10 + 8 = 704. That puts Limit at {704, 14, 80, 34} and Bypass at {704, 53, 80, 34}, the
    // pair centred vertically in BH.
    const int H1 = M.getHeight() - juce::jmin (1, M.getHeight());
    const int dy = truncated (H1, 0.1f);
    const int BH = H1 - 2 * dy;
    const int dx = truncated (b0, 0.1f);
    const int BW = juce::jmax (0, b0 - 2 * dx);
    const int bh = truncated (BH, 0.45f);
    const int gap = truncated (BH, 0.07f);
    const int bx = knobAreas[outKnob].getRight() + juce::jmax (1, truncated (W, 0.016f)) + dx + truncated (BW, 0.1f);
    const int by = M.getY() + juce::jmin (1, M.getHeight()) + dy + (BH - 2 * bh - gap) / 2;

    buttonAreas[limitButton] = { bx, by, BW, juce::jmax (0, bh) };
    buttonAreas[bypassButton] = { bx, by + bh + gap, BW, juce::jmax (0, bh) };

    // Meters.
    const auto& limit = buttonAreas[limitButton];
    // V starts as everything right of Limit (x 785, width 215). It is inset by a tenth of its
    // width and a fifth of its height on each side, then loses a top row and a tenth of its width
    // on the left: {806, 20, 173, 60} becomes {823, 21, 156, 59}.
    juce::Rectangle<int> V (limit.getRight() + 1, 0, juce::jmax (0, W - limit.getRight() - 1), H);
    {
        const int sx = truncated (V.getWidth(), 0.1f);
        const int sy = truncated (V.getHeight(), 0.2f);
        V = { V.getX() + sx, V.getY() + sy, juce::jmax (0, V.getWidth() - 2 * sx), juce::jmax (0, V.getHeight() - 2 * sy) };
        V.removeFromTop (juce::jmin (1, V.getHeight()));
        V.removeFromLeft (juce::jmin (V.getWidth(), truncated (V.getWidth(), 0.1f)));
    }
    meterArea = V;

    // Lamp: a square next to the randomiser.
    const int side = truncated (H, 0.25f);
    lampArea = { rndArea.getRight() + truncated (rndArea.getWidth(), 0.03f), truncated (H, 0.1f), side, side };

    // Lock: between the Out knob and Limit, pulled left over the Out knob.
    {
        // In the example the box from 672 to 702 and 34 to 66 is 30 by 32. Its width drops by 36%
        // to 20, and it moves left by 90% of that, giving lockArea {654, 34, 20, 32}, which covers
        // the Out knob's last 16 pixels.
        const int left = knobAreas[outKnob].getRight() + 2;
        const int top = truncated (H, 0.33f) + 1;
        const int right = limit.getX() - 2;
        const int bottom = truncated (H, 0.67f) - 1;
        juce::Rectangle<int> K (left, top, juce::jmax (0, right - left), juce::jmax (0, bottom - top));
        K.setWidth (K.getWidth() - truncated (K.getWidth(), 0.36f));
        K.setX (K.getX() - truncated (K.getWidth(), 0.9f));
        lockArea = K;
    }
}

void Zentavo_InOutRndPanel::resized()
{
    updateLayout();

    rndPanel.setBounds (rndArea);

    for (int i = 0; i < numKnobs; ++i)
        knobs[i].setBounds (knobAreas[i]);

    for (int i = 0; i < numButtons; ++i)
        buttons[i].setBounds (buttonAreas[i]);

    levelLamp.setBounds (lampArea);
    lockButton.setBounds (lockArea);

    // The unit is laid out upright, meterArea's height wide and its width
    // high, then turned a quarter turn clockwise into meterArea: its x axis
    // runs down the screen, its y axis from right to left.
    meterUnit.setTransform ({});
    meterUnit.setBounds (0, 0, meterArea.getHeight(), meterArea.getWidth());
    // The matrix maps a local point (x, y) to (right - y, top + x); in the example the 59 by 156
    // unit lands exactly on meterArea {823, 21, 156, 59}, with its local origin at (979, 21).
    meterUnit.setTransform (juce::AffineTransform (0.0f, -1.0f, (float) meterArea.getRight(),
                                                   1.0f, 0.0f, (float) meterArea.getY()));
}

void Zentavo_InOutRndPanel::paint (juce::Graphics& g)
{
    const auto c6 = palette->getColour (6);
    g.fillAll (c6);
    g.setColour (c6.darker (0.6f));
    g.strokePath (topLine, juce::PathStrokeType (1.0f));
}
