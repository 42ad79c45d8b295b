#include "processor/PivrelAudioProcessor.h"

void PivrelAudioProcessor::writeState (juce::MemoryBlock& destination, bool isPreset)
{
    juce::MemoryOutputStream out (destination, true);

    for (int i = 0; i < 94; ++i)
        out.writeFloat (hostParameter (i)->get());

    for (auto& row : slotRequests)
        for (auto& request : row)
            out.writeInt (request.type.load());

    if (isPreset)
        return;

    out.writeInt (0);
    out.writeInt (0);
    out.writeByte (0);
    out.writeInt (0);
    out.writeInt (layoutMode.load());
    out.writeInt (shownRackRow.load());
    out.writeInt (mixLock.load());
    out.writeFloat (hostParameter (DelayParameter::feedbackMode)->get());
}

void PivrelAudioProcessor::readState (const void* data, int size, bool isPreset)
{
    juce::MemoryInputStream in (data, (size_t) juce::jmax (0, size), false);

    for (int i = 0; i < 94; ++i)
    {
        auto value = in.readFloat();

        if (isPreset && i == DelayParameter::mix && mixLock.load() == 0)
            value = 0.5f;

        if (i == DelayParameter::freeze || (isPreset && i == DelayParameter::mix && mixLock.load() != 0))
            continue;

        setHostParameterValue (i, std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f);
    }

    for (auto& row : slotRequests)
        for (auto& request : row)
        {
            const auto type = in.readInt();
            request.type.store (FXUnitType::isValid (type) ? type : 0);
        }

    if (isPreset)
        setHostParameterValue (DelayParameter::feedbackMode, 0.0f);
}
