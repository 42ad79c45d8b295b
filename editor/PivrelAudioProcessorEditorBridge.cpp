// The editor's bridge to the processor: the 60 ms poll, the change listener and the callbacks
// through which the user's actions become host parameter changes.

#include "editor/PivrelAudioProcessorEditor.h"

#include "editor/CutOffPresses.h"
#include "editor/DisplayScale.h"
#include "editor/DelayParameterText.h"
#include "editor/panels/PivrelInsertView.h"
#include "platform/ReparentStandIn.h"
#include "units/FXUnitType.h"

namespace
{
    constexpr juce::uint32 darkInk = 0xff31312f;
    constexpr juce::uint32 warningRed = 0xffff0000;

    /** The descriptor row of a delay-section parameter (0..9 or 94). */
    const ParameterDescriptor& descriptorOf (int parameterIndex)
    {
        return delayParameters[parameterIndex == DelayParameter::feedbackMode ? numDelayParameterRows - 1
                                                                              : juce::jlimit (0, 9, parameterIndex)];
    }

    bool isKnobParameter (int index) noexcept
    {
        return index >= DelayParameter::modulationMix && index <= DelayParameter::mix;
    }

    /** The host index of a rack-local parameter index (as FXRackView reports them) of a row. */
    int rackParameterIndex (int rack, int index) noexcept
    {
        return PivrelWindowInterface::firstRackParameter + PivrelWindowInterface::numParametersPerRack * rack + index;
    }

    /** Hands the host tempo to a slot's panel (only the tempo-synced panels show it). */
    void showTempoInPanel (FXRackSlotView& slot, double bpm)
    {
        if (auto* panel = dynamic_cast<PivrelInsertView*> (slot.getPanel()))
            panel->setTempo (bpm);
    }

    /** Whether a rack-local index is a unit parameter (rather than a slot's on/off switch). */
    bool isUnitParameter (int index) noexcept
    {
        return index < FXRackView::firstBypassIndex;
    }
}

//==================================================================================================
bool PivrelAudioProcessorEditor::isParameterIndex (int index) noexcept
{
    return index >= 0 && index < PivrelWindowInterface::numHostParameters;
}

void PivrelAudioProcessorEditor::beginGesture (int index)
{
    if (! isParameterIndex (index))
        return;

    audioProcessor.beginParameterGesture (index);
    ++openGestures[(size_t) index];
}

void PivrelAudioProcessorEditor::setParameterNotifyingHost (int index, float value)
{
    if (isParameterIndex (index))
        audioProcessor.setParameterValueNotifyingHost (index, value);
}

void PivrelAudioProcessorEditor::endGesture (int index)
{
    if (! isParameterIndex (index))
        return;

    audioProcessor.endParameterGesture (index);

    if (openGestures[(size_t) index] > 0)
        --openGestures[(size_t) index];
}

void PivrelAudioProcessorEditor::setParameterAsGesture (int index, float value)
{
    beginGesture (index);
    setParameterNotifyingHost (index, value);
    endGesture (index);
}

//==================================================================================================
void PivrelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    presetController.refreshView();
}

std::unique_ptr<juce::MemoryBlock> PivrelAudioProcessorEditor::getState()
{
    auto state = std::make_unique<juce::MemoryBlock>();
    audioProcessor.writePresetState (*state);
    return state;
}

void PivrelAudioProcessorEditor::setState (const void* data, int size)
{
    if (data != nullptr && size > 0)
        audioProcessor.readPresetState (data, (size_t) size);
}

