// The state reader's fuzz campaign, replayed: every input of its corpus (the seeds, and what the
// coverage-guided campaign found) goes through the reader as the fuzzer feeds it. The runner is
// also built with AddressSanitizer and UBSan, so an input that makes the reader read or write out
// of bounds fails there even where this build would pass it.

#include "tests/fuzz/StateInput.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

TEST (StateReaderCorpus, EveryInputTheCampaignKeptReadsCleanly)
{
    const juce::File corpus (PIVREL_FUZZ_CORPUS_FOLDER);
    auto inputs = corpus.findChildFiles (juce::File::findFiles, false);
    inputs.sort();    // one processor reads them all, in the same order on every file system
    ASSERT_FALSE (inputs.isEmpty()) << corpus.getFullPathName();

    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes)) << input.getFileName();

        const auto* broke = state_input::readAndCheck (p, static_cast<const uint8_t*> (bytes.getData()), bytes.getSize(),
                                                       buffer, midi);
        EXPECT_STREQ (broke, "") << input.getFileName();
    }
}
