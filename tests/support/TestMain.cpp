#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Every runner gets a message manager for its whole run, as a host would provide: the processor's
// change messages, the settings file's timer and the editor's components all rely on it.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
