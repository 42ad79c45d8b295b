/*
 * Runs one rack slot: a type selector and an on/off switch above a unit panel, relaying every edit
 * to the slot's listeners. Picking a type or calling setUnitType replaces the panel via
 * createUnitPanel, and the slot's bypassed flag is pushed into each new panel. Panel gestures and
 * values pass through with the slot added; the switch is reported under bypassIndex, where 1 means
 * bypassed.
 */
#include "editor/rack/FXRackSlotView.h"

#include "editor/EmbeddedImages.h"
#include "editor/FXUnitSelectorNames.h"
#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelFactory.h"
#include "units/FXUnitType.h"

namespace
{
    // The index under which the slot's own on/off switch is reported, just past the unit parameter
    // indices 0 to 5.
    constexpr int bypassIndex = 6;
}

FXRackSlotView::FXRackSlotView()
{
    unitSelector.setJustificationType (juce::Justification::centred);
    unitSelector.setColour (juce::ComboBox::textColourId, juce::Colour (0xff31312f));
    unitSelector.setLookAndFeel (&listLookAndFeel);
    unitSelector.setWantsKeyboardFocus (false);

    // Item IDs are type + 1 because a ComboBox reserves ID 0 for no selection.
    for (int k = 0; k < FXUnitType::numTypes; ++k)
        unitSelector.addItem (juce::String (FXUnitSelectorNames[k]).toUpperCase(), k + 1);

    addAndMakeVisible (unitSelector);
    unitSelector.addListener (this);

    onOffSwitch.setParameterIndex (0);
    onOffSwitch.setCallback (this);
    onOffSwitch.setValue (0.0f);
    addAndMakeVisible (onOffSwitch);

    moveSymbol = loadEmbeddedImage ("move_symbol");
    // Builds the first panel now, so panel is set from construction on and the selector shows the
    // type.
    rebuildUnitView (true);
}

FXRackSlotView::~FXRackSlotView()
{
    // The selector must not outlive its look-and-feel's use.
    unitSelector.setLookAndFeel (nullptr);
    unitSelector.removeListener (this);
    deletePanel();
}

void FXRackSlotView::addListener (Listener* listener)
{
    listeners.add (listener);
}

void FXRackSlotView::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void FXRackSlotView::deletePanel()
{
    if (panel != nullptr)
    {
        removeChildComponent (panel.get());
        panel.reset();
    }
}

void FXRackSlotView::showTypeInSelector()
{
    // No selected item at all for the empty unit: the selector then shows no text, and a later
    // pick of "EMPTY" still reads as a change.
    unitSelector.setSelectedId (unitType == FXUnitType::empty ? 0 : unitType + 1, juce::dontSendNotification);
}

void FXRackSlotView::rebuildUnitView (bool selectInCombo)
{
    // Order matters: the old panel leaves the child list first, the new one gets its unit before
    // the bypass state, and resized places it last.
    deletePanel();

    panel = createUnitPanel (unitType);
    addAndMakeVisible (*panel);
    panel->addListener (this);
    panel->showUnitOfType (unitType);
    panel->setBypassed (bypassed);

    if (selectInCombo)
        showTypeInSelector();

    const bool hasUnit = unitType != FXUnitType::empty;
    onOffSwitch.setEnabled (hasUnit);
    onOffSwitch.setVisible (hasUnit);

    panel->toFront (false);
    resized();
}

void FXRackSlotView::setUnitType (int type)
{
    if (! FXUnitType::isValid (type))
        type = FXUnitType::empty;

    if (type == unitType)
        return;

    unitType = type;
    rebuildUnitView (true);
}

void FXRackSlotView::setBypassed (bool shouldBeBypassed)
{
    bypassed = shouldBeBypassed;
    const float switchValue = bypassed ? 0.0f : 1.0f;

    // Only a changed value is pushed, so repeating the current state leaves the switch alone.
    if (onOffSwitch.getValue() != switchValue)
        onOffSwitch.setValue (switchValue, true);

    if (panel != nullptr)
        panel->setBypassed (bypassed);
}

