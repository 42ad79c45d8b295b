// pivrel-host: a command-line stand-in for a VST 2 host. It loads a plug-in binary the way a host
// does, lists what the plug-in exposes, and renders audio files through it offline.

#include "editor/BVWindowZoom.h"
#include "platform/WindowManagerAtoms.h"
#include "presets/PresetFormat.h"
#include "tools/host/EditorSession.h"
#include "tools/host/LeftOpen.h"
#include "tools/host/PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>
#include <unistd.h>

namespace
{
using pivrel::hosting::PluginHost;

// Returned when the plug-in, a file or the window cannot be loaded, read or written, when a run
// throws RunError, and by the leave-open rounds when a dialog outlives the close; a successful run
// returns 0.
constexpr int exitFailure = 1;
// Returned for any UsageError and when the tool is started with no arguments at all.
constexpr int exitUsage = 2;

/** Renders longer than this many seconds of audio show a progress bar. */
constexpr double progressBarThresholdSeconds = 10.0;

// Printed by main on --help or -h, and to stderr when there are no arguments. The ranges and
// defaults it states (channels, block size, tempo, wait, repeat, idle time) are the ones
// parseCommandLine checks and Options holds, so changing one side means changing the other.
const char* const helpText = R"(pivrel-host: load a VST 2 plug-in binary as a host does, list it, render audio through it.

Usage:
  pivrel-host list   PLUGIN [setup options]
  pivrel-host render PLUGIN -o OUTPUT.wav [-i INPUT.wav] [setup options] [render options]
  pivrel-host show   PLUGIN [setup options] [show options]
  pivrel-host --help

PLUGIN is the plug-in's shared object (for example Pivrel_artefacts/Release/VST/libPivrel.so).

list    prints the plug-in's name, its channel layout and every parameter with its index,
        name, normalised value and value text, after the setup options are applied.
render  runs an audio file (or, without -i, a built-in demo signal) through the plug-in
        block by block, writes the result as a 32-bit float WAV file and prints the output's
        peak and RMS level. Renders longer than 10 seconds show a progress bar on stderr
        when stderr is a terminal.
show    opens the plug-in's editor in a window on the X display (run it under xvfb-run on
        a machine without one), works the window as a user would (zoom menu, layout
        toggle, row stepper, preset name), lets it sit, optionally writes a screenshot,
        and prints the time the host's open call took, the time until the window showed
        its first content, the window's size as the host sees it, and the CPU time the
        whole process used per second while the window sat untouched.

Setup options (both commands; applied in this order: layout, state, preset, parameters):
  --inputs N           input channels asked from the plug-in: 1 (mono) or 2 (stereo); default 2
  --outputs N          output channels asked from the plug-in: 1 or 2; default 2
  --state FILE         restore a host-state block, as a host restores a project
                       (a block written by --save-state)
  --preset FILE        load a preset file: a 16-byte header followed by the 424-byte payload,
                       or a bare 424-byte payload. The header is checked and stripped and the
                       payload goes to the plug-in through the VST 2 program-chunk call.
  --param INDEX=VALUE  set parameter INDEX (from 0) to the normalised VALUE (0 to 1);
                       may be given many times

Show options:
  --zoom PERCENT       pick a zoom step in the window's zoom menu: 75, 100, 125, 150, 175 or
                       200 (the plug-in stores it in its settings, as for a user's pick)
  --layout NAME        large or compact: click the layout toggle when the other is shown
  --row NAME           pre, loop or post: step the compact layout's row stepper to it
  --browser            click the preset name to open the preset browser
  --wait SECONDS       how long the window sits untouched at the end; default 1
  --play               play audio through the plug-in in real time while the window is open
  --screenshot FILE    write what the window shows at the end as a PNG file
  --hold-until FILE    after working the window, keep it open for someone else to drive
                       (a person, or a test with xdotool) until FILE exists, then go on as
                       usual. When the hold begins, prints "holding: window 0x..." with the X id
                       of the host's top-level window; at the end, prints every parameter whose
                       value differs from the one it had when the window opened, one line
                       each: "changed: INDEX NAME = VALUE", then the value's text in brackets.
  --leave-open WHAT    instead of the above: open the window, open WHAT in it and let the host
                       close the window with it open, then idle the plug-in as a host does.
                       WHAT is load-dialog, export-dialog, save-as, delete (the first preset the
                       browser lists; needs one in the user folder), unit-menu or zoom-menu, or
                       a file dialog with one of its parts in use: load-dialog-folder-edited,
                       export-dialog-folder-edited (the folder box clicked into a text field),
                       load-dialog-name-typed, export-dialog-name-typed (the file name box
                       typed into), load-dialog-row-selected, export-dialog-row-selected (the
                       list's first row clicked) or export-replace-question (the first row
                       clicked, then Save: the question whether to replace it). The selected
                       row and the question need a preset file in the folder the dialogs start
                       in, the home folder. The window must open in the large layout at 100 %.
                       A file dialog still shown right after the host's close call is reported
                       ("still shown after the close: TITLE") and makes the exit status 1. The
                       plug-in is closed after the last round.
  --repeat N           with --leave-open: do that N times, 1 to 1000; default 1
  --idle-after MS      with --leave-open: how long the host idles the plug-in after each close
                       (its own message loop and effEditIdle every 20 ms), 0 to 60000; default 1000

Render options:
  -i, --input FILE     WAV or AIFF file to process (mono or stereo). Without it a 6-second
                       built-in demo signal is rendered: four plucked notes, then silence for
                       the echoes.
  -o, --output FILE    the output WAV file (32-bit float); replaced if it exists
  --rate HZ            sample rate; default: the input file's rate, else 44100. It must equal
                       the input file's rate (nothing is resampled).
  --block N            block size in samples, 1 to 65536; default 512
  --tempo BPM          host tempo, above 0 and up to 999; default 120
  --playing            the host transport plays during the render (default)
  --stopped            the host transport stands still during the render
  --position BEATS     song position of the first sample, in beats (0 or more); default 0
  --tail SECONDS       silence appended after the input so that echoes ring out; default 0
  --save-state FILE    after the render, write the plug-in's host-state block to FILE
  --quiet              no progress bar

Channels: a mono file fed to a stereo input goes to both channels; a stereo file fed to a
mono input is mixed down. The output file has as many channels as the plug-in's output.

Exit status: 0 on success, 1 when the plug-in or a file cannot be loaded or written,
2 for a wrong command line.
)";

