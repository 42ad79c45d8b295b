#include "editor/browser/PresetFileDialogWindow.h"

namespace
{
    constexpr int defaultWidth = 600, defaultHeight = 500;
    constexpr int buttonBarHeight = 40, buttonWidth = 90, gap = 8;
}

//==================================================================================================
class PresetFileDialogWindow::Content : public juce::Component,
                                        private juce::FileBrowserListener
{
public:
    Content (PresetFileDialogWindow& w, const juce::String& pattern, bool isSaving, const juce::File& startFolder)
        : window (w),
          saving (isSaving),
          filter (pattern, "*", {}),
          browser ((saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                       | juce::FileBrowserComponent::canSelectFiles,
                   startFolder, &filter, nullptr)
    {
        confirmButton.setButtonText (confirmText());
        cancelButton.setButtonText ("Cancel");
        confirmButton.onClick = [this] { window.confirm(); };
        cancelButton.onClick = [this] { window.cancel(); };

        browser.addListener (this);
        addAndMakeVisible (browser);
        addAndMakeVisible (question);
        addAndMakeVisible (confirmButton);
        addAndMakeVisible (cancelButton);
        setSize (defaultWidth, defaultHeight);
    }

    ~Content() override
    {
        browser.removeListener (this);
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
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::Label question;
    juce::TextButton confirmButton, cancelButton;
    juce::File fileAskedAbout;
};

//==================================================================================================
PresetFileDialogWindow::PresetFileDialogWindow (const juce::String& title, const juce::String& pattern, bool saving,
                                                const juce::File& startFolder, Callback c)
    : juce::DocumentWindow (title, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::AlertWindow::backgroundColourId),
                            juce::DocumentWindow::closeButton, true),
      callback (std::move (c))
{
    auto owned = std::make_unique<Content> (*this, pattern, saving, startFolder);
    content = owned.get();
    setContentOwned (owned.release(), true);
    setResizable (true, false);
    setResizeLimits (300, 300, 2000, 2000);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    toFront (true);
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

void PresetFileDialogWindow::answer (const juce::File& chosen)
{
    // The callback may replace or destroy this window: nothing here is touched after it.
    auto pending = std::exchange (callback, nullptr);
    setVisible (false);

    if (pending)
        pending (chosen);
}
