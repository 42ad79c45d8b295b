#include "editor/DisplayScale.h"

namespace
{
    // 0 means "no override": ask the desktop.
    float displayScaleOverride = 0.0f;
}

float primaryDisplayScale()
{
    if (displayScaleOverride > 0.0f)
        return displayScaleOverride;

    // Without a message manager there is no desktop to ask, and asking would create one.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return 1.0f;

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        if (display->scale > 0.0)
            return (float) display->scale;

    return 1.0f;
}

bool isHighDensityDisplay()
{
    return primaryDisplayScale() > 1.0f;
}

ScopedDisplayScaleOverride::ScopedDisplayScaleOverride (float scale)
    : previous (displayScaleOverride)
{
    displayScaleOverride = scale;
}

ScopedDisplayScaleOverride::~ScopedDisplayScaleOverride()
{
    displayScaleOverride = previous;
}
