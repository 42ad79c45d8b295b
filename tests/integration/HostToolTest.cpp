// The command-line host stand-in, run as a separate process on the real plug-in binary.

#include "tests/integration/PluginBinaryTest.h"
#include "tests/support/ChildProcessEnd.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace pivrel::integration
{
namespace
{
    juce::File hostTool()
    {
        // PIVREL_HOST_TOOL is a path given at build time; the tests run whatever binary sits
        // there.
        return juce::File (PIVREL_HOST_TOOL);
    }

    struct RunResult
    {
        // Stays -1 when the process cannot be started, so every exit-code expectation fails for
        // that run.
        int exitCode = -1;
        juce::String output; // stdout and stderr together
    };

    /** Runs the tool and waits for it to end; a crash or hang of the tool ends the test as one. */
    RunResult runHostTool (juce::StringArray args)
    {
        juce::StringArray command { hostTool().getFullPathName() };
        command.addArray (args);
        juce::ChildProcess process;
        RunResult result;

        // A start failure returns the default result and its empty output, so the calling test
        // reports it through its exit-code check.
        if (! process.start (test_support::throughShell (command)))
            return result;

        // The output is read to its end before waiting, so a tool that writes a lot cannot block
        // on a full pipe while the test waits for it to exit.
        result.output = process.readAllProcessOutput();
        // A run that takes longer than the 120000 limit is ended here instead of hanging the
        // suite; the collected output goes along for the failure message.
        result.exitCode = (int) test_support::waitForChildEnd (process, "the host tool", 120000, result.output);
        return result;
    }

    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // A JUCE FileOutputStream writes at the end of an existing file, so an old file left from
        // an earlier run would otherwise get the new WAV appended to it.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // Writes 24-bit integer samples. The writer owns the stream it is given and deletes it
        // with itself, which also completes the file.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), sampleRate,
                                 (unsigned int) audio.getNumChannels(), 24, {}, 0));
        // An ASSERT inside a void helper ends only the helper; the test goes on with the failure
        // recorded.
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    struct WavContents
    {
        double sampleRate = 0.0;
        unsigned int bitsPerSample = 0;
        bool isFloat = false;
        juce::AudioBuffer<float> audio;
    };

    WavContents readWav (const juce::File& file)
    {
        WavContents contents;
        juce::WavAudioFormat wav;
        // The reader takes ownership of the input stream; an unreadable or missing file gives a
        // null reader.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        // A failed read leaves sample rate 0 and an empty buffer, which the callers' rate and size
        // checks then reject.
        if (reader == nullptr)
            return contents;

        contents.sampleRate = reader->sampleRate;
        contents.bitsPerSample = reader->bitsPerSample;
        contents.isFloat = reader->usesFloatingPointData;
        contents.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        // The two trailing true arguments fill the left and right channels from the file; a mono
        // file fills its one channel.
        reader->read (&contents.audio, 0, contents.audio.getNumSamples(), 0, true, true);
        return contents;
    }

    /** A preset file: the 16-byte header ("sirB..." magic, version, total size) and a 424-byte
        payload of 94 parameter values and 12 slot types. */
    juce::MemoryBlock makePresetFile (const std::map<int, float>& values, int sizeFieldOffset = 0)
    {
        juce::MemoryOutputStream out;
        // The magic string is written as it stands; the tool compares it, it has no meaning here.
        out.write ("sirBqhmJ", 8);
        out.writeInt (0x01000000);
        // The size field is 440 by default (16 + 424). A sizeFieldOffset of 1 makes it 441 while
        // the file stays 440 bytes, the header mismatch the refusal test expects.
        out.writeInt (16 + 424 + sizeFieldOffset);

        // 94 floats of 4 bytes are 376 bytes and 12 ints add 48, giving the 424-byte payload; any
        // index missing from the map is written as 0.
        for (int i = 0; i < 94; ++i)
            out.writeFloat (values.count (i) != 0 ? values.at (i) : 0.0f);

        // Every slot type is written as 0.
        for (int slot = 0; slot < 12; ++slot)
            out.writeInt (0);

        return out.getMemoryBlock();
    }

    /** The normalised value that `list` prints for a parameter, or NaN when the line is missing. */
    double listedValue (const juce::String& listing, int index)
    {
        // Scans every line, so headers such as "name:" or "parameters:" are skipped because their
        // first token is not the index.
        for (const auto& line : juce::StringArray::fromLines (listing))
        {
            auto tokens = juce::StringArray::fromTokens (line, false);
            tokens.removeEmptyStrings();

            // containsOnly keeps the digits-only rule explicit: for index 2, a line "2 Feedback
            // 0.75 75 %" matches and yields 0.75.
            if (tokens.size() >= 3 && tokens[0] == juce::String (index) && tokens[0].containsOnly ("0123456789"))
            {
                // The name may hold blanks: the value is the second to last token.
                return tokens[tokens.size() - 2].getDoubleValue();
            }
        }

        // NaN compares unequal to everything, so a missing line fails any EXPECT_EQ on it.
        return std::numeric_limits<double>::quiet_NaN();
    }

    double reportedOutputPeak (const juce::String& output)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("output: peak "))
                return line.fromFirstOccurrenceOf ("output: peak ", false, false).getDoubleValue();

        // -1 is never within 1e-6 of a file peak above 0.05, so a missing line fails the peak
        // check.
        return -1.0;
    }
}