// Thrown only while the command line is read; main turns it into a message plus a pointer to
// --help, and exit status 2.
struct UsageError
{
    juce::String message;
};

// Filled once by parseCommandLine and then only read. Every option is accepted with every command;
// each run function reads only the fields it uses.
struct Options
{
    juce::String command;
    juce::File plugin;
    juce::File input, output, stateFile, presetFile, saveStateFile;
    // Kept in command-line order and applied in that order by loadAndSetUp, so when an index is
    // given twice the later value wins.
    std::vector<std::pair<int, float>> parameters;
    // At the default of 2 and 2, loadAndSetUp makes no layout request and the plug-in keeps its
    // own layout.
    int inputChannels = 2, outputChannels = 2;
    double sampleRate = 0.0; // 0: from the input, else 44100
    int blockSize = 512;
    double tempo = 120.0;
    bool playing = true;
    double positionBeats = 0.0;
    double tailSeconds = 0.0;
    bool quiet = false;
    // Read only by the show command; runShow copies it to add the hold callback.
    pivrel::hosting::ShowOptions show;
    // When set, show runs the close-with-something-open rounds instead of a show session, and
    // repeat and idleAfterClosing apply.
    std::optional<pivrel::hosting::LeftOpen> leaveOpen;
    int repeat = 1;
    // In milliseconds.
    int idleAfterClosing = 1000;
};

// Reads the whole text as a finite number or throws. Leading and trailing spaces are trimmed
// first, but the error quotes the text as given.
double parseNumber (const juce::String& text, const juce::String& option)
{
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    // The end pointer must reach the terminating zero, so "12abc" fails. The empty check catches
    // blank or all-space text, and isfinite rejects "inf" and "nan", which strtod itself accepts.
    if (utf8.empty() || end == nullptr || *end != 0 || ! std::isfinite (value))
        throw UsageError { option + " needs a number, not \"" + text + "\"" };

    return value;
}

// Built on parseNumber, so any form strtod reads is allowed as long as it is whole: "1e3" passes
// as 1000 where the range allows it, while "2.5" fails the floor test.
int parseInteger (const juce::String& text, const juce::String& option, int minimum, int maximum)
{
    const auto value = parseNumber (text, option);

    if (value != std::floor (value) || value < minimum || value > maximum)
        throw UsageError { option + " needs a whole number from " + juce::String (minimum) + " to "
                           + juce::String (maximum) + ", not \"" + text + "\"" };

    // The range check above keeps the value within int, so this cast cannot overflow.
    return (int) value;
}

// Maps a --leave-open name to its value. An unknown name throws with every accepted name listed.
pivrel::hosting::LeftOpen parseLeftOpen (const juce::String& name)
{
    if (const auto what = pivrel::hosting::leftOpenNamed (name))
        return *what;

    throw UsageError { "--leave-open takes " + pivrel::hosting::namesOfLeftOpen().joinIntoString (", ") };
}

