#pragma once

#include "editor/PivrelAudioProcessorEditor.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/TemporaryFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace editor_test
{
    /** Records every host notification of a processor's parameters: "begin 5", "value 5 0.25",
        "end 5", in order. Values written without notifying the host (state reads) do not appear. */
    class ParameterLog : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ParameterLog (juce::AudioProcessor& p) : processor (p)
        {
            for (auto* parameter : processor.getParameters())
                parameter->addListener (this);
        }

        ~ParameterLog() override
        {
            for (auto* parameter : processor.getParameters())
                parameter->removeListener (this);
        }

        std::string joined() const
        {
            std::string s;

            for (auto& e : entries)
                s += (s.empty() ? "" : ", ") + e;

            return s;
        }

        std::vector<std::string> entries;

    private:
        void parameterValueChanged (int index, float value) override
        {
            entries.push_back ("value " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
        }

        void parameterGestureChanged (int index, bool starting) override
        {
            entries.push_back ((starting ? "begin " : "end ") + std::to_string (index));
        }

        juce::AudioProcessor& processor;
    };

    /** A repaint catcher: installed as an editor's cached image, it sees every repaint of the
        editor or any visible descendant (they all pass through the editor on their way up). */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                             { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>& a) override  { ++count; areas.add (a); return true; }
        void releaseResources() override {}

        int count = 0;
        juce::RectangleList<int> areas;
    };

    /** A processor in temporary data folders (so settings and presets are isolated), with the
        desktop's global scale restored afterwards; open() puts a window on it and logs every
        host notification from then on. */
    struct EditorFixture
    {
        void open()
        {
            editor = openEditor();
            log = std::make_unique<ParameterLog> (*processor);
        }

        /** One tick of the window's poll of the processor. */
        void poll() { editor->timerCallback(); }

        std::unique_ptr<PivrelAudioProcessorEditor> openEditor()
        {
            return std::make_unique<PivrelAudioProcessorEditor> (*processor);
        }

        juce::AudioProcessorParameter& parameter (int index)
        {
            return *processor->getParameters()[index];
        }

        /** Sets a parameter as the host's automation would, without a gesture of the window. */
        void setHostValue (int index, float value)
        {
            parameter (index).setValue (value);
        }

        float hostValue (int index) const
        {
            return processor->getParameters()[index]->getValue();
        }

        /** Runs one audio block with the longest synced note at the given tempo, which the
            processor has to cut to 8 seconds below 45 BPM, or with the shortest note. */
        void runBlockWithLongestNote (bool longest, double bpm = 30.0)
        {
            setHostValue (DelayParameter::sync, 1.0f);
            setHostValue (DelayParameter::time, longest ? 1.0f : 0.0f);
            ProcessorInternals::setTempoBpm (*processor, bpm);

            if (! prepared)
                processor->prepareToPlay (44100.0, 64);

            prepared = true;
            juce::AudioBuffer<float> block (2, 64);
            block.clear();
            juce::MidiBuffer midi;
            processor->processBlock (block, midi);
        }

        bool prepared = false;

        widget_test::ScopedGlobalScaleRestore globalScale;
        ScopedTemporaryDataFolders folders;
        std::unique_ptr<PivrelAudioProcessor> processor = std::make_unique<PivrelAudioProcessor>();
        std::unique_ptr<PivrelAudioProcessorEditor> editor;
        std::unique_ptr<ParameterLog> log;
    };
}
