#include "platform/WindowManagerAtoms.h"
#include "processor/PivrelAudioProcessor.h"

namespace
{
    // JUCE opens its X display and looks up the window-manager atoms inside the host's first call
    // into the plug-in, before any of our code runs; so the atoms are interned when the library is
    // loaded, and held until it is unloaded.
    const WindowManagerAtoms windowManagerAtoms;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PivrelAudioProcessor();
}