void PivrelAudioProcessorEditor::timerCallback()
{
    // 1. Pictures for a changed display scale.
    const auto scale = (double) primaryDisplayScale();

    if (scale != lastDisplayScale)
    {
        lastDisplayScale = scale;
        loadPictures();
        resized();
        repaint();
    }

    // 2. The delay-section controls, without notification.
    for (auto* control : controls)
        if (control != nullptr)
            control->updateFromCallback (false);

    // 3. The sliders: mode, value (unless the user holds them) and tempo.
    timeSlider.setSyncMode (getValue (DelayParameter::sync) >= 0.5f, false);
    followParameter (timeSlider, DelayParameter::time);
    const auto tempo = audioProcessor.getTempoBpm();
    timeSlider.tempoBpm = tempo;
    followParameter (feedbackSlider, DelayParameter::feedback);

    // 4. The rack rows: requested unit types, tempo (also for a panel just rebuilt), then the
    //    host values.
    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
    {
        auto& row = *rackViews[r];

        for (int s = 0; s < PivrelWindowInterface::numSlotsPerRack; ++s)
        {
            auto* slot = row.getSlot (s);
            const auto requested = audioProcessor.getRequestedSlotUnitType (r, s);
            const auto typeChanged = slot->getUnitType() != requested;

            if (typeChanged)
                slot->setUnitType (requested);

            if (typeChanged || tempo != lastTempo)
                showTempoInPanel (*slot, tempo);
        }

        pushRackValues (r);
    }

    lastTempo = tempo;

    // 5. The value overlay's fade.
    if (valueOverlay.shown || valueOverlay.alpha > 0.0f)
        valueOverlay.stepFade();

    // 6. MIX LOCK follows the processor; nothing is written back.
    const auto locked = audioProcessor.getMixLock() != 0;

    if (mixLockToggle.getToggleState() != locked)
        mixLockToggle.setToggleState (locked, juce::dontSendNotification);

    // 7. Feedback Mode, outside the controls table.
    feedbackModeBox.updateFromCallback (false);

    // 8. The delay-too-long warning.
    const auto tooLong = audioProcessor.isDelayTimeLimited();

    if (tooLong != lastDelayTooLong)
    {
        lastDelayTooLong = tooLong;
        syncBox.colours[1] = juce::Colour (tooLong ? warningRed : darkInk);
        syncBox.repaint();

        if (tooLong)
            addAndMakeVisible (tooLongDelayLabel);
        else
            removeChildComponent (&tooLongDelayLabel);
    }

    // 9. Layout and shown row.
    const auto compact = audioProcessor.getLayoutMode() == 1;

    if (compact != compactLayout)
    {
        compactLayout = compact;
        layoutToggle.state = compact ? 1 : 0;
        updateLayoutMode();
    }

    const auto storedRow = validRow (audioProcessor.getShownRackRow());

    if (storedRow != shownRow)
        showRackRow (storedRow, true);

    // 10. Presses whose release was lost, in any window of the process (a host that hides,
    //     unmaps or reparents its window keeps the editor, and another instance's window may take
    //     the next press): ended, so that the next press starts afresh.
    CutOffPresses::cancelPressesWhoseReleaseWasLost();

    // 11. Once the host has embedded the editor's window, a stand-in goes through the host's window
    //     after it, so that a host that remembers the last window reparented into its window (and
    //     moves it at the next open) remembers one that does not die with this editor.
    if (auto* peer = getPeer(); peer != nullptr && peer->getNativeHandle() != standInPassedBy)
    {
        standInPassedBy = peer->getNativeHandle();
        passStandInThroughParentOf ((unsigned long) (juce::pointer_sized_uint) standInPassedBy);
    }
}

//==================================================================================================
void PivrelAudioProcessorEditor::followParameter (PivrelSlider& slider, int index)
{
    if (slider.parameter != nullptr)
        slider.followHostValue (getValue (index));
}

void PivrelAudioProcessorEditor::valueChanged (EComponent* control, int index, float value)
{
    if (control == &syncBox)
        timeSlider.setSyncMode (value >= 0.5f, true);

    if (control != nullptr && isKnobParameter (index))
        showDelayValue (*control, index, value, false);

    setParameterNotifyingHost (index, value);
}

void PivrelAudioProcessorEditor::gestureBegin (EComponent* control, int index)
{
    beginGesture (index);

    if (control != nullptr && isKnobParameter (index))
        showDelayValue (*control, index, control->getValue(), true);
}

void PivrelAudioProcessorEditor::gestureEnd (EComponent*, int index)
{
    if (index != DelayParameter::feedbackMode)
        valueOverlay.shown = false;

    endGesture (index);
}

float PivrelAudioProcessorEditor::getValue (int index)
{
    return isParameterIndex (index) ? audioProcessor.getParameterValue (index) : 0.0f;
}

float PivrelAudioProcessorEditor::getDefaultValue (int index)
{
    return descriptorOf (index).normalisedDefault();
}

void PivrelAudioProcessorEditor::showDelayValue (EComponent& control, int index, float normalised, bool moveOverlay)
{
    const auto& record = descriptorOf (index);
    valueOverlay.text = juce::String::fromUTF8 (formatParameterValue (record, record.toDisplay (normalised)).c_str());

    if (moveOverlay)
    {
        valueOverlay.setBounds (BVChangeView::boundsAbove (control.getBounds()));
        valueOverlay.toFront (false);
        valueOverlay.shown = true;
    }

    valueOverlay.repaint();
}

