#include "editor/browser/PresetFileDialogWindow.h"

#include "platform/TransientWindow.h"

namespace
{
    constexpr int defaultWidth = 600, defaultHeight = 500;
    constexpr int buttonBarHeight = 40, buttonWidth = 90, gap = 8;

    /** The framework's look, with one change to the folder box's label.

        While the label's text field shows, the framework makes the label modal, and a component
        that is modal when the host closes the plug-in's window makes JUCE's VST 2 wrapper keep the
        editor past the host's close call (see PresetFileDialogWindow). Each label made here is let
        out of that modal state by a message it posts when its field shows; the message is handled
        in the same pass of the event loop (under a host, its idle call, which dispatches until
        nothing waits), so the host's close call never meets it. The field still ends as before:
        Return or its loss of focus (a click elsewhere) takes the typed folder, Escape drops it. */
    class FolderBoxLook : public juce::LookAndFeel_V4
    {
    public:
        juce::Label* createComboBoxTextBox (juce::ComboBox& box) override
        {
            auto* label = juce::LookAndFeel_V4::createComboBoxTextBox (box);

            label->onEditorShow = [safeLabel = juce::Component::SafePointer<juce::Label> (label)]
            {
                juce::MessageManager::callAsync ([safeLabel]
                {
                    if (safeLabel != nullptr && safeLabel->isCurrentlyModal (false))
                        safeLabel->exitModalState (0);
                });
            };

            return label;
        }
    };

    /** The folder a text in the folder box names: the nearest existing folder of an absolute path,
        or juce::File() for any other text (the box also shows names such as "Home folder"). */
    juce::File folderNamedBy (const juce::String& text)
    {
        const auto path = text.trim().unquoted();

        if (! juce::File::isAbsolutePath (path))
            return {};

        for (juce::File f (path);; f = f.getParentDirectory())
        {
            if (f.isDirectory())
                return f;

            if (f.getParentDirectory() == f)
                return {};
        }
    }
}

//==================================================================================================
class PresetFileDialogWindow::Content : public juce::Component,
                                        private juce::FileBrowserListener
{
public:
    Content (PresetFileDialogWindow& w, const juce::String& pattern, bool isSaving, const juce::File& startFolder,
             const juce::String& proposedName)
        : window (w),
          saving (isSaving),
          filter (pattern, "*", {}),
          browser ((saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                       | juce::FileBrowserComponent::canSelectFiles,
                   saving && proposedName.isNotEmpty() ? startFolder.getChildFile (proposedName) : startFolder,
                   &filter, nullptr)
    {
        confirmButton.setButtonText (confirmText());
        cancelButton.setButtonText ("Cancel");
        confirmButton.onClick = [this] { window.confirm(); };
        cancelButton.onClick = [this] { window.cancel(); };

        // The folder box makes its label again with the new look.
        browser.setLookAndFeel (&look);

        for (auto* child : browser.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                folderBox = box;
            else if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                nameBox = field;
        }

        // The name box keeps Return and Escape to itself: Return there acts as a double-click in
        // the list does (confirm() for a file, a folder opened), and Escape is made to cancel.
        if (nameBox != nullptr)
            nameBox->onEscapeKey = [this] { window.cancel(); };

        // What has the focus first: the window wants none itself, so the focus goes to the first
        // of its parts in their focus order, here and whenever the window gains the focus.
        auto* first = saving ? static_cast<juce::Component*> (nameBox) : dynamic_cast<juce::Component*> (browser.getDisplayComponent());

        for (auto* part : { static_cast<juce::Component*> (this), static_cast<juce::Component*> (&browser), first })
            if (part != nullptr)
                part->setExplicitFocusOrder (1);

        browser.addListener (this);
        addAndMakeVisible (browser);
        addAndMakeVisible (question);
        addAndMakeVisible (confirmButton);
        addAndMakeVisible (cancelButton);
        setSize (defaultWidth, defaultHeight);
    }

    ~Content() override
    {
        if (nameBox != nullptr)
            nameBox->onEscapeKey = nullptr;

        browser.removeListener (this);
        browser.setLookAndFeel (nullptr);
    }

    /** Return and Escape that no part took for itself. */
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::returnKey)
        {
            window.confirm();
            return true;
        }

        if (key == juce::KeyPress::escapeKey)
        {
            window.cancel();
            return true;
        }

        return false;
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (gap);
        auto bar = area.removeFromBottom (buttonBarHeight).reduced (0, gap / 2);
        browser.setBounds (area);
        confirmButton.setBounds (bar.removeFromRight (buttonWidth));
        bar.removeFromRight (gap);
        cancelButton.setBounds (bar.removeFromRight (buttonWidth));
        bar.removeFromRight (gap);
        question.setBounds (bar);
    }

    /** The chosen file, a folder to open, or nothing; see PresetFileDialogWindow::confirm. */
    void confirm()
    {
        // A folder typed into the folder box, whose going there the browser has not handled yet
        // (the click on the confirm button ended the typing), is gone to first.
        if (folderBox != nullptr)
        {
            const auto typedFolder = folderNamedBy (folderBox->getText());

            if (typedFolder != juce::File() && typedFolder != browser.getRoot())
            {
                browser.setRoot (typedFolder);
                forgetQuestion();
                return;
            }
        }

        const auto file = browser.getSelectedFile (0);

        if (file.isDirectory())
        {
            browser.setRoot (file);
            forgetQuestion();
            return;
        }

        if (! saving)
        {
            if (file.existsAsFile())
                window.answer (file);

            return;
        }

        if (file.getFileName().isEmpty() || file == browser.getRoot())
            return;

        if (file.exists() && file != fileAskedAbout)
        {
            fileAskedAbout = file;
            question.setText ("\"" + file.getFileName() + "\" exists. Replace it?", juce::dontSendNotification);
            confirmButton.setButtonText ("Replace");
            return;
        }

        window.answer (file);
    }

    juce::String getQuestion() const     { return question.getText(); }

    juce::FileBrowserComponent& getBrowser() noexcept   { return browser; }

