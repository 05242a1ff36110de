/*
 * Draws an overlay over the whole editor: a black background, an inset coloured box, and the
 * message fitted inside it. resized stores the layout from computeLayout and paint uses it. A
 * click finds the enclosing editor and hides its About window and sends it to the back; the window
 * is not deleted.
 */
#include "editor/KsMessageWindow.h"

#include "editor/ZentavoAudioProcessorEditor.h"
#include "lookandfeel/KsLookDrawing.h"

namespace
{
    int part (float fraction, int length) noexcept
    {
        return juce::jmax (0, (int) ((float) length * fraction));
    }

    juce::Rectangle<int> shrunk (juce::Rectangle<int> r, int by) noexcept
    {
        return { r.getX() + by, r.getY() + by, juce::jmax (0, r.getWidth() - 2 * by),
                 juce::jmax (0, r.getHeight() - 2 * by) };
    }
}

// For 950 by 390, the box is inset by 136 to (136, 136, 678, 118). The text area is inset by 17
// more, to (153, 153, 644, 84), then loses 8 at the bottom, leaving a height of 76 and a point
// height of about 12.2.
KsMessageWindow::Layout KsMessageWindow::computeLayout (int width, int height) noexcept
{
    Layout l;
    const juce::Rectangle<int> bounds (0, 0, juce::jmax (0, width), juce::jmax (0, height));
    l.box = shrunk (bounds, part (0.35f, bounds.getHeight()));
    l.textArea = shrunk (l.box, part (0.15f, l.box.getHeight()));
    l.textArea.removeFromBottom (part (0.1f, l.textArea.getHeight()));
    return l;
}

juce::String KsMessageWindow::aboutText()
{
    return juce::StringArray { "", " ", "", "" }.joinIntoString ("\n");
}

KsMessageWindow::KsMessageWindow (const juce::String& messageToShow, juce::Colour box, juce::Colour text)
    : message (messageToShow), boxColour (box), textColour (text)
{
    setOpaque (true);
}

KsMessageWindow::~KsMessageWindow() = default;

void KsMessageWindow::resized()
{
    layout = computeLayout (getWidth(), getHeight());
}

void KsMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (boxColour);
    g.fillRect (layout.box);

    g.setColour (textColour);
    g.setFont (KsLookDrawing::fontAtPointHeight ("SemiBold", textPointHeight (layout.textArea.getHeight()))
                   .boldened());
    g.drawFittedText (message, layout.textArea, juce::Justification::centred, 10, 0.1f);
}

void KsMessageWindow::mouseDown (const juce::MouseEvent&)
{
    auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    // Stays allocated until the next About or the editor's end.
    if (auto* window = editor->getAboutWindow())
    {
        window->setVisible (false);
        window->toBack();
    }
}
