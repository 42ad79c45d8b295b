// Leak suppressions built into the instrumented window runner, so they hold however it is started.
//
// JUCE 7.0.5's VST 2 hosting (the host side of these tests, not the plug-in) never frees the child
// list that XQueryTree returns when it looks for the plug-in's window: 8 bytes a window opened.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:XQueryTree\n";
}