// Reads the arguments in one pass, with options and the two positional arguments in any order,
// then checks the command and what it needs.
Options parseCommandLine (const juce::StringArray& args)
{
    Options options;
    int i = 0;

    // Takes the argument after the option and moves i onto it, so the loop's ++i then skips the
    // value. It throws when the option is the last argument.
    auto next = [&] (const juce::String& option) -> juce::String
    {
        if (i + 1 >= args.size())
            throw UsageError { option + " needs a value" };

        return args[++i];
    };

    // A relative path is resolved against the current working directory; JUCE's getChildFile
    // returns an absolute path unchanged.
    auto fileArgument = [&] (const juce::String& option)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (next (option));
    };

    juce::StringArray positional;

    // Each option is matched by exact text; an option given twice keeps its last value, except
    // --param, which adds up.
    for (; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--inputs")             options.inputChannels = parseInteger (next (arg), arg, 1, 2);
        else if (arg == "--outputs")       options.outputChannels = parseInteger (next (arg), arg, 1, 2);
        else if (arg == "--state")         options.stateFile = fileArgument (arg);
        else if (arg == "--preset")        options.presetFile = fileArgument (arg);
        else if (arg == "--save-state")    options.saveStateFile = fileArgument (arg);
        else if (arg == "-i" || arg == "--input")   options.input = fileArgument (arg);
        else if (arg == "-o" || arg == "--output")  options.output = fileArgument (arg);
        else if (arg == "--rate")
        {
            options.sampleRate = parseNumber (next (arg), arg);

            // Checked only here; readInput later requires an input file's rate to equal this one
            // within 0.5 Hz.
            if (options.sampleRate < 8000.0 || options.sampleRate > 384000.0)
                throw UsageError { "--rate must lie between 8000 and 384000 Hz" };
        }
        else if (arg == "--block")         options.blockSize = parseInteger (next (arg), arg, 1, 65536);
        else if (arg == "--tempo")
        {
            options.tempo = parseNumber (next (arg), arg);

            if (options.tempo <= 0.0 || options.tempo > 999.0)
                throw UsageError { "--tempo must lie above 0 and up to 999 BPM" };
        }
        else if (arg == "--playing")       options.playing = true;
        else if (arg == "--stopped")       options.playing = false;
        else if (arg == "--position")
        {
            options.positionBeats = parseNumber (next (arg), arg);

            if (options.positionBeats < 0.0)
                throw UsageError { "--position must not be negative" };
        }
        else if (arg == "--tail")
        {
            options.tailSeconds = parseNumber (next (arg), arg);

            if (options.tailSeconds < 0.0 || options.tailSeconds > 3600.0)
                throw UsageError { "--tail must lie between 0 and 3600 seconds" };
        }
        else if (arg == "--param")
        {
            const auto assignment = next (arg);

            if (! assignment.containsChar ('='))
                throw UsageError { "--param needs INDEX=VALUE, not \"" + assignment + "\"" };

            // Checked only against an upper bound of 1 << 20 here; loadAndSetUp checks it against
            // the plug-in's real parameter count.
            const auto index = parseInteger (assignment.upToFirstOccurrenceOf ("=", false, false), arg, 0, 1 << 20);
            // The value is everything after the first '=', so "3=0.5=1" fails as a number.
            const auto value = parseNumber (assignment.fromFirstOccurrenceOf ("=", false, false), arg);

            if (value < 0.0 || value > 1.0)
                throw UsageError { "--param values are normalised: 0 to 1, not " + juce::String (value) };

            options.parameters.emplace_back (index, (float) value);
        }
        else if (arg == "--quiet")         options.quiet = true;
        else if (arg == "--zoom")
        {
            constexpr auto& steps = BVWindowZoom::percentages;
            // The range check runs first, against the table's first and last entries.
            // indexOfZoomStep then rejects values in between that are not steps, such as a number
            // lying between two listed steps.
            options.show.zoomPercent = parseInteger (next (arg), arg, steps[0], steps[BVWindowZoom::numItems - 1]);

            if (pivrel::hosting::indexOfZoomStep (options.show.zoomPercent) < 0)
            {
                juce::StringArray allButLast;

                // Builds the message's "a, b or c" form from the same table, so the message
                // follows the table if its steps change.
                for (int step = 0; step < BVWindowZoom::numItems - 1; ++step)
                    allButLast.add (juce::String (steps[step]));

                throw UsageError { "--zoom takes " + allButLast.joinIntoString (", ") + " or "
                                   + juce::String (steps[BVWindowZoom::numItems - 1]) };
            }
        }
        else if (arg == "--layout")
        {
            options.show.layout = next (arg);

            if (options.show.layout != "large" && options.show.layout != "compact")
                throw UsageError { "--layout takes large or compact" };
        }
        else if (arg == "--row")
        {
            // The index in this list is the value ShowOptions::row expects: 0 pre, 1 loop, 2 post.
            const auto row = juce::StringArray { "pre", "loop", "post" }.indexOf (next (arg));

            if (row < 0)
                throw UsageError { "--row takes pre, loop or post" };

            options.show.row = row;
        }
        else if (arg == "--browser")       options.show.openBrowser = true;
        else if (arg == "--wait")
        {
            options.show.waitSeconds = parseNumber (next (arg), arg);

            if (options.show.waitSeconds < 0.0 || options.show.waitSeconds > 3600.0)
                throw UsageError { "--wait must lie between 0 and 3600 seconds" };
        }
        else if (arg == "--play")          options.show.playAudio = true;
        else if (arg == "--screenshot")    options.show.screenshot = fileArgument (arg);
        else if (arg == "--hold-until")    options.show.holdUntil = fileArgument (arg);
        else if (arg == "--leave-open")    options.leaveOpen = parseLeftOpen (next (arg));
        else if (arg == "--repeat")        options.repeat = parseInteger (next (arg), arg, 1, 1000);
        else if (arg == "--idle-after")    options.idleAfterClosing = parseInteger (next (arg), arg, 0, 60000);
        else if (arg.startsWith ("-") && arg.length() > 1)
            throw UsageError { "unknown option " + arg };
        else
            positional.add (arg);
    }

    // The command comes first and the plug-in second among the positional arguments, wherever the
    // options stand.
    if (positional.size() < 2)
        throw UsageError { "name a command (list, render or show) and the plug-in binary" };

    if (positional.size() > 2)
        throw UsageError { "unexpected argument \"" + positional[2] + "\"" };

    options.command = positional[0];
    options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (positional[1]);

    // Checked only after the whole command line has been read, so a bad option further on is
    // reported first.
    if (options.command != "list" && options.command != "render" && options.command != "show")
        throw UsageError { "unknown command \"" + options.command + "\" (list, render or show)" };

    // Only render needs -o; list and show ignore the output file.
    if (options.command == "render" && options.output == juce::File())
        throw UsageError { "render needs an output file (-o FILE)" };

    return options;
}

