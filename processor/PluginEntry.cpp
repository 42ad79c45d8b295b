#include "processor/PivrelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PivrelAudioProcessor();
}