class HostToolTest : public PluginBinaryTest
{
protected:
    juce::String plugin() const { return pluginBinary().getFullPathName(); }
    // Scratch files sit beside the test's user data folder, inside the folders each test gets for
    // itself.
    juce::File scratch (const juce::String& name) const { return dataFolders.userDataHome().getSiblingFile (name); }
};

TEST_F (HostToolTest, listShowsTheNameTheLayoutAndEveryParameterWithItsValue)
{
    const auto result = runHostTool ({ "list", plugin() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    EXPECT_TRUE (result.output.contains ("name: Pivrel\n")) << result.output;
    EXPECT_TRUE (result.output.contains ("input: stereo")) << result.output;
    EXPECT_TRUE (result.output.contains ("output: stereo")) << result.output;
    EXPECT_TRUE (result.output.contains ("parameters: 95\n")) << result.output;
    EXPECT_TRUE (result.output.contains ("Loop Slot 1 param 1")) << result.output;

    // Exact double equality: the tool must print these default values in a form that parses back
    // to the same double.
    EXPECT_EQ (listedValue (result.output, 0), 0.65);
    EXPECT_EQ (listedValue (result.output, 1), 1.0);
    EXPECT_EQ (listedValue (result.output, 9), 0.5);
    EXPECT_EQ (listedValue (result.output, 23), 0.4);
    EXPECT_EQ (listedValue (result.output, 94), 0.0);
}

TEST_F (HostToolTest, renderingTheDemoWritesAFloatWavAndReportsItsPeak)
{
    const auto wavFile = scratch ("demo.wav");
    const auto result = runHostTool ({ "render", plugin(), "-o", wavFile.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto wav = readWav (wavFile);
    EXPECT_EQ (wav.sampleRate, 44100.0);
    EXPECT_EQ (wav.bitsPerSample, 32u);
    EXPECT_TRUE (wav.isFloat);
    ASSERT_EQ (wav.audio.getNumChannels(), 2);
    // Six seconds at 44100 Hz.
    EXPECT_EQ (wav.audio.getNumSamples(), 6 * 44100);
    EXPECT_EQ (countNonFiniteSamples (wav.audio), 0);

    const auto filePeak = juce::jmax (wav.audio.getMagnitude (0, 0, wav.audio.getNumSamples()),
                                      wav.audio.getMagnitude (1, 0, wav.audio.getNumSamples()));
    EXPECT_GT (filePeak, 0.05f);
    // The reported peak must match the peak read back from the 32-bit float file to within 1e-6.
    EXPECT_NEAR (reportedOutputPeak (result.output), filePeak, 1.0e-6) << result.output;
    EXPECT_TRUE (result.output.contains ("RMS")) << result.output;
}

TEST_F (HostToolTest, renderingAFileFollowsItsRateTheLayoutAndTheTail)
{
    const auto inFile = scratch ("mono-in.wav");
    const auto outFile = scratch ("mono-out.wav");
    // Half a second of mono at 48 kHz: 24000 samples.
    writeWav (inFile, makeTestSignal (1, 24000, 48000.0), 48000.0);

    const auto result = runHostTool ({ "render", plugin(), "-i", inFile.getFullPathName(), "-o", outFile.getFullPathName(),
                                       "--inputs", "1", "--outputs", "1", "--tail", "0.25", "--block", "100",
                                       "--tempo", "90", "--stopped", "--position", "3.5" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto wav = readWav (outFile);
    EXPECT_EQ (wav.sampleRate, 48000.0);
    EXPECT_EQ (wav.audio.getNumChannels(), 1);
    // The input length plus a 0.25 s tail at the file's 48 kHz rate: 24000 + 12000 samples.
    EXPECT_EQ (wav.audio.getNumSamples(), 24000 + 12000);
    EXPECT_EQ (countNonFiniteSamples (wav.audio), 0);
    // Only the first 24000 samples are checked for sound.
    EXPECT_GT (wav.audio.getMagnitude (0, 0, 24000), 0.05f);
}

TEST_F (HostToolTest, parameterPresetAndStateOptionsReachThePlugin)
{
    {
        // Each block runs its own processes, so no value carries from one block to the next except
        // through the state file.
        const auto result = runHostTool ({ "list", plugin(), "--param", "2=0.75", "--param", "94=1" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (listedValue (result.output, 2), 0.75);
        EXPECT_EQ (listedValue (result.output, 94), 1.0);
    }

    {
        const auto presetFile = scratch ("slow.pivrelpreset");
        // 440 bytes is the whole file that makePresetFile builds with its default size field.
        ASSERT_TRUE (presetFile.replaceWithData (makePresetFile ({ { 0, 0.3f }, { 2, 0.6f } }).getData(), 440));
        const auto result = runHostTool ({ "list", plugin(), "--preset", presetFile.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (listedValue (result.output, 0), 0.3);
        EXPECT_EQ (listedValue (result.output, 2), 0.6);
    }

    {
        const auto stateFile = scratch ("project.state");
        // The state is saved by a render run and restored by a separate list run, so the values
        // travel only through the file.
        const auto saved = runHostTool ({ "render", plugin(), "-o", scratch ("state.wav").getFullPathName(),
                                          "--param", "2=0.8", "--param", "37=1", "--save-state", stateFile.getFullPathName() });
        ASSERT_EQ (saved.exitCode, 0) << saved.output;
        ASSERT_TRUE (stateFile.existsAsFile());

        const auto result = runHostTool ({ "list", plugin(), "--state", stateFile.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (listedValue (result.output, 2), 0.8);
        EXPECT_EQ (listedValue (result.output, 37), 1.0);
    }
}

TEST_F (HostToolTest, refusesWrongCommandLinesAndUnreadableFilesWithAMessage)
{
    const auto wrongSize = scratch ("wrong-size.pivrelpreset");
    // The file is 440 bytes but its size field says 441.
    wrongSize.replaceWithData (makePresetFile ({}, 1).getData(), 440);
    const auto bare425 = scratch ("bare.pivrelpreset");
    // 425 zero bytes: neither the 440-byte preset size nor a preset header.
    bare425.replaceWithData (juce::MemoryBlock (425, true).getData(), 425);
    const auto monoAt48k = scratch ("rate.wav");
    writeWav (monoAt48k, makeTestSignal (1, 4800, 48000.0), 48000.0);
    const auto out = scratch ("refused.wav").getFullPathName();

    // Exit code 2 marks a malformed command line, 1 a well-formed request whose plug-in, index or
    // file cannot be used.
    const struct
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
    } cases[] = {
        { { "render", plugin() }, 2, "needs an output file" },
        { { "frobnicate", plugin() }, 2, "unknown command" },
        { { "list", plugin(), "--bogus" }, 2, "unknown option --bogus" },
        { { "list", plugin(), "--param", "3=1.5" }, 2, "normalised" },
        { { "list", plugin(), "--param", "3" }, 2, "INDEX=VALUE" },
        { { "list", plugin(), "--inputs", "3" }, 2, "--inputs" },
        { { "list", plugin(), "--block" }, 2, "needs a value" },
        { { "list", plugin(), "--param", "95=1" }, 1, "no parameter 95" },
        { { "list", "/nonexistent/libPivrel.so" }, 1, "no plug-in binary" },
        { { "list", plugin(), "--preset", wrongSize.getFullPathName() }, 1, "header does not match" },
        { { "list", plugin(), "--preset", bare425.getFullPathName() }, 1, "not a preset file" },
        { { "list", plugin(), "--state", "/nonexistent/state" }, 1, "cannot read the state file" },
        { { "render", plugin(), "-i", monoAt48k.getFullPathName(), "--rate", "44100", "-o", out }, 1, "nothing is resampled" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto result = runHostTool (c.args);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
    }

    // None of the refused runs, including the one render that named this file with -o, may leave
    // an output file behind.
    EXPECT_FALSE (juce::File (out).exists());
}

TEST_F (HostToolTest, helpDescribesBothCommands)
{
    // Only the help flag is given, with no command and no plug-in path.
    const auto result = runHostTool ({ "--help" });
    ASSERT_EQ (result.exitCode, 0);
    EXPECT_TRUE (result.output.contains ("pivrel-host list"));
    EXPECT_TRUE (result.output.contains ("pivrel-host render"));
    EXPECT_TRUE (result.output.contains ("--preset"));
}

} // namespace pivrel::integration
