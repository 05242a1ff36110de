/*
 * Builds and lays out the top bar of preset and menu controls. The constructor styles the buttons
 * and labels alike and routes their clicks. Preset stepping, the preset list and Save as go to the
 * parent editor, looked up at click time; Undo and Redo go to the processor's undo manager. The
 * preset button's caption follows a juce::Value given by setPresetNameValue. The main menu is
 * shown asynchronously, with SafePointers guarding its callback. computeLayout is a pure function
 * of size, which updateLayout stores and resized applies.
 */
#include "editor/Zentavo_MenuPanel.h"

#include "editor/KsOverWritePresetWndw.h"

#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"

namespace
{
    int part (float fraction, int length) noexcept
    {
        return juce::jmax (0, (int) ((float) length * fraction));
    }

    // The command of the Save as button.
    constexpr int saveAsNewCommand = 100000002;
}

Zentavo_MenuPanel::Layout Zentavo_MenuPanel::computeLayout (int width, int height) noexcept
{
    const int W = juce::jmax (0, width);
    const int H = juce::jmax (0, height);
    Layout l;

    // The bottom pixel row is the separator's.
    const int areaHeight = juce::jmax (0, H - 1);
    // Example with W = 1000 and H = 41: areaHeight is 40 and m is 7, so inner is {0, 7, 1000, 26}.
    // The logo takes 115, the maker label the rightmost 97, and the row of cells the 788 between
    // them.
    const int m = part (0.18f, areaHeight);
    const juce::Rectangle<int> inner (0, m, W, juce::jmax (0, areaHeight - 2 * m));

    l.logo = inner.withWidth (juce::jmin (W, part (0.115f, W)));
    auto rest = inner.withTrimmedLeft (l.logo.getWidth());
    const int makerWidth = juce::jmin (rest.getWidth(), part (0.85f, l.logo.getWidth()));
    l.maker = rest.withTrimmedLeft (rest.getWidth() - makerWidth);

    auto row = rest.withTrimmedRight (makerWidth);
    const int n = part (0.025f, row.getWidth());
    // The row is inset by 2.5% of its width on each side, at most half, then loses a bottom pixel:
    // in the example {134, 7, 750, 25}.
    row = row.reduced (juce::jmin (n, row.getWidth() / 2), 0);
    row.setHeight (juce::jmax (0, row.getHeight() - 1));

    int rem = row.getWidth();
    int cursor = row.getX();

    // Each width is capped at what is left of the row; the cursor advances by
    // the widths only, the 5-pixel spacing is taken from the left neighbour.
    const auto take = [&rem] (int wanted)
    {
        const int w = juce::jlimit (0, juce::jmax (0, rem), wanted);
        rem -= w;
        return w;
    };
    const auto cell = [&row] (int x, int w) { return juce::Rectangle<int> (x, row.getY(), w, row.getHeight()); };

    // Every later width is a multiple of w0, 9% of the row (67 in the example), so the cells scale
    // together; take trims them once the row runs out.
    const int w0 = take (part (0.09f, row.getWidth()));
    l.cells[0] = cell (cursor, w0);
    cursor += w0;

    const int w1 = take (part (1.2f, w0));
    l.cells[1] = cell (l.cells[0].getRight() + 5, w1);
    cursor += w1;

    const int w2 = take (part (0.45f, w0));
    l.cells[2] = cell (l.cells[1].getRight() + 5, w2);
    cursor += w2;

    // g, 12% of what remains, opens a gap before the preset name. In the example rem 573 gives g
    // 68, so cells[3] starts at cursor 379 while cells[2] ends at 321, because cursor skipped the
    // two 5-pixel spacings.
    const int g = part (0.12f, rem);
    rem -= g;
    cursor += g;

    const int w3 = take (part (2.8f, w0));
    l.cells[3] = cell (cursor, w3);
    cursor += w3;

    const int w4 = take (part (0.33f, w0));
    l.cells[4] = cell (l.cells[3].getRight() + 5, w4);
    cursor += w4;

    const int w5 = take (w4);
    l.cells[5] = cell (l.cells[4].getRight() + 5, w5);
    cursor += w5;

    const int w6 = take (part (0.7f, w0));
    l.cells[6] = cell (l.cells[5].getRight() + 5, w6);
    cursor += w6;

    const int w7 = take (part (0.9f, w0));
    l.cells[7] = cell (l.cells[6].getRight() + 5, w7);
    cursor += w7;

    // The same gap is used again before Undo if it fits, and 6 more pixels are set aside. In the
    // example rem 168 leaves 94, so Undo and Redo are 47 wide at x 784 and 836, ending at 883,
    // inside the row's right edge at 884.
    const int g2 = juce::jmin (g, rem);
    rem = juce::jmax (0, rem - g2 - 6);

    const int w8 = take (part (0.5f, rem));
    l.cells[8] = cell (cursor + g2, w8);

    const int w9 = take (w8);
    l.cells[9] = cell (l.cells[8].getRight() + 5, w9);
    return l;
}