//==============================================================================
struct RunError
{
    juce::String message;
};

// Throws RunError for a missing file or a failed read. The label names which option's file failed
// in the message.
juce::MemoryBlock readWholeFile (const juce::File& file, const char* what)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        throw RunError { juce::String ("cannot read the ") + what + " file " + file.getFullPathName() };

    return data;
}

/** The preset payload of a preset file's bytes, or an error when the plug-in would refuse them. */
juce::MemoryBlock presetPayloadOf (const juce::MemoryBlock& file, const juce::File& name)
{
    // The file's bytes are handed to PresetFormat as they are; findPayload decides whether a
    // header is present and where the payload lies.
    const auto size = file.getSize();
    const auto* bytes = static_cast<const char*> (file.getData());

    if (const auto payload = PresetFormat::findPayload (bytes, size))
        return juce::MemoryBlock (bytes + payload->offset, payload->size);

    // The file starts like a headed preset but findPayload refused it, so the header and the
    // length disagree.
    if (PresetFormat::startsWithMagic (bytes, size))
        throw RunError { name.getFullPathName() + " is not a preset file: its header does not match its length" };

    // With no header the file can only be a bare payload, and its size was wrong.
    throw RunError { name.getFullPathName() + " is not a preset file: it has no header and is "
                     + juce::String ((juce::int64) size) + " bytes long, not "
                     + juce::String (PresetFormat::payloadSize) };
}

// Loads the binary at the given rate and the --block size, then applies the setup options in the
// help text's order: layout, state, preset, parameters. A later step can override what an earlier
// one set.
std::unique_ptr<PluginHost> loadAndSetUp (const Options& options, double sampleRate)
{
    juce::String error;
    auto host = PluginHost::load (options.plugin, error, sampleRate, options.blockSize);

    if (host == nullptr)
        throw RunError { error };

    // A layout request is made only when either count differs from the default of 2, so the
    // plug-in's own default layout stays untouched otherwise.
    if (options.inputChannels != 2 || options.outputChannels != 2)
        if (! host->requestChannelLayout ({ options.inputChannels, options.outputChannels }))
            throw RunError { "the plug-in refuses " + juce::String (options.inputChannels) + " input and "
                             + juce::String (options.outputChannels) + " output channels" };

    if (options.stateFile != juce::File())
    {
        const auto state = readWholeFile (options.stateFile, "state");
        host->setState (state.getData(), state.getSize());
    }

    if (options.presetFile != juce::File())
    {
        const auto payload = presetPayloadOf (readWholeFile (options.presetFile, "preset"), options.presetFile);
        host->setProgramState (payload.getData(), payload.getSize());
    }

    for (const auto& [index, value] : options.parameters)
    {
        // Parameters before the bad index have already been set when this throws; the host is then
        // discarded with the exception.
        if (index >= host->getNumParameters())
            throw RunError { "the plug-in has no parameter " + juce::String (index) + " (it has "
                             + juce::String (host->getNumParameters()) + ")" };

        host->setParameter (index, value);
    }

    return host;
}

/** The shortest decimal text that reads back as exactly the given float. */
std::string shortestText (float value)
{
    // 32 bytes hold any "%g" form of a float with up to 9 significant digits, its sign and its
    // exponent.
    char text[32];

    // Tries 1, 2, … significant digits and stops at the first text that reads back as the same
    // float. For 0.1f, "%.1g" gives "0.1", which strtof turns back into 0.1f. Nine digits always
    // round-trip a finite float, so the loop ends with a text that reads back exactly.
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf (text, sizeof (text), "%.*g", digits, (double) value);

        if (std::strtof (text, nullptr) == value)
            break;
    }

    return text;
}

// Zero channels prints as "none" rather than a count.
juce::String layoutName (int numChannels)
{
    switch (numChannels)
    {
        case 0:  return "none";
        case 1:  return "mono";
        case 2:  return "stereo";
        default: return juce::String (numChannels) + " channels";
    }
}

