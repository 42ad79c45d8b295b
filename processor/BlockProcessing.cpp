#include "processor/PivrelAudioProcessor.h"

void PivrelAudioProcessor::prepareToPlay (double, int)
{
}

void PivrelAudioProcessor::releaseResources()
{
}

void PivrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Until the delay engine runs, the input passes through; a mono input feeds both outputs.
    const auto numIn = getTotalNumInputChannels();
    const auto numOut = getTotalNumOutputChannels();

    for (int ch = numIn; ch < numOut; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, buffer.getNumSamples());
}
