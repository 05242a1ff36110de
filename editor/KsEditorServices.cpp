/*
 * Provides the desktop implementations behind the editor's service interfaces, and the alert
 * window they show. makeSystem builds one of each. The file chooser allows one open dialog at a
 * time, and the clipboard forwards to the system clipboard. The launcher checks folders and web
 * addresses before passing them to ksStartDesktopOpener. The dialogs create a KsDialogAlert inside
 * a parent component and run it modally. The alert paints its message through ksLayoutDialogText,
 * which wraps each line with wrapLine and lineWidth before building the text layout.
 */
#include "editor/KsEditorServices.h"

#include <cerrno>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
    class SystemFileChooser : public KsFileChooserService
    {
    public:
        // Asks for a file to save, and warns before an existing file is overwritten.
        bool chooseFileToSave (const juce::String& title, const juce::File& startFolder, const juce::String& filter,
                               std::function<void (const juce::File&)> done) override
        {
            return launch (title, startFolder, filter,
                           juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                               | juce::FileBrowserComponent::warnAboutOverwriting,
                           std::move (done));
        }

        bool chooseFolder (const juce::String& title, const juce::File& startFolder,
                           std::function<void (const juce::File&)> done) override
        {
            return launch (title, startFolder, {},
                           juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                           std::move (done));
        }

    private:
        // The open flag allows only one chooser at a time. It is set before launching and cleared
        // when the result arrives, so a second request in between returns false and its done is
        // never called.
        bool launch (const juce::String& title, const juce::File& startFolder, const juce::String& filter, int flags,
                     std::function<void (const juce::File&)> done)
        {
            if (open)
                return false;

            open = true;
            // The previous chooser is only ever replaced here, which happens after its callback
            // has cleared open.
            chooser = std::make_unique<juce::FileChooser> (title, startFolder, filter, true);

            // The chooser is a member: when its owner goes first, the chooser
            // goes with it and the callback never runs.
            chooser->launchAsync (flags, [this, done = std::move (done)] (const juce::FileChooser& fc)
            {
                open = false;
                const auto result = fc.getResult();
                if (done)
                    done (result);
            });
            // True means only that the chooser was shown. The chosen file arrives later through
            // done.
            return true;
        }

        std::unique_ptr<juce::FileChooser> chooser;
        bool open = false;
    };

    class SystemClipboard : public KsClipboardService
    {
    public:
        void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
        juce::String getText() override                   { return juce::SystemClipboard::getTextFromClipboard(); }
    };

    class SystemLauncher : public KsLauncherService
    {
    public:
        bool openFolder (const juce::File& folder) override
        {
            // Anything that is not an existing directory, including a plain file, is refused
            // before the opener runs.
            if (! folder.isDirectory())
                return false;

            return ksStartDesktopOpener (folder.getFullPathName());
        }

        bool openUrl (const juce::URL& url) override
        {
            // Web pages only: any other scheme could name a program or file.
            const auto scheme = url.getScheme();
            // A URL with a file or other scheme fails the scheme test, and an http URL with no
            // host fails the domain test.
            if (! url.isWellFormed() || (scheme != "https" && scheme != "http") || url.getDomain().isEmpty())
                return false;

            // toString (true) includes the query parameters, so the address passed on is complete.
            return ksStartDesktopOpener (url.toString (true));
        }
    };

    class SystemDialogs : public KsDialogService
    {
    public:
        void showMessage (juce::Component& parent, const juce::String& message) override
        {
            // An empty noText selects the one-button branch of show.
            show (parent, message, "ok", {}, nullptr);
        }

        void ask (juce::Component& parent, const juce::String& message, const juce::String& yesText,
                  const juce::String& noText, std::function<void (int)> done) override
        {
            show (parent, message, yesText, noText, std::move (done));
        }

        void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                       std::function<void (int)> done) override
        {
            // Works on a copy, because the menu arrives as a const reference.
            juce::PopupMenu shown (menu);
            shown.showMenuAsync (options, [done = std::move (done)] (int result)
            {
                if (done)
                    done (result);
            });
        }

    private:
        // The alert is created with new. Passing true as the last argument to enterModalState
        // makes it delete itself when dismissed, which ends its ownership.
        static void show (juce::Component& parent, const juce::String& message, const juce::String& yesText,
                          const juce::String& noText, std::function<void (int)> done)
        {
            auto* alert = new KsDialogAlert (message, parent);

            if (noText.isEmpty())
            {
                // With only one button, both Return and Escape give result 1.
                alert->addButton (yesText, 1, juce::KeyPress (juce::KeyPress::returnKey),
                                  juce::KeyPress (juce::KeyPress::escapeKey));
            }
            else
            {
                alert->addButton (yesText, 1, juce::KeyPress (juce::KeyPress::returnKey));
                alert->addButton (noText, 0, juce::KeyPress (juce::KeyPress::escapeKey));
            }

            // Shown inside the editor rather than as a window of its own, as
            // a plug-in's windows belong to the host.
            parent.addAndMakeVisible (alert);
            // Centred in the parent, and clamped to 0 when the alert is larger than the parent.
            alert->setTopLeftPosition (juce::jmax (0, (parent.getWidth() - alert->getWidth()) / 2),
                                       juce::jmax (0, (parent.getHeight() - alert->getHeight()) / 2));
            alert->enterModalState (true, juce::ModalCallbackFunction::create ([done = std::move (done)] (int result)
            {
                if (done)
                    done (result);
            }), true);
        }
    };
}