// Prints the plug-in after setup. The rate matters only to loading: --rate if given, else 44100,
// since list reads no input file.
int runList (const Options& options)
{
    const auto host = loadAndSetUp (options, options.sampleRate > 0.0 ? options.sampleRate : 44100.0);
    // Read after loadAndSetUp, so it shows the layout after any --inputs or --outputs request.
    const auto layout = host->getChannelLayout();

    std::printf ("name: %s\n", host->getName().toRawUTF8());
    std::printf ("input: %s (up to %d channels)\n", layoutName (layout.inputChannels).toRawUTF8(),
                 host->getMaximumInputChannels());
    std::printf ("output: %s (up to %d channels)\n", layoutName (layout.outputChannels).toRawUTF8(),
                 host->getMaximumOutputChannels());
    std::printf ("parameters: %d\n", host->getNumParameters());
    // The same widths as the rows below; long names push the columns to their right out of line.
    std::printf ("%5s  %-24s %-12s %s\n", "index", "name", "value", "text");

    for (int i = 0; i < host->getNumParameters(); ++i)
        std::printf ("%5d  %-24s %-12s %s\n", i, host->getParameterName (i).toRawUTF8(),
                     shortestText (host->getParameter (i)).c_str(), host->getParameterText (i).toRawUTF8());

    return 0;
}

//==============================================================================
/** Four plucked notes, alternately left and right of centre, then silence for the echoes: six
    seconds of stereo at the given rate, peaking near -6 dBFS. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate)
{
    // At 44100 Hz this is 264600 samples per channel.
    const auto numSamples = (int) std::lround (6.0 * sampleRate);
    juce::AudioBuffer<float> demo (2, numSamples);
    demo.clear();

    const double frequencies[] = { 220.0, 277.18, 329.63, 440.0 };
    // A fixed seed makes the noise bursts, and so the demo, identical from run to run.
    juce::Random noise (1234);

    for (int note = 0; note < 4; ++note)
    {
        // Notes start every half second: at 0, 0.5, 1.0 and 1.5 s.
        const auto start = (int) std::lround (note * 0.5 * sampleRate);
        // Each note lasts 0.45 s. The jmin clips a note at the buffer's end, although at these
        // starts every note fits: the last one ends at 1.95 s.
        const auto length = juce::jmin ((int) std::lround (0.45 * sampleRate), numSamples - start);
        const auto pan = note % 2 == 0 ? 0.3f : 0.7f;
        // Equal-power gains: for pan 0.3 the left gets sqrt(0.7) ≈ 0.837 and the right sqrt(0.3) ≈
        // 0.548, so the squares always sum to 1.
        const auto gains = std::array<float, 2> { std::sqrt (1.0f - pan), std::sqrt (pan) };

        for (int n = 0; n < length; ++n)
        {
            const auto t = n / sampleRate;
            // A 2 ms linear attack, 1 at t = 0.002 s, times an exponential decay with a 0.12 s
            // time constant: about 0.37 after 0.12 s.
            const auto envelope = std::exp (-t / 0.12) * juce::jmin (1.0, t / 0.002);
            const auto tone = std::sin (juce::MathConstants<double>::twoPi * frequencies[note] * t)
                              + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * frequencies[note] * t);
            // A noise burst of ±0.2 over the first 5 ms of each note (220 samples at 44100 Hz),
            // shaped by the same envelope as the tone.
            const auto click = n < (int) (0.005 * sampleRate) ? 0.2 * (noise.nextFloat() * 2.0f - 1.0f) : 0.0;
            const auto sample = (float) (0.4 * envelope * tone + click * envelope);

            for (int ch = 0; ch < 2; ++ch)
                demo.addSample (ch, start + n, sample * gains[(size_t) ch]);
        }
    }

    return demo;
}

// The rate is passed both ways: a positive rate on entry must match the file's, and on return it
// holds the file's rate.
juce::AudioBuffer<float> readInput (const juce::File& file, double& sampleRate)
{
    juce::AudioFormatManager formats;
    // Lets JUCE read the formats it registers by default, which include WAV and AIFF.
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        throw RunError { "cannot read " + file.getFullPathName() + " as an audio file (WAV or AIFF)" };

    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw RunError { file.getFullPathName() + " has " + juce::String (reader->numChannels)
                         + " channels; mono or stereo files only" };

    // Files longer than half the largest int in samples are refused before any buffer is
    // allocated.
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2)
        throw RunError { file.getFullPathName() + " is too long" };

    // A difference of up to 0.5 Hz is accepted; the file's own rate is then used.
    if (sampleRate > 0.0 && std::abs (sampleRate - reader->sampleRate) > 0.5)
        throw RunError { file.getFullPathName() + " runs at " + juce::String (reader->sampleRate)
                         + " Hz, not at the --rate given; nothing is resampled" };

    sampleRate = reader->sampleRate;

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Both channel flags are set so a stereo file fills both buffer channels; the buffer has
    // exactly the file's channel count.
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

/** The signal with the plug-in's input channel count, followed by the given silence. */
juce::AudioBuffer<float> fitToInput (const juce::AudioBuffer<float>& signal, int numInputs, int tailSamples)
{
    // Cleared so the appended tail, and any channel not written below, stays silent.
    juce::AudioBuffer<float> fitted (numInputs, signal.getNumSamples() + tailSamples);
    fitted.clear();
    const auto n = signal.getNumSamples();

    // Equal counts copy channel for channel.
    if (numInputs == signal.getNumChannels())
    {
        for (int ch = 0; ch < numInputs; ++ch)
            fitted.copyFrom (ch, 0, signal, ch, 0, n);
    }
    else if (numInputs > signal.getNumChannels())
    {
        // More inputs than the file has channels (a mono file into stereo): channel 0 goes to
        // every input.
        for (int ch = 0; ch < numInputs; ++ch)
            fitted.copyFrom (ch, 0, signal, 0, 0, n);
    }
    else
    {
        // Fewer inputs (a stereo file into mono): the channels are averaged into input 0, each
        // scaled by 1/2, so two equal full-scale channels give full scale, not double.
        for (int ch = 0; ch < signal.getNumChannels(); ++ch)
            fitted.addFrom (0, 0, signal, ch, 0, n, 1.0f / (float) signal.getNumChannels());
    }

    return fitted;
}

