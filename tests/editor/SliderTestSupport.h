#pragma once

#include "editor/PivrelSlider.h"
#include "processor/PivrelAudioProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace slider_test
{
    /** Everything a host would see of one parameter: gesture begins and ends ("begin", "end")
        and the values sent with set-value-and-notify-host ("value"), in order. */
    class ParameterLog : public widget_test::CallLog, private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p)   { parameter.addListener (this); }
        ~ParameterLog() override                                                 { parameter.removeListener (this); }

        void clear()    { calls.clear(); }

    private:
        void parameterValueChanged (int index, float v) override        { calls.push_back ({ "value", index, v, {} }); }
        void parameterGestureChanged (int index, bool starting) override { calls.push_back ({ starting ? "begin" : "end", index, 0.0f, {} }); }

        juce::AudioProcessorParameter& parameter;
    };

    /** Makes a slider as the editor's setupSlider does (182 x 62, the size of the window's
        sliders), bound to a parameter when one is given. */
    inline void setUpLikeTheEditor (PivrelSlider& slider, juce::AudioProcessorParameter* parameter,
                                    const juce::String& unit, double maximum, int width = 182, int height = 62)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 104, 25);
        slider.setRange (0.0, maximum, 1.0);
        slider.setTextValueSuffix (" " + unit);
        slider.lookAndFeel.textBoxAlignment = 0;
        slider.parameter = parameter;

        if (parameter != nullptr)
            slider.setNormalisedValue (parameter->getValue());

        slider.setDoubleClickToDefault();
        slider.setSize (width, height);
    }

    /** The slider's value text box. */
    inline juce::Label& textBox (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::logic_error ("the slider has no text box");
    }

    /** A mouse event on the component at a position, at an explicit time (the slider ignores a
        second wheel event with the time of the one before). */
    inline juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> position, juce::int64 millis,
                                     juce::ModifierKeys mods = {}, int clicks = 1)
    {
        const auto time = juce::Time (millis);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, time, position, time, clicks, false);
    }

    inline juce::MouseWheelDetails wheelBy (float deltaY)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        return wheel;
    }
}
