#include "editor/PivrelSlider.h"

#include "editor/EmbeddedImages.h"

#include <cmath>

PivrelSlider::PivrelSlider()
{
    lookAndFeel.thumbImage = loadEmbeddedImage ("slider_thumb");
    setLookAndFeel (&lookAndFeel);

    // Velocity mode stays off; holding Alt alone swaps a drag into it.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::altModifier);
}

PivrelSlider::~PivrelSlider()
{
    // juce::Slider ends a drag left open only in its own destructor, where stoppedDragging is
    // no longer this class's: the host would keep the gesture open for good.
    while (openDragGestures > 0)
        endDragGesture();

    // The look-and-feel member dies before the juce::Slider part: detach it first.
    setLookAndFeel (nullptr);
}

float PivrelSlider::asProcessorReadsIt (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

double PivrelSlider::getNormalisedSpan() const
{
    return juce::jmax (getMaximum(), getMinimum()) - getMinimum();
}

double PivrelSlider::valueForNormalised (double v) const
{
    return getMinimum() + v * getNormalisedSpan();
}

double PivrelSlider::shownValueFor (double value) const
{
    // juce::Slider's own rule for a range without a snapping function.
    const auto start = getMinimum(), end = getMaximum(), step = getInterval();

    if (step > 0.0)
        value = start + step * std::floor ((value - start) / step + 0.5);

    return (value <= start || end <= start) ? start : (value >= end ? end : value);
}

void PivrelSlider::setNormalisedValue (float v)
{
    const double target = shownValueFor (valueForNormalised ((double) asProcessorReadsIt (v)));

    if (target == getValue())
        return;

    setValue (target, juce::dontSendNotification);
    updateText();
}

void PivrelSlider::followHostValue (float hostValue)
{
    if (isDragging || (hostValue == lastHostValue && ! changedByUserSinceHostValue))
        return;

    lastHostValue = hostValue;
    changedByUserSinceHostValue = false;
    setNormalisedValue (hostValue);
}

float PivrelSlider::getNormalisedValue() const
{
    const double span = getNormalisedSpan();

    if (span <= 0.0)
        return 0.0f;

    return (float) juce::jlimit (0.0, 1.0, (getValue() - getMinimum()) / span);
}

void PivrelSlider::setDoubleClickToDefault()
{
    if (parameter == nullptr)
        return;

    setDoubleClickReturnValue (true, valueForNormalised ((double) parameter->getDefaultValue()), juce::ModifierKeys());
}

void PivrelSlider::mouseDown (const juce::MouseEvent& e)
{
    isDragging = true;
    juce::Slider::mouseDown (e);
}

void PivrelSlider::mouseUp (const juce::MouseEvent& e)
{
    isDragging = false;
    juce::Slider::mouseUp (e);
}

void PivrelSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto fine = wheel;
    fine.deltaX *= 0.1f;
    fine.deltaY *= 0.1f;
    juce::Slider::mouseWheelMove (e, fine);
}

void PivrelSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    keepTextBoxOutOfTheKeyboardFocus();
}

void PivrelSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    keepTextBoxOutOfTheKeyboardFocus();
}

void PivrelSlider::keepTextBoxOutOfTheKeyboardFocus()
{
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            box->setWantsKeyboardFocus (false);
}

bool PivrelSlider::parseNumberWithUnit (const juce::String& text, double& result) const
{
    auto t = text.trim();
    const auto unit = getTextValueSuffix().trim();

    if (unit.isNotEmpty() && t.endsWithIgnoreCase (unit))
        t = t.dropLastCharacters (unit.length()).trimEnd();

    // A plain decimal number: an optional sign, digits with at most one point, at least one digit.
    auto p = t.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0, points = 0;

    for (; ! p.isEmpty(); ++p)
    {
        if (juce::CharacterFunctions::isDigit (*p))
            ++digits;
        else if (*p == '.' && points == 0)
            ++points;
        else
            return false;
    }

    if (digits == 0)
        return false;

    // juce::String's own number reading does not depend on the process locale.
    result = t.getDoubleValue();
    return true;
}

double PivrelSlider::getValueFromText (const juce::String& text)
{
    double typed = 0.0;

    // Refusing means answering the current value: the slider then changes nothing and shows
    // its value again.
    return parseNumberWithUnit (text, typed) ? typed : getValue();
}

void PivrelSlider::sendValueAsGesture()
{
    if (parameter == nullptr)
        return;

    changedByUserSinceHostValue = true;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (getNormalisedValue());
    parameter->endChangeGesture();
}

void PivrelSlider::startedDragging()
{
    if (parameter == nullptr)
        return;

    parameterInDrag = parameter;
    ++openDragGestures;
    parameter->beginChangeGesture();
}

void PivrelSlider::stoppedDragging()
{
    endDragGesture();
}

void PivrelSlider::endDragGesture()
{
    if (openDragGestures == 0)
        return;

    auto* p = parameterInDrag;

    if (--openDragGestures == 0)
        parameterInDrag = nullptr;

    p->endChangeGesture();
}

void PivrelSlider::valueChanged()
{
    // Only changes made with a notification arrive here, and this class and its owner set
    // every value of their own without one: what arrives is the user's.
    changedByUserSinceHostValue = true;

    if (parameter != nullptr)
        parameter->setValueNotifyingHost (getNormalisedValue());

    if (valueChangedCallback)
        valueChangedCallback (this);
}