// Writes the buffer as 32-bit float WAV, replacing any file already there.
void writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Deleted first because a JUCE FileOutputStream opened on an existing file writes at its end
    // rather than replacing it.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw RunError { "cannot write " + file.getFullPathName() };

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) audio.getNumChannels(),
                                                                          32, {}, 0));
    // On this path the stream is still owned by its unique_ptr, which closes it on the throw.
    if (writer == nullptr)
        throw RunError { "cannot write a WAV file with " + juce::String (audio.getNumChannels()) + " channels" };

    stream.release(); // the writer owns the stream from here on

    // The writer, destroyed on return, finishes the file and closes the stream it owns.
    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        throw RunError { "writing " + file.getFullPathName() + " failed" };
}

// A one-line percentage bar on stderr, redrawn in place with a carriage return.
class ProgressBar
{
public:
    explicit ProgressBar (bool shown) : visible (shown) {}

    // Ends the bar's line only when something was drawn, so output that follows starts on a fresh
    // line.
    ~ProgressBar()
    {
        if (visible && lastPercent >= 0)
            std::fputc ('\n', stderr);
    }

    // Takes the completed fraction, 0 to 1. It redraws only when the whole percent changes, so at
    // most 101 redraws however many blocks are rendered.
    void update (double fraction)
    {
        // Clamped so a fraction slightly above 1 or below 0 still draws a valid bar.
        const auto percent = juce::jlimit (0, 100, (int) (fraction * 100.0));

        if (! visible || percent == lastPercent)
            return;

        lastPercent = percent;
        constexpr int width = 40;
        // For 53 %, 53 * 40 / 100 = 21 cells are filled and 19 are dots.
        const auto filled = percent * width / 100;
        std::fprintf (stderr, "\rrendering [%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                      std::string ((size_t) (width - filled), '.').c_str(), percent);
        std::fflush (stderr);
    }

private:
    bool visible;
    int lastPercent = -1;
};

// Silence maps to minus infinity, which printf shows as "-inf".
double toDecibels (double gain)
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

// Prints each channel's peak and RMS and then those of the whole output, in linear terms and in
// dBFS: a peak of 0.5 shows as -6.02 dBFS.
void printLevels (const juce::AudioBuffer<float>& audio)
{
    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 nonFinite = 0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        double channelPeak = 0.0, channelSum = 0.0;

        for (int n = 0; n < audio.getNumSamples(); ++n)
        {
            const double x = audio.getSample (ch, n);

            // Samples that are not finite are counted and left out of the peak and the sum, while
            // the RMS still divides by every sample.
            if (! std::isfinite (x))
            {
                ++nonFinite;
                continue;
            }

            channelPeak = std::max (channelPeak, std::abs (x));
            channelSum += x * x;
        }

        // An empty buffer gives an RMS of 0 rather than a division by zero.
        const auto channelRms = audio.getNumSamples() > 0 ? std::sqrt (channelSum / audio.getNumSamples()) : 0.0;
        std::printf ("channel %d: peak %.6f (%.2f dBFS), RMS %.6f (%.2f dBFS)\n", ch + 1, channelPeak,
                     toDecibels (channelPeak), channelRms, toDecibels (channelRms));
        peak = std::max (peak, channelPeak);
        sumOfSquares += channelSum;
    }

    // The overall RMS pools the squares of every channel over the samples of all channels
    // together.
    const auto count = (double) audio.getNumChannels() * audio.getNumSamples();
    const auto rms = count > 0.0 ? std::sqrt (sumOfSquares / count) : 0.0;
    std::printf ("output: peak %.6f (%.2f dBFS), RMS %.6f (%.2f dBFS)\n", peak, toDecibels (peak), rms, toDecibels (rms));

    if (nonFinite > 0)
        std::printf ("output: %lld samples are not finite\n", (long long) nonFinite);
}

