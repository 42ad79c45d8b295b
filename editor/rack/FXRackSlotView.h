#pragma once

#include "editor/HorizontalSwitch.h"
#include "editor/panels/FXUnitView.h"
#include "editor/rack/UnitSelectorLookAndFeel.h"

#include <memory>

/** One slot of a rack row: the row's slot picture with the unit selector, the on/off switch
    (shown once a unit is chosen), the unit's control panel and the move handle.

    The slot holds no processor state. Picking a unit, flipping the switch and moving the panel's
    controls are reported to its listeners (the rack view) with the unit parameter index, 6
    standing for the on/off switch (value 1 = switched off, 0 = active). The editor pushes values
    in through getPanel() and setBypassed, and a requested unit type through setUnitType.

    The slot itself takes no mouse clicks (a press on its picture reaches the rack view, which
    drags it); its children do. Message thread only.
*/
class FXRackSlotView : public juce::Component,
                       private juce::ComboBox::Listener,
                       private FXUnitView::Listener,
                       private BVUICallback
{
public:
    using ListLookAndFeel = UnitSelectorLookAndFeel;

    /** Receives a slot's reports (the rack view). */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void gestureBegin (FXRackSlotView* slot, FXUnitView* panel, int index) = 0;
        virtual void gestureEnd (FXRackSlotView* slot, FXUnitView* panel, int index) = 0;
        virtual void valueChanged (FXRackSlotView* slot, FXUnitView* panel, int index, float value) = 0;
        virtual void unitChanged (FXRackSlotView* slot) = 0;
    };

    FXRackSlotView();
    ~FXRackSlotView() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    int getUnitType() const noexcept                        { return unitType; }

    /** Shows a unit type that changed elsewhere (state read, swap): rebuilds the panel and
        selects the type in the selector, reporting nothing. Nothing happens for the shown type. */
    void setUnitType (int type);

    /** Rebuilds the panel for the current unit type; selectInCombo also shows the type in the
        selector (the empty unit as no text). */
    void rebuildUnitView (bool selectInCombo);

    int slotIndex = 0;                                      ///< the slot's position in its row

    bool isBypassed() const noexcept                        { return bypassed; }

    /** Takes the slot's switch-off state from the host: the switch, the panel's controls. */
    void setBypassed (bool shouldBeBypassed);

    FXUnitView* getPanel() const noexcept                   { return panel.get(); }
    void deletePanel();

    juce::ComboBox& getUnitSelector() noexcept              { return unitSelector; }
    HorizontalSwitch& getOnOffSwitch() noexcept             { return onOffSwitch; }

    /** The row's slot picture (shared by the row's slots) and the move handle picture. */
    void setBackgroundImage (const juce::Image& image);
    void reloadImages (const juce::Image& background);

    /** Where the move handle is drawn: further left for the multiband gate, whose panel needs the
        corner. */
    juce::Point<int> getMoveSymbolPosition() const;

    juce::DropShadow shadow;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    void gestureBegin (FXUnitView* panel, int index) override;
    void gestureEnd (FXUnitView* panel, int index) override;
    void valueChanged (FXUnitView* panel, int index, float value) override;

    void valueChanged (EComponent* control, int index, float value) override;
    void gestureBegin (EComponent* control, int index) override;
    void gestureEnd (EComponent* control, int index) override;

    /** The selector shows the current type; the empty unit as no text at all. */
    void showTypeInSelector();

    int unitType = 0;
    bool bypassed = true;
    std::unique_ptr<FXUnitView> panel;
    juce::ListenerList<Listener> listeners;
    ListLookAndFeel listLookAndFeel;
    juce::ComboBox unitSelector;
    HorizontalSwitch onOffSwitch;
    juce::Image backgroundImage;
    juce::Image moveSymbol;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXRackSlotView)
};