void FXRackSlotView::comboBoxChanged (juce::ComboBox*)
{
    // ID 0 (nothing selected) is clamped to 1 and so reads as the empty type; ID 5 gives type 4.
    const int type = juce::jmax (unitSelector.getSelectedId(), 1) - 1;

    // Picking "EMPTY" leaves the selector without a selected item, so it shows no text.
    if (type == FXUnitType::empty)
        unitSelector.setSelectedId (0, juce::dontSendNotification);

    if (type == unitType)
        return;

    unitType = type;
    rebuildUnitView (false);

    // A newly picked unit is always reported as active.
    listeners.call ([this] (Listener& l)
    {
        l.unitChanged (this);
        l.gestureBegin (this, panel.get(), bypassIndex);
        l.valueChanged (this, panel.get(), bypassIndex, 0.0f);
        l.gestureEnd (this, panel.get(), bypassIndex);
    });
}

void FXRackSlotView::valueChanged (EComponent*, int, float v)
{
    // The switch is on at 0.5 and above, but listeners get the bypass flag, so a switch value of
    // 0.3 is reported as 1.0.
    const bool b = v < 0.5f;

    if (b != bypassed)
        setBypassed (b);

    listeners.call ([this, b] (Listener& l) { l.valueChanged (this, panel.get(), bypassIndex, b ? 1.0f : 0.0f); });
}

void FXRackSlotView::gestureBegin (EComponent*, int)
{
    listeners.call ([this] (Listener& l) { l.gestureBegin (this, panel.get(), bypassIndex); });
}

void FXRackSlotView::gestureEnd (EComponent*, int)
{
    listeners.call ([this] (Listener& l) { l.gestureEnd (this, panel.get(), bypassIndex); });
}

void FXRackSlotView::gestureBegin (FXUnitView* p, int index)
{
    listeners.call ([this, p, index] (Listener& l) { l.gestureBegin (this, p, index); });
}

void FXRackSlotView::gestureEnd (FXUnitView* p, int index)
{
    listeners.call ([this, p, index] (Listener& l) { l.gestureEnd (this, p, index); });
}

void FXRackSlotView::valueChanged (FXUnitView* p, int index, float value)
{
    listeners.call ([this, p, index, value] (Listener& l) { l.valueChanged (this, p, index, value); });
}

void FXRackSlotView::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    repaint();
}

void FXRackSlotView::reloadImages (const juce::Image& background)
{
    backgroundImage = background;
    moveSymbol = loadEmbeddedImage ("move_symbol");

    // Only PivrelInsertView panels have images to reload; panels of other classes fail the cast
    // and are skipped.
    if (auto* insertView = dynamic_cast<PivrelInsertView*> (panel.get()))
        insertView->reloadImages();
}

juce::Point<int> FXRackSlotView::getMoveSymbolPosition() const
{
    const bool gate = panel != nullptr && panel->getUnitType() == FXUnitType::multibandGate;
    // The drag handle sits at x 101 for the multiband gate panel and at 195 for every other panel,
    // both at y 198.
    return { gate ? 101 : 195, 198 };
}

void FXRackSlotView::paint (juce::Graphics& g)
{
    // The 225 x 215 shadow covers the selector row and the panel below it (34 + 181).
    if (! shadow.offset.isOrigin())
        shadow.drawForRectangle (g, { 0, 0, 225, 215 });

    drawImageAt (g, backgroundImage, 0, 0, 1.0f);
    const auto handle = getMoveSymbolPosition();
    drawImageAt (g, moveSymbol, handle.x, handle.y, 1.0f);
}

void FXRackSlotView::resized()
{
    unitSelector.setBounds (46, 6, 172, 22);
    onOffSwitch.setBounds (16, 12, 21, 11);

    // Placed under the 34-pixel selector row at the 225 x 181 size the layout tables are made for.
    if (panel != nullptr)
        panel->setBounds (0, 34, 225, 181);
}