// The input is read first because its rate decides the rate the plug-in is loaded and prepared at;
// after the render the output is written, the levels are printed and the state is optionally
// saved.
int runRender (const Options& options)
{
    auto sampleRate = options.sampleRate;
    juce::AudioBuffer<float> signal;

    if (options.input != juce::File())
    {
        signal = readInput (options.input, sampleRate);
    }
    else
    {
        if (sampleRate <= 0.0)
            sampleRate = 44100.0;

        signal = makeDemoSignal (sampleRate);
    }

    if (sampleRate <= 0.0)
        sampleRate = 44100.0;

    const auto host = loadAndSetUp (options, sampleRate);
    // Prepares at the rate just settled, with the --block size the host was loaded with.
    host->prepare (sampleRate, options.blockSize);
    host->setTransport ({ options.tempo, options.playing, options.positionBeats });

    // Sized for the channel count the plug-in reports after setup, with the tail appended as
    // silence: 2.5 s at 44100 Hz adds 110250 samples.
    const auto input = fitToInput (signal, host->getInstance().getTotalNumInputChannels(),
                                   (int) std::lround (options.tailSeconds * sampleRate));

    std::printf ("plug-in: %s\n", host->getName().toRawUTF8());
    std::printf ("render: %s, %.3f s at %g Hz, block %d, %g BPM, transport %s\n",
                 options.input != juce::File() ? options.input.getFileName().toRawUTF8() : "built-in demo",
                 input.getNumSamples() / sampleRate, sampleRate, options.blockSize, options.tempo,
                 options.playing ? "playing" : "stopped");

    juce::AudioBuffer<float> output;

    {
        // The threshold counts the tail as well: an 8 s file with a 3 s tail shows a bar.
        const auto longRender = input.getNumSamples() > progressBarThresholdSeconds * sampleRate;
        // The bar is drawn only on a terminal, so redirected stderr gets no carriage-return lines.
        ProgressBar bar (longRender && ! options.quiet && ::isatty (STDERR_FILENO) != 0);
        // The callback receives the fraction of the input done. The bar's scope ends here, so its
        // closing newline comes before the lines printed next.
        output = pivrel::hosting::renderOffline (*host, input, [&bar] (double done) { bar.update (done); });
    }

    // Released before the file is written; the state is read only afterwards.
    host->release();
    writeFloatWav (options.output, output, sampleRate);
    std::printf ("wrote %s (%d channels, 32-bit float)\n", options.output.getFullPathName().toRawUTF8(),
                 output.getNumChannels());
    printLevels (output);

    if (options.saveStateFile != juce::File())
    {
        // The host-state block that --state reads back.
        const auto state = host->getState();

        if (! options.saveStateFile.replaceWithData (state.getData(), state.getSize()))
            throw RunError { "cannot write " + options.saveStateFile.getFullPathName() };

        std::printf ("saved the host state (%d bytes) to %s\n", (int) state.getSize(),
                     options.saveStateFile.getFullPathName().toRawUTF8());
    }

    return 0;
}

// Every parameter's normalised value, by index.
std::vector<float> parameterValues (PluginHost& host)
{
    std::vector<float> values;

    for (int i = 0; i < host.getNumParameters(); ++i)
        values.push_back (host.getParameter (i));

    return values;
}

/** What someone driving the window changed: each parameter whose value now differs. */
void printChangedParameters (PluginHost& host, const std::vector<float>& before)
{
    // Compares exact float values, so any change at all is printed. Indexes beyond either count
    // are skipped.
    for (int i = 0; i < host.getNumParameters() && i < (int) before.size(); ++i)
        if (host.getParameter (i) != before[(size_t) i])
            std::printf ("changed: %d %s = %s (%s)\n", i, host.getParameterName (i).toRawUTF8(),
                         shortestText (host.getParameter (i)).c_str(), host.getParameterText (i).toRawUTF8());
}

/** Opens the window, opens what is named in it, and closes the window with it still open, as many
    times as asked; after each close the plug-in idles for the given time as under a host. A file
    dialog must go inside the host's close call: one still shown right after it is reported, and
    fails the run. */
int runCloseWithSomethingOpen (PluginHost& host, pivrel::hosting::LeftOpen what, int repeat, int idleMilliseconds)
{
    // Milliseconds given to each queued step, before and after opening.
    constexpr int settle = 300;
    // Empty when the thing opened is not a file dialog; then no check follows the close.
    const auto dialogTitle = pivrel::hosting::dialogTitleOf (what);
    int roundsLeftBehind = 0;

    for (int round = 1; round <= repeat; ++round)
    {
        {
            // Scoped so the session's destructor, which closes the editor, runs before the shown
            // windows are checked.
            pivrel::hosting::EditorSession session (host, false);

            if (! session.isOpen())
                throw RunError { "the plug-in's editor could not be opened" };

            // An empty step that lets the window settle before anything is opened in it.
            session.then (settle, [] {});
            // queueOpening adds the steps that open the named thing.
            pivrel::hosting::queueOpening (session, what, settle);
            session.then (settle, [] {});
            // Runs the message loop until every queued step is done.
            session.run();
        }

        // Checked after the close and before the idling, so a dialog that goes away only while
        // idling still counts.
        if (dialogTitle.isNotEmpty() && pivrel::hosting::titlesOfShownTopLevelWindows().contains (dialogTitle))
        {
            std::printf ("still shown after the close: %s\n", dialogTitle.toRawUTF8());
            ++roundsLeftBehind;
        }

        // Idles the plug-in as a host would after closing its window, for the --idle-after time.
        pivrel::hosting::idleAfterClosing (host, idleMilliseconds);
        // The name is looked up by the enum's value, which indexes the names list.
        std::printf ("closed the window with %s open (%d of %d)\n",
                     pivrel::hosting::namesOfLeftOpen()[(int) what].toRawUTF8(), round, repeat);
        std::fflush (stdout);
    }

    host.release();
    // Every round runs even after a failure; any round that left a dialog showing makes the exit
    // status 1.
    return roundsLeftBehind == 0 ? 0 : exitFailure;
}