namespace
{
    // Measured as the framework's layout measures a line: word by word, each
    // run of spaces as one piece.
    float lineWidth (const juce::Font& font, const juce::String& line)
    {
        // Example: "ab  c" is measured as the pieces "ab", "  " and "c", with their widths added.
        float width = 0.0f;
        auto rest = line;

        while (rest.isNotEmpty())
        {
            const auto isSpace = rest[0] == ' ';
            auto length = 1;

            while (length < rest.length() && (rest[length] == ' ') == isSpace)
                ++length;

            width += font.getStringWidthFloat (rest.substring (0, length));
            rest = rest.substring (length);
        }

        return width;
    }

    // Breaks one line of the message where it would pass the width.
    juce::StringArray wrapLine (const juce::Font& font, const juce::String& line, float width)
    {
        const auto fits = [&] (const juce::String& text) { return lineWidth (font, text) <= width; };

        juce::StringArray units;

        // fromTokens splits on single spaces, so runs of spaces in the message are not kept. A
        // word starting with a quote joins the unit before it when the two fit together.
        for (const auto& word : juce::StringArray::fromTokens (line, " ", {}))
        {
            if (word.startsWithChar ('"') && ! units.isEmpty() && fits (units[units.size() - 1] + " " + word))
                units.getReference (units.size() - 1) << " " << word;
            else
                units.add (word);
        }

        juce::StringArray lines;

        // An empty input line still yields one empty line, so blank lines in the message survive
        // wrapping.
        if (units.isEmpty())
            lines.add ({});

        // Greedy filling: each unit goes onto the current line if it still fits, and otherwise
        // starts a new line. A single unit wider than width still gets a line of its own.
        for (const auto& unit : units)
        {
            if (! lines.isEmpty() && fits (lines[lines.size() - 1] + " " + unit))
                lines.getReference (lines.size() - 1) << " " << unit;
            else
                lines.add (unit);
        }

        return lines;
    }
}

juce::TextLayout ksLayoutDialogText (juce::LookAndFeel& look, const juce::String& message, juce::Colour colour,
                                     float width)
{
    const auto font = look.getAlertWindowMessageFont();
    juce::StringArray lines;

    for (const auto& line : juce::StringArray::fromLines (message))
        lines.addArray (wrapLine (font, line, width));

    juce::AttributedString text;
    // An empty title in the title font, then two line breaks before the message, as the header
    // describes.
    text.append ({}, look.getAlertWindowTitleFont());
    text.append ("\n\n" + lines.joinIntoString ("\n"), font);
    text.setColour (colour);
    text.setJustification (juce::Justification::centredTop);

    // Lines come already broken; the layout breaks only a single word (a long
    // path) that is wider than the area by itself.
    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

KsDialogAlert::KsDialogAlert (const juce::String& messageText, juce::Component& parent)
    : juce::AlertWindow ({}, messageText, juce::MessageBoxIconType::NoIcon, &parent),
      message (messageText.substring (0, 2048))   // as much as the framework sized the window for
{
}

juce::Rectangle<int> KsDialogAlert::getTextArea() const
{
    // The gap is applied on the left, right and top only. The height loses a single gap.
    constexpr int edgeGap = 10;
    return { edgeGap, edgeGap, juce::jmax (0, getWidth() - edgeGap * 2), juce::jmax (0, getHeight() - edgeGap) };
}

juce::TextLayout KsDialogAlert::layoutText() const
{
    return ksLayoutDialogText (getLookAndFeel(), getMessage(), findColour (textColourId),
                               (float) getTextArea().getWidth());
}

void KsDialogAlert::paint (juce::Graphics& g)
{
    // The dialogs add no text boxes, combo boxes or custom components, so
    // the box with its text is all the framework's paint would draw.
    auto layout = layoutText();
    // The layout is built again on each paint from the alert's current width.
    getLookAndFeel().drawAlertBox (g, *this, getTextArea(), layout);
}

KsEditorServices KsEditorServices::makeSystem()
{
    KsEditorServices services;
    services.chooser = std::make_unique<SystemFileChooser>();
    services.clipboard = std::make_unique<SystemClipboard>();
    services.launcher = std::make_unique<SystemLauncher>();
    services.dialogs = std::make_unique<SystemDialogs>();
    return services;
}

bool ksStartDesktopOpener (const juce::String& target)
{
   #if JUCE_LINUX || JUCE_MAC
    #if JUCE_MAC
     const char* opener = "open";
    #else
     const char* opener = "xdg-open";
    #endif

    // Everything the child needs is prepared before fork: between fork and
    // exec only async-signal-safe calls are allowed in a threaded process.
    const std::string argument (target.toRawUTF8());
    char* const argv[] = { const_cast<char*> (opener), const_cast<char*> (argument.c_str()), nullptr };

    // Returns false only when the first fork fails. A failed exec shows only in the grandchild's
    // exit status of 127, which nothing here reads.
    const auto child = fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        // A second fork leaves the opener an orphan that init reaps, so the
        // host never collects a zombie from us.
        if (fork() == 0)
        {
            execvp (opener, argv);
            _exit (127);
        }
        // The intermediate child exits at once, whether or not its own fork succeeded.
        _exit (0);
    }

    int status = 0;
    // Retries when a signal interrupts the wait. The result is true when the intermediate child
    // exited normally with status 0.
    while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
   #else
    juce::ignoreUnused (target);
    return false;
   #endif
}
