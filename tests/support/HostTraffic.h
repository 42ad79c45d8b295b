#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace test_support
{

/** What a host hears of a processor it listens to, in order: "begin 5", "value 5 0.25", "end 5",
    and, for a display update, "program NAME" when it says the program changed ("changed NAME"
    otherwise), with the program name that the host reads in answer. Attach it with
    addListener, and remove it before it goes. */
struct HostTraffic : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ("value " + juce::String (index) + " " + juce::String (value));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + juce::String (index));
    }

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        events.push_back ((details.programChanged ? "program " : "changed ") + p->getProgramName (0));
    }

    std::vector<juce::String> events;
};

} // namespace test_support
