#pragma once

#include "editor/browser/PMSimpleButton.h"

/** The browser's action bar: Save at the left with Save As beside it, Load (import) and Export at
    the right. One delegate call per completed click. Only Save is ever disabled, by the owner. */
class PMPanel : public juce::Component,
                public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void saveAsClicked() = 0;
        virtual void saveClicked() = 0;
        virtual void importClicked() = 0;
        virtual void exportClicked() = 0;
    };

    explicit PMPanel (Delegate* delegate);
    ~PMPanel() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (PMSimpleButton* button) override;

    PMSimpleButton saveAsButton, saveButton, importButton, exportButton;
    Delegate* delegate;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMPanel)
};