private:
    juce::String confirmText() const     { return saving ? "Save" : "Open"; }

    void forgetQuestion()
    {
        fileAskedAbout = juce::File();
        question.setText ({}, juce::dontSendNotification);
        confirmButton.setButtonText (confirmText());
    }

    // juce::FileBrowserListener. A changed choice asks again before replacing.
    void selectionChanged() override
    {
        if (browser.getSelectedFile (0) != fileAskedAbout)
            forgetQuestion();
    }

    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override   { confirm(); }
    void browserRootChanged (const juce::File&) override  { forgetQuestion(); }

    PresetFileDialogWindow& window;
    const bool saving;
    FolderBoxLook look;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::ComboBox* folderBox = nullptr;
    juce::TextEditor* nameBox = nullptr;
    juce::Label question;
    juce::TextButton confirmButton, cancelButton;
    juce::File fileAskedAbout;
};

//==================================================================================================
PresetFileDialogWindow::PresetFileDialogWindow (const juce::String& title, const juce::String& pattern, bool saving,
                                                const juce::File& startFolder, const juce::String& proposedName,
                                                Callback c, juce::Component* owner)
    : juce::DocumentWindow (title, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::AlertWindow::backgroundColourId),
                            juce::DocumentWindow::closeButton, true),
      callback (std::move (c))
{
    auto owned = std::make_unique<Content> (*this, pattern, saving, startFolder, proposedName);
    content = owned.get();
    setContentOwned (owned.release(), true);
    setResizable (true, false);
    setResizeLimits (300, 300, 2000, 2000);
    centreWithSize (getWidth(), getHeight());
    setWantsKeyboardFocus (false);

    if (owner != nullptr)
        if (auto* ownerPeer = owner->getPeer())
            ownerWindow = (juce::uint64) (juce::pointer_sized_uint) ownerPeer->getNativeHandle();

    markAsTransientOfOwner();
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
}

PresetFileDialogWindow::~PresetFileDialogWindow()
{
    callback = nullptr;
    clearContentComponent();
}

juce::FileBrowserComponent& PresetFileDialogWindow::getBrowser() noexcept
{
    return content->getBrowser();
}

void PresetFileDialogWindow::confirm()
{
    content->confirm();
}

void PresetFileDialogWindow::cancel()
{
    answer (juce::File());
}

juce::String PresetFileDialogWindow::getQuestion() const
{
    return content->getQuestion();
}

void PresetFileDialogWindow::closeButtonPressed()
{
    cancel();
}

void PresetFileDialogWindow::addToDesktop (int windowStyleFlags, void* nativeWindowToAttachTo)
{
    juce::DocumentWindow::addToDesktop (windowStyleFlags, nativeWindowToAttachTo);
    markAsTransientOfOwner();
}

void PresetFileDialogWindow::markAsTransientOfOwner()
{
    if (auto* peer = getPeer(); peer != nullptr && ownerWindow != 0)
        makeTransientForTopLevelOf ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                    (unsigned long) ownerWindow);
}

void PresetFileDialogWindow::answer (const juce::File& chosen)
{
    // The callback may replace or destroy this window: nothing here is touched after it.
    auto pending = std::exchange (callback, nullptr);
    setVisible (false);

    if (pending)
        pending (chosen);
}
