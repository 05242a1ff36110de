#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What the menu commands ask of the desktop: file choosers, the clipboard,
// starting the file browser or web browser, alert boxes and popup menus. Each sits behind
// a small interface so that the commands run the same with stand-ins where
// there is no display.

class KsFileChooserService
{
public:
    virtual ~KsFileChooserService() = default;

    // Asks for a file to save to; done gets the file, or an empty file when
    // the user cancelled. A request while a chooser is open is refused (false).
    virtual bool chooseFileToSave (const juce::String& title, const juce::File& startFolder,
                                   const juce::String& filter, std::function<void (const juce::File&)> done) = 0;

    // Asks for a folder, with the same rules.
    virtual bool chooseFolder (const juce::String& title, const juce::File& startFolder,
                               std::function<void (const juce::File&)> done) = 0;
};

class KsClipboardService
{
public:
    virtual ~KsClipboardService() = default;
    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String getText() = 0;
};

class KsLauncherService
{
public:
    virtual ~KsLauncherService() = default;

    // Shows a folder in the file browser. Anything that is not an existing
    // folder is refused, so that no file is ever run from here.
    virtual bool openFolder (const juce::File& folder) = 0;

    // Opens a web address in the browser.
    virtual bool openUrl (const juce::URL& url) = 0;
};

class KsDialogService
{
public:
    virtual ~KsDialogService() = default;

    // A message with one button, shown inside parent.
    virtual void showMessage (juce::Component& parent, const juce::String& message) = 0;

    // A question with two buttons, shown inside parent: done gets 1 for the
    // first button (Return), 0 for the second (Escape) or when the alert goes
    // without an answer.
    virtual void ask (juce::Component& parent, const juce::String& message, const juce::String& yesText,
                      const juce::String& noText, std::function<void (int)> done) = 0;

    // Shows a popup menu; done gets the chosen item id, 0 when dismissed.
    virtual void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> done) = 0;
};

// The alert window the dialogs show. The framework sizes it and places its
// buttons; the text is laid out again across the whole text area, because
// the framework's balanced lines break early and can leave a quoted name (a
// lone ".") on a line of its own.
class KsDialogAlert : public juce::AlertWindow
{
public:
    KsDialogAlert (const juce::String& message, juce::Component& parent);

    // The text as given; the framework keeps its own copy out of reach.
    const juce::String& getMessage() const noexcept { return message; }

    // The framework's text area for the alert's present size.
    juce::Rectangle<int> getTextArea() const;

    // The lines that paint draws.
    juce::TextLayout layoutText() const;

    void paint (juce::Graphics&) override;

private:
    const juce::String message;
};

// Lays out a dialog's message as the framework's alert does (empty title,
// two blank lines, the message in the look's message font, centred), but
// with every line filled to the width, and a quoted part kept on the line of
// the word before it unless the two together are wider than the width.
juce::TextLayout ksLayoutDialogText (juce::LookAndFeel& look, const juce::String& message, juce::Colour colour,
                                     float width);

// The four together, as an editor holds them.
struct KsEditorServices
{
    std::unique_ptr<KsFileChooserService> chooser;
    std::unique_ptr<KsClipboardService> clipboard;
    std::unique_ptr<KsLauncherService> launcher;
    std::unique_ptr<KsDialogService> dialogs;

    // The desktop's own: native choosers, the system clipboard, the desktop's
    // opener, alert windows, popup menus.
    static KsEditorServices makeSystem();
};

// Starts the desktop's opener ("xdg-open") with the target as its one
// argument: no shell is involved, so no character in a path or address can
// change the command. The process is detached and never waited for.
bool ksStartDesktopOpener (const juce::String& target);
