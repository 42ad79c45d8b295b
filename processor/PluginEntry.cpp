#include "editor/PivrelAudioProcessorEditor.h"
#include "platform/WindowManagerAtoms.h"
#include "processor/PivrelAudioProcessor.h"

namespace
{
    // JUCE opens its X display and looks up the window-manager atoms inside the host's first call
    // into the plug-in, before any of our code runs; so the atoms are interned when the library is
    // loaded, and held until it is unloaded.
    const WindowManagerAtoms windowManagerAtoms;

    /** The processor as the plug-in ships it: with its own window. (The processor library alone,
        which the audio-side tests link, knows no window code and shows JUCE's generic editor.) */
    class PivrelPlugin final : public PivrelAudioProcessor
    {
    public:
        juce::AudioProcessorEditor* createEditor() override
        {
            return new PivrelAudioProcessorEditor (*this);
        }
    };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PivrelPlugin();
}
