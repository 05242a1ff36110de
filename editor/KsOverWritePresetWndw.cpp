/*
 * Shows a small call-out that asks whether to overwrite the current preset. Its two buttons carry
 * command ids 0 and 1. A click walks up from the owning bar to the first KsMainMenuHandler, sends
 * it cmdOverwritePreset or cmdSavePresetAs, and then dismisses the enclosing CallOutBox. launch
 * builds the window at a size derived from the bar width, shows it beside the save button, and
 * passes the box to styleBox for its look.
 */
#include "editor/KsOverWritePresetWndw.h"

#include "editor/KsMainMenuHandler.h"
#include "lookandfeel/KsLookDrawing.h"

namespace
{
    int scaled (float k, int v) noexcept
    {
        return (int) (k * (float) v);
    }
}

KsOverWritePresetWndw::KsOverWritePresetWndw (juce::Component* ownerBar, const juce::String& question,
                                              juce::Colour background, juce::Colour text)
    : questionText (question), backgroundColour (background), textColour (text), owner (ownerBar)
{
    // A button's index in texts is also its command id, which choose reads back.
    const char* texts[] = { "Overwrite", "Save as new" };

    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setButtonText (texts[i]);
        // No command manager is given, so the id only tells the two buttons apart in choose.
        button.setCommandToTrigger (nullptr, i, false);
        button.setLookAndFeel (&*flatLook);
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, palette->getColour (46));
        button.setColour (juce::TextButton::buttonColourId, palette->getColour (3).brighter (0.05f));
        button.setColour (juce::TextButton::textColourOffId, palette->getColour (4).darker (0.1f));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
        button.onClick = [this, &button] { choose (&button); };
    }

    setOpaque (true);
}

KsOverWritePresetWndw::~KsOverWritePresetWndw()
{
    // The look is detached from each button before the buttons are destroyed.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

juce::Rectangle<int> KsOverWritePresetWndw::sizeForBarWidth (int barWidth) noexcept
{
    // Only a size is given, at the origin: a bar 950 wide gives 218 by 104.
    return { scaled (0.23f, barWidth), scaled (0.11f, barWidth) };
}

void KsOverWritePresetWndw::updateLayout()
{
    recordLocalArea();
    const auto w = getWidth();
    const auto h = getHeight();

    // At 218 by 104, d is 15 and the question area is (15, 21, 188, 16). The lower part runs from
    // 38 with a height of 65. Reduced and trimmed, it gives buttons of (21, 59, 72, 25) and (125,
    // 59, 72, 25).
    const auto d = scaled (0.15f, h);
    questionArea = { d, scaled (0.21f, h), juce::jmax (0, w - 2 * d), scaled (0.155f, h) };

    auto y0 = questionArea.getBottom() + 1;
    // The clamp keeps the lower part's height at zero or above when the question area reaches the
    // bottom.
    if (y0 >= h)
        y0 = h - 1;
    const juce::Rectangle<int> lower (0, y0, w, juce::jmax (0, h - 1 - y0));

    auto area = lower.reduced (scaled (0.1f, w), scaled (0.3f, lower.getHeight()));
    area.removeFromTop (scaled (0.1f, area.getHeight()));

    const auto buttonWidth = scaled (0.41f, area.getWidth());
    buttonAreas.clearQuick();
    buttonAreas.add (area.withWidth (buttonWidth));
    buttonAreas.add (area.withLeft (area.getRight() - buttonWidth));
}

void KsOverWritePresetWndw::resized()
{
    updateLayout();

    for (int i = 0; i < 2; ++i)
        buttons[i].setBounds (buttonAreas[i]);
}

void KsOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", 0.9f * (float) questionArea.getHeight()));
    g.drawFittedText (questionText, questionArea, juce::Justification::centred, 1, 0.1f);
}

void KsOverWritePresetWndw::choose (juce::Button* clicked)
{
    if (clicked == nullptr)
        return;

    // Id 0 is "Overwrite"; any other id means "Save as new".
    const auto command = clicked->getCommandID() == 0 ? KsMainMenuHandler::cmdOverwritePreset
                                                      : KsMainMenuHandler::cmdSavePresetAs;

    // The first ancestor of the bar that is also a menu handler gets the command; if none exists,
    // the box is still dismissed.
    for (auto* c = owner.getComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* handler = dynamic_cast<KsMainMenuHandler*> (c))
        {
            handler->handleMainMenuCommand (command);
            break;
        }
    }

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

juce::CallOutBox* KsOverWritePresetWndw::launch (juce::Component& menuBar, juce::Rectangle<int> saveButtonBounds)
{
    auto* parent = menuBar.getParentComponent();

    // A modal box takes the keyboard focus, which only a bar on screen can give.
    if (parent == nullptr || ! menuBar.isShowing())
        return nullptr;

    juce::SharedResourcePointer<GuiPalette> colours;
    auto window = std::make_unique<KsOverWritePresetWndw> (&menuBar, "Overwrite existing file?", colours->getColour (4),
                                                           colours->getColour (3));
    // Sized from the bar's width alone; the height does not depend on the bar's height.
    window->setSize (sizeForBarWidth (menuBar.getWidth()).getWidth(), sizeForBarWidth (menuBar.getWidth()).getHeight());

    // The bar sits at its parent's origin, so its coordinates serve as the parent's.
    const juce::Rectangle<int> target (saveButtonBounds.getRight(), saveButtonBounds.getBottom(),
                                       saveButtonBounds.getWidth(), saveButtonBounds.getHeight());

    auto& content = *window;
    // The box takes ownership of the window, so a reference to it is kept beforehand to style the
    // box.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), target, parent);
    content.styleBox (box);
    return &box;
}

void KsOverWritePresetWndw::styleBox (juce::CallOutBox& box)
{
    // The look, fill and outline of the box come from the shared palette.
    box.setLookAndFeel (&*boxLook);
    box.setColour (juce::BubbleComponent::backgroundColourId, palette->getColour (4));
    box.setColour (juce::BubbleComponent::outlineColourId, palette->getColour (3).darker (0.1f));
}
