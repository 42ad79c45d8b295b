#pragma once

// One input of the state reader's fuzz campaign, and what must hold after it: shared by the
// libFuzzer target and by the test runners, which replay the campaign's corpus.
//
// The first input byte picks the form and the size handed to the reader; the rest is the block.

#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace state_input
{
    /** Reads the input into the processor (and, where the input asks, runs one audio block after
        it) and gives the first thing that broke: "" when everything held. The processor must be
        prepared for blocks of the buffer's length (64 samples, stereo). */
    inline const char* readAndCheck (PivrelAudioProcessor& p, const uint8_t* data, size_t size,
                                     juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        if (size == 0)
            return "";

        const auto mode = data[0];
        const auto* block = data + 1;
        const auto blockSize = (int) (size - 1);
        const bool isPreset = (mode & 1) != 0;
        const int passedSize = (mode & 0x80) != 0 ? -blockSize - 1 : blockSize;

        ProcessorInternals::readState (p, block, passedSize, isPreset);

        for (int i = 0; i < PivrelAudioProcessor::numHostParameters; ++i)
        {
            const auto v = p.getParameterValue (i);

            if (! (std::isfinite (v) && v >= 0.0f && v <= 1.0f))
                return "a parameter left 0..1";
        }

        for (int k = 0; k < 12; ++k)
        {
            const auto type = ProcessorInternals::slotRequest (p, k / 4, k % 4).type.load();

            if (type < 0 || type > 18)
                return "a slot's unit type left 0..18";
        }

        if (p.getLayoutMode() != 0 && p.getLayoutMode() != 1)
            return "the layout mode left 0..1";

        if (p.getShownRackRow() < 0 || p.getShownRackRow() > 2)
            return "the shown rack row left 0..2";

        if (const auto payload = p.getPresetLibrary().findPresetPayload (data, size))
            if (payload->offset + payload->size > size)
                return "the preset payload found lies beyond the input";

        if ((mode & 0x40) != 0)
        {
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return "the output turned non-finite";
        }

        return "";
    }
}
