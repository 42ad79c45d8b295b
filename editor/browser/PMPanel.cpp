/*
 * Builds the browser's action bar from four picture buttons and forwards each button's click to
 * the matching delegate method. setUp wires a button's pictures, size and delegate, and derives
 * the pressed picture's name from the normal one. Save and Save As pack from the left edge, Export
 * and Load from the right. All four are as tall as the panel and as wide as their picture.
 */
#include "editor/browser/PMPanel.h"

#include "editor/browser/BrowserPictures.h"

namespace
{
    void setUp (PMSimpleButton& button, const char* picture, const char* disabledPicture, float width,
                PMSimpleButton::Delegate* delegate)
    {
        button.normalImage = BrowserPictures::get (picture);
        // The pressed picture's name is the normal one plus "_pressed", so "pm_save" becomes
        // "pm_save_pressed".
        button.pressedImage = BrowserPictures::get ((juce::String (picture) + "_pressed").toRawUTF8());
        button.disabledImage = BrowserPictures::get (disabledPicture);
        button.imageSize = { width, 24.0f };
        button.delegate = delegate;
    }
}

PMPanel::PMPanel (Delegate* d)
    : delegate (d)
{
    setUp (saveAsButton, "pm_save_as", "pm_save_as", 72.0f, this);
    // Save is the only button with a separate disabled picture; the others reuse their normal one.
    setUp (saveButton, "pm_save", "pm_save_disabled", 53.0f, this);
    setUp (importButton, "pm_load", "pm_load", 60.0f, this);
    setUp (exportButton, "pm_export", "pm_export", 68.0f, this);

    for (auto* button : { &saveAsButton, &saveButton, &importButton, &exportButton })
        addAndMakeVisible (*button);
}

PMPanel::~PMPanel() = default;

void PMPanel::resized()
{
    const float w = (float) getWidth();
    const int h = getHeight();
    const float save = saveButton.imageSize.width;
    const float saveAs = saveAsButton.imageSize.width;
    const float import = importButton.imageSize.width;
    const float exportWidth = exportButton.imageSize.width;

    saveButton.setBounds (0, 0, (int) save, h);
    saveAsButton.setBounds ((int) (save + 8.0f), 0, (int) saveAs, h);
    // With a width of 400, Export spans 332 to 400 and Load starts at 400 - 68 - 60 - 8 = 264,
    // leaving an 8 px gap.
    exportButton.setBounds ((int) (w - exportWidth), 0, (int) exportWidth, h);
    importButton.setBounds ((int) (w - exportWidth - import - 8.0f), 0, (int) import, h);
}

void PMPanel::buttonClicked (PMSimpleButton* button)
{
    // Without a delegate, clicks do nothing.
    if (delegate == nullptr)
        return;

    if (button == &saveAsButton)       delegate->saveAsClicked();
    else if (button == &saveButton)    delegate->saveClicked();
    else if (button == &importButton)  delegate->importClicked();
    else if (button == &exportButton)  delegate->exportClicked();
}
