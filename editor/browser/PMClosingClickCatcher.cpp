#include "editor/browser/PMClosingClickCatcher.h"

PMClosingClickCatcher::PMClosingClickCatcher()
{
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
}

PMClosingClickCatcher::~PMClosingClickCatcher()
{
    stopTimer();
}

void PMClosingClickCatcher::catchRestOfLastClick (juce::Component& host)
{
    // The pointer that pressed last: with touch, not always the main mouse.
    const juce::MouseInputSource* last = nullptr;

    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (last == nullptr || source.getLastMouseDownTime() > last->getLastMouseDownTime())
            last = &source;

    if (last == nullptr)
        return;

    const auto sincePress = (juce::Time::getCurrentTime() - last->getLastMouseDownTime()).inMilliseconds();
    const auto timeout = (juce::int64) juce::MouseEvent::getDoubleClickTimeout();

    // An event clock a little ahead of this one counts as no time at all.
    const auto remaining = (int) (timeout - juce::jlimit ((juce::int64) 0, timeout, sincePress));

    if (remaining <= 0)
        return;

    const auto at = last->getLastMouseDownPosition();
    const auto topLeft = host.getLocalPoint (nullptr, at - juce::Point<float> (reach, reach));
    const auto bottomRight = host.getLocalPoint (nullptr, at + juce::Point<float> (reach, reach));
    const auto area = juce::Rectangle<float>::leftTopRightBottom (topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
                          .getSmallestIntegerContainer()
                          .getIntersection (host.getLocalBounds());

    if (area.isEmpty())
        return;

    setBounds (area);
    host.addAndMakeVisible (this);
    startTimer (remaining);
}

void PMClosingClickCatcher::dismiss()
{
    stopTimer();

    if (auto* host = getParentComponent())
        host->removeChildComponent (this);
}

void PMClosingClickCatcher::mouseDown (const juce::MouseEvent&)
{
    // One more press of the same click: the next one may follow within the same time again.
    startTimer (juce::MouseEvent::getDoubleClickTimeout());
}

void PMClosingClickCatcher::timerCallback()
{
    dismiss();
}
