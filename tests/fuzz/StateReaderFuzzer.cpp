// libFuzzer target: arbitrary bytes into the state reader (both forms, and negative sizes) and into
// the preset acceptance rule. Any crash, sanitizer report or broken invariant is a finding.
//
// The first input byte picks the form and the size handed to the reader; the rest is the block.

#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include <juce_events/juce_events.h>

#include <cmath>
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

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();
    auto& p = *w.processor;

    if (size == 0)
        return 0;

    const auto mode = data[0];
    const auto* block = data + 1;
    const auto blockSize = (int) (size - 1);
    const bool isPreset = (mode & 1) != 0;
    const int passedSize = (mode & 0x80) != 0 ? -blockSize - 1 : blockSize;

    ProcessorInternals::readState (p, block, passedSize, isPreset);

    for (int i = 0; i < PivrelAudioProcessor::numHostParameters; ++i)
    {
        const auto v = p.getParameterValue (i);
        check (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }

    for (int k = 0; k < 12; ++k)
    {
        const auto type = ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load();
        check (type >= 0 && type <= 18);
    }

    check (p.getLayoutMode() == 0 || p.getLayoutMode() == 1);
    check (p.getShownRackRow() >= 0 && p.getShownRackRow() <= 2);

    if (const auto payload = p.getPresetLibrary().findPresetPayload (data, size))
        check (payload->offset + payload->size <= size);

    if ((mode & 0x40) != 0)
    {
        w.buffer.clear();
        w.buffer.setSample (0, 0, 1.0f);
        p.processBlock (w.buffer, w.midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                check (std::isfinite (w.buffer.getSample (ch, i)));
    }

    return 0;
}