// Checks the display, loads and prepares the plug-in, then either runs the leave-open rounds or
// one show session, and prints its report.
int runShow (const Options& options)
{
    // Checked before loading so that without a display the plug-in is never loaded.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        throw RunError { "show needs an X display (on a machine without one: xvfb-run -a pivrel-host show ...)" };

    const auto host = loadAndSetUp (options, options.sampleRate > 0.0 ? options.sampleRate : 44100.0);
    // Prepared at whatever rate the load settled on, with the --block size.
    host->prepare (host->getSampleRate(), options.blockSize);
    // The transport plays from position 0 at the --tempo, whatever --stopped or --position say.
    host->setTransport ({ options.tempo, true, 0.0 });

    if (options.leaveOpen)
        return runCloseWithSomethingOpen (*host, *options.leaveOpen, options.repeat, options.idleAfterClosing);

    // Taken after the setup options, so with --hold-until only changes made while the window was
    // open are printed.
    const auto valuesAtOpen = parameterValues (*host);
    // A copy because options is const and the hold callback must be added.
    auto show = options.show;

    if (show.holdUntil != juce::File())
        show.holding = [] (juce::uint64 window)
        {
            std::printf ("holding: window 0x%llx\n", (unsigned long long) window);
            std::fflush (stdout);
        };

    const auto report = pivrel::hosting::showEditor (*host, show);

    // An empty size is taken to mean the editor never opened.
    if (report.windowSize.isEmpty())
        throw RunError { "the plug-in's editor could not be opened" };

    std::printf ("plug-in: %s\n", host->getName().toRawUTF8());
    std::printf ("open call: %.1f ms\n", report.openMilliseconds);

    if (report.firstContentMilliseconds >= 0.0)
        std::printf ("first content: %.1f ms after the open call\n", report.firstContentMilliseconds);
    else
        std::printf ("first content: none seen within 5 s\n");

    std::printf ("window: %d x %d\n", report.windowSize.getWidth(), report.windowSize.getHeight());
    // The idle time printed is the --wait time.
    std::printf ("idle CPU: %.2f %% of one core over %.1f s%s\n", report.idleCpuPercent, options.show.waitSeconds,
                 options.show.playAudio ? " (audio playing)" : "");
    std::printf ("  message thread: %.2f %%, of which inside the plug-in (the window's own work): %.2f %%\n",
                 report.messageThreadCpuPercent, report.windowCpuPercent);

    if (options.show.screenshot != juce::File())
    {
        if (! report.screenshotWritten)
            throw RunError { "cannot write the screenshot " + options.show.screenshot.getFullPathName() };

        std::printf ("wrote %s\n", options.show.screenshot.getFullPathName().toRawUTF8());
    }

    if (show.holdUntil != juce::File())
        printChangedParameters (*host, valuesAtOpen);

    // Released only once every report line has been printed.
    host->release();
    return 0;
}

/** JUCE's hosting code logs every plug-in load; the tool's own output says enough. */
struct ScopedSilentLogger final : juce::Logger
{
    // Installed for the object's lifetime so JUCE's log messages, which go through the current
    // logger, are dropped.
    ScopedSilentLogger()  { juce::Logger::setCurrentLogger (this); }
    // Resets the logger so JUCE holds no pointer to this object once it is destroyed.
    ~ScopedSilentLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};
} // namespace

// Reads the arguments, dispatches to the command and maps the two error types to exit statuses.
int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // --help or -h anywhere wins over everything else, before any parsing.
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h"))
    {
        // With no arguments the help is a usage error and goes to stderr; asked for, it goes to
        // stdout with status 0.
        std::fputs (helpText, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? exitUsage : 0;
    }

    try
    {
        // Parsed before JUCE is started, so a bad command line fails without touching the display.
        const auto options = parseCommandLine (args);

        // The host's own window needs these on an X server without a window manager; they must
        // exist before JUCE opens its display.
        std::unique_ptr<WindowManagerAtoms> atoms;

        // Only show opens windows, so only show makes the atoms.
        if (options.command == "show")
            atoms = std::make_unique<WindowManagerAtoms>();

        // Created after the atoms and so destroyed before them; it lives until the command returns
        // or throws.
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        // Installed after JUCE starts, so it is removed before JUCE shuts down.
        const ScopedSilentLogger silence;

        if (options.command == "show")
            return runShow (options);

        // Any command other than list or show was checked to be render.
        return options.command == "list" ? runList (options) : runRender (options);
    }
    catch (const UsageError& e)
    {
        // Usage errors add a pointer to --help and exit with status 2.
        std::fprintf (stderr, "pivrel-host: %s\n(see pivrel-host --help)\n", e.message.toRawUTF8());
        return exitUsage;
    }
    catch (const RunError& e)
    {
        // Run errors print only their message and exit with status 1.
        std::fprintf (stderr, "pivrel-host: %s\n", e.message.toRawUTF8());
        return exitFailure;
    }
}