Zentavo_MenuPanel::Zentavo_MenuPanel()
{
    // The version button only shows text: it ignores the mouse and has no ID or tooltip.
    setUpButton (versionButton, juce::String ("ver ") + versionString, {}, {});
    versionButton.setInterceptsMouseClicks (false, false);

    setUpButton (menuButton, "Menu", "menu", "Plugin Menu");
    setUpButton (presetNameButton, "Preset", "preset", "Preset");
    setUpButton (previousButton, "<", "preset_left", "Preset Change Arrow");
    setUpButton (nextButton, ">", "preset_right", "Preset Change Arrow");
    setUpButton (saveButton, "Save", "save", "Save: Overwrites the existing preset");
    setUpButton (saveAsButton, "Save as", "saveas", "Save as: Saves as a new preset");
    setUpButton (undoButton, "Undo", "undo", "Undo");
    setUpButton (redoButton, "Redo", "redo", "Redo");

    setUpLabel (logoLabel, "Dizerid azaz");
    setUpLabel (makerLabel, "Kestrune");

    // Looks the editor up when the button is clicked rather than when the panel is built, so a
    // handler does nothing while the panel has no editor ancestor.
    const auto withEditor = [this] (std::function<void (ZentavoAudioProcessorEditor&)> action)
    {
        return [this, action]
        {
            if (auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>())
                action (*editor);
        };
    };

    menuButton.onClick = [this] { showMainMenu(); };
    presetNameButton.onClick = withEditor ([this] (auto& e) { e.showPresetListMenu (&presetNameButton); });
    previousButton.onClick = withEditor ([] (auto& e) { e.stepPreset (false); });
    nextButton.onClick = withEditor ([] (auto& e) { e.stepPreset (true); });
    saveButton.onClick = [this] { showOverwriteCallOut(); };
    saveAsButton.onClick = withEditor ([] (auto& e) { e.handleMainMenuCommand (saveAsNewCommand); });
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };

    setOpaque (true);
}

Zentavo_MenuPanel::~Zentavo_MenuPanel()
{
    presetName.removeListener (this);
}

void Zentavo_MenuPanel::setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& id,
                                     const juce::String& tooltip)
{
    button.setButtonText (text);
    button.setComponentID (id);
    button.setTooltip (tooltip);
    button.setLookAndFeel (&presetButtonLook.get());

    const auto base = palette->getColour (4);
    const auto light = palette->getColour (3);
    button.setColour (juce::TextButton::buttonColourId, base.darker (0.1f));
    button.setColour (juce::TextButton::buttonOnColourId, light);
    button.setColour (juce::TextButton::textColourOffId, light.darker (0.03f));
    button.setColour (juce::TextButton::textColourOnId, base.darker (0.1f));
    addAndMakeVisible (button);
}

void Zentavo_MenuPanel::setUpLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setEditable (false, false, false);
    label.setWantsKeyboardFocus (false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setLookAndFeel (&logoLabelLook.get());
    label.setColour (juce::Label::backgroundColourId, palette->getColour (4));
    label.setColour (juce::Label::textColourId, palette->getColour (3).darker (0.03f));
    addAndMakeVisible (label);
}

// referTo makes presetName share the given value's source, so later changes reach valueChanged; an
// empty name leaves the caption as it was, "Preset" at first.
void Zentavo_MenuPanel::setPresetNameValue (const juce::Value& value)
{
    presetName.removeListener (this);
    presetName.referTo (value);
    presetName.addListener (this);

    const auto text = presetName.toString();
    if (text.isNotEmpty())
        presetNameButton.setButtonText (text);
}