//==================================================================================================
void PivrelAudioProcessorEditor::slotUnitChanged (FXRackView* rackView, FXRackSlotView* slot, int activate)
{
    const auto r = rackView->getRackIndex();
    const auto s = slot->slotIndex;

    // A pick always starts the new unit from a reset: the hand-over flag stays clear.
    juce::ignoreUnused (activate);
    audioProcessor.requestSlotUnitType (r, s, slot->getUnitType());

    // The new panel shows synced values at the host's tempo from the start.
    showTempoInPanel (*slot, audioProcessor.getTempoBpm());

    // The new unit's defaults (0 beyond its parameters), then the slot's on/off state.
    auto* panel = slot->getPanel();

    for (int p = 0; p < FXRackView::numParametersPerSlot; ++p)
        setParameterAsGesture (PivrelWindowInterface::slotParameterIndex (r, s, p),
                               panel != nullptr ? panel->getControlValue (p) : 0.0f);

    setParameterAsGesture (PivrelWindowInterface::slotParameterIndex (r, s, 6), slot->isBypassed() ? 1.0f : 0.0f);
}

void PivrelAudioProcessorEditor::slotsSwapped (FXRackView* rackView, FXRackSlotView* a, FXRackSlotView* b)
{
    const auto r = rackView->getRackIndex();
    const auto sa = a->slotIndex, sb = b->slotIndex;

    audioProcessor.requestSlotUnitSwap (r, sa, b->getUnitType(), sb, a->getUnitType());

    for (int k = 0; k < 7; ++k)
    {
        const auto ha = PivrelWindowInterface::slotParameterIndex (r, sa, k);
        const auto hb = PivrelWindowInterface::slotParameterIndex (r, sb, k);
        const auto va = getValue (ha), vb = getValue (hb);

        setParameterAsGesture (ha, vb);
        setParameterAsGesture (hb, va);
    }
}

juce::Point<int> PivrelAudioProcessorEditor::overlayAnchor (int rack, int index, FXUnitView* panel) const
{
    const auto& row = *rackViews[juce::jlimit (0, PivrelWindowInterface::numRacks - 1, rack)];
    const auto slotPosition = isUnitParameter (index) ? index / FXRackView::numParametersPerSlot
                                                      : index - FXRackView::firstBypassIndex;
    auto anchor = row.getPosition();

    if (auto* slot = row.getSlot (slotPosition))
        anchor += slot->getPosition();

    if (panel != nullptr)
    {
        anchor += panel->getPosition();
        // Past the unit parameters lies the panel's on/off switch.
        const auto area = panel->getControlArea (isUnitParameter (index) ? index % FXRackView::numParametersPerSlot
                                                                         : FXRackView::numParametersPerSlot);

        if (! area.isEmpty())
            anchor += juce::Point<int> (area.getCentreX(), area.getY());
    }

    return anchor;
}

juce::String PivrelAudioProcessorEditor::slotValueText (int rack, int index, FXUnitView* panel, float value) const
{
    if (panel == nullptr || ! isUnitParameter (index))
        return {};

    // The distortion's Drive reads a tenth as much in the Loop row.
    const auto q = index % FXRackView::numParametersPerSlot;
    const auto option = panel->getUnitType() == FXUnitType::distortion && rack == 1 && q == 0;
    return panel->getParameterText (q, value, option);
}

void PivrelAudioProcessorEditor::parameterChanged (int rack, int index, FXUnitView* panel, float value)
{
    setParameterNotifyingHost (rackParameterIndex (rack, index), value);

    const auto anchor = overlayAnchor (rack, index, panel);
    valueOverlay.text = slotValueText (rack, index, panel, value);
    valueOverlay.setBounds (anchor.x - 32, anchor.y - 28, 64, 18);
    valueOverlay.repaint();
    valueOverlay.toFront (false);
    valueOverlay.shown = true;
}

void PivrelAudioProcessorEditor::parameterGestureBegin (int rack, int index, FXUnitView* panel)
{
    beginGesture (rackParameterIndex (rack, index));

    valueOverlay.text = panel != nullptr && isUnitParameter (index)
                            ? slotValueText (rack, index, panel, panel->getControlValue (index % FXRackView::numParametersPerSlot))
                            : juce::String();
    valueOverlay.repaint();
}

void PivrelAudioProcessorEditor::parameterGestureEnd (int rack, int index, FXUnitView*)
{
    endGesture (rackParameterIndex (rack, index));
    valueOverlay.shown = false;
}
