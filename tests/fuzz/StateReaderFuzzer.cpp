// libFuzzer target: arbitrary bytes into the state reader (both forms, and negative sizes) and into
// the preset acceptance rule. Any crash, sanitizer report or broken invariant is a finding. What it
// finds is kept in its corpus, which the test runners replay.

#include "tests/fuzz/StateInput.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace
{
    struct FuzzWorld
    {
        FuzzWorld()
        {
            // Private, throw-away data folders: the plug-in must never see the real ones here.
            root = juce::File::createTempFile ("pivrel-fuzz");
            root.getChildFile ("user").createDirectory();
            root.getChildFile ("shared").createDirectory();
            ::setenv ("XDG_DATA_HOME", root.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_DATA_DIRS", root.getChildFile ("shared").getFullPathName().toRawUTF8(), 1);

            processor = std::make_unique<PivrelAudioProcessor>();
            processor->prepareToPlay (44100.0, 64);
        }

        ~FuzzWorld()
        {
            processor.reset();
            root.deleteRecursively();
        }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File root;
        std::unique_ptr<PivrelAudioProcessor> processor;
        juce::AudioBuffer<float> buffer { 2, 64 };
        juce::MidiBuffer midi;
    };

    FuzzWorld& world()
    {
        static FuzzWorld instance;
        return instance;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();

    if (*state_input::readAndCheck (*w.processor, data, size, w.buffer, w.midi) != 0)
        std::abort();

    return 0;
}
