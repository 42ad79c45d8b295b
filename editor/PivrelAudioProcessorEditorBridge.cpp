// The editor's bridge to the processor: the 60 ms poll, the change listener and the callbacks
// through which the user's actions become host parameter changes.

#include "editor/PivrelAudioProcessorEditor.h"

#include "editor/DisplayScale.h"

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

//==================================================================================================
void PivrelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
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

    // 3. The value overlay's fade.
    if (valueOverlay.shown || valueOverlay.alpha > 0.0f)
        valueOverlay.stepFade();

    // 4. MIX LOCK follows the processor; nothing is written back.
    const auto locked = audioProcessor.getMixLock() != 0;

    if (mixLockToggle.getToggleState() != locked)
        mixLockToggle.setToggleState (locked, juce::dontSendNotification);

    // 5. Feedback Mode, outside the controls table.
    const auto feedbackMode = getValue (DelayParameter::feedbackMode);

    if (feedbackMode != feedbackModeBox.getValue())
        feedbackModeBox.setValue (feedbackMode);

    // 6. The delay-too-long warning.
    const auto tooLong = audioProcessor.isDelayTimeLimited();

    if (tooLong != lastDelayTooLong)
    {
        lastDelayTooLong = tooLong;
        syncBox.colours[1] = juce::Colour (tooLong ? warningRed : darkInk);
        syncBox.repaint();

        if (tooLong && tooLongDelayLabel.getParentComponent() == nullptr)
            addAndMakeVisible (tooLongDelayLabel);
        else if (! tooLong && tooLongDelayLabel.getParentComponent() == this)
            removeChildComponent (&tooLongDelayLabel);
    }

    // 7. Layout and shown row.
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
}

//==================================================================================================
void PivrelAudioProcessorEditor::valueChanged (EComponent* control, int index, float value)
{
    if (index != DelayParameter::feedbackMode && control != nullptr && isKnobParameter (index))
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
    juce::ignoreUnused (index, normalised);

    if (moveOverlay)
    {
        valueOverlay.setBounds (BVChangeView::boundsAbove (control.getBounds()));
        valueOverlay.toFront (false);
        valueOverlay.shown = true;
    }

    valueOverlay.repaint();
}