void Zentavo_MenuPanel::valueChanged (juce::Value&)
{
    const auto text = presetName.toString();
    if (text.isNotEmpty())
        presetNameButton.setButtonText (text);
}

// Sized from the editor's width: at 1000 pixels the menu is at least 200 wide, with items 24 high.
juce::PopupMenu::Options Zentavo_MenuPanel::mainMenuOptions (juce::Component& editor, juce::Component& menuButton)
{
    const int width = editor.getWidth();
    return juce::PopupMenu::Options()
        .withMinimumWidth (part (0.2f, width))
        .withStandardItemHeight (part (0.024f, width))
        .withMaximumNumColumns (16)
        .withTargetComponent (&menuButton)
        .withParentComponent (&editor);
}

void Zentavo_MenuPanel::showMainMenu()
{
    auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const auto options = mainMenuOptions (*editor, menuButton);

    // Menus are asynchronous here: the choice arrives after this returns, by
    // which time the editor may be gone.
    juce::Component::SafePointer<ZentavoAudioProcessorEditor> safeEditor (editor);
    juce::Component::SafePointer<juce::TextButton> safeButton (&menuButton);
    auto menu = editor->createMainMenu();

    // The framework never calls back for a menu with no items.
    if (menu.getNumItems() == 0)
    {
        // Returns the menu button to its normal state here, because the callback that would do it
        // never comes.
        menuButton.setState (juce::Button::buttonNormal);
        return;
    }

    // Through the editor's dialog service, which stands in for the desktop
    // where there is none.
    editor->getServices().dialogs->showMenu (menu, options, [safeEditor, safeButton] (int result)
    {
        // A result of 0 means the menu was dismissed without a choice; the button is reset either
        // way.
        if (result > 0 && safeEditor != nullptr)
            safeEditor->handleMainMenuCommand (result);

        if (safeButton != nullptr)
            safeButton->setState (juce::Button::buttonNormal);
    });
}

void Zentavo_MenuPanel::undoOrRedo (bool redo)
{
    auto* editor = findParentComponentOfClass<ZentavoAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    auto& undoManager = editor->getZentavoProcessor().undoManager;
    // Each direction is taken only when the undo manager reports it possible; otherwise the click
    // does nothing.
    if (redo ? undoManager.canRedo() : undoManager.canUndo())
        redo ? undoManager.redo() : undoManager.undo();
}

void Zentavo_MenuPanel::updateLayout()
{
    recordLocalArea();
    layout = computeLayout (getWidth(), getHeight());

    separator.clear();
    separator.setUsingNonZeroWinding (true);
    // The separator runs along the bottom pixel row that computeLayout leaves out.
    const float y = (float) juce::jmax (0, getHeight() - 1);
    separator.addLineSegment ({ 0.0f, y, (float) getWidth(), y }, 1.0f);
}

void Zentavo_MenuPanel::resized()
{
    updateLayout();
    logoLabel.setBounds (layout.logo);
    makerLabel.setBounds (layout.maker);
    versionButton.setBounds (layout.cells[0]);
    // cells[1] gets no component, leaving an empty slot between the version and the menu button.
    menuButton.setBounds (layout.cells[2]);
    presetNameButton.setBounds (layout.cells[3]);
    previousButton.setBounds (layout.cells[4]);
    nextButton.setBounds (layout.cells[5]);
    saveButton.setBounds (layout.cells[6]);
    saveAsButton.setBounds (layout.cells[7]);
    undoButton.setBounds (layout.cells[8]);
    redoButton.setBounds (layout.cells[9]);
}

void Zentavo_MenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (4));
    g.setColour (palette->getColour (4).darker (0.7f));
    // addLineSegment builds the line as a thin outlined shape, so it is filled rather than
    // stroked.
    g.fillPath (separator);
}

void Zentavo_MenuPanel::showOverwriteCallOut()
{
    // Passes this panel and the Save button's bounds, which are in this panel's coordinates.
    KsOverWritePresetWndw::launch (*this, saveButton.getBounds());
}
