/*
 * Fills the delay-section descriptor table, one row per host parameter in host-index order. The
 * choice rows point to the two-entry label arrays defined here.
 */
#include "processor/ParameterDescriptor.h"

namespace
{
    const char* const offOn[]     { "Off", "On" };
    const char* const preePost[]  { "Pre", "Post" };
    const char* const feedback[]  { "NORM", "DIRECT" };
}

// Defaults map back through normalisedDefault: Time 500 over 0..4000 gives 0.125, and Limiter
// Threshold 0 over -10..10 gives 0.5. The last row carries host index 94, not 10.
const ParameterDescriptor delayParameters[numDelayParameterRows] =
{
    {  0, 0,   0.0f, 4000.0f, 500.0f, "Time",              "ms", "", nullptr  },
    {  1, 2,   0.0f,    1.0f,   0.0f, "Sync",              "",   "", offOn    },
    {  2, 0,   0.0f,  200.0f,  20.0f, "Feedback",          "%",  "", nullptr  },
    {  3, 2,   0.0f,    1.0f,   0.0f, "Freeze",            "",   "", offOn    },
    {  4, 2,   0.0f,    1.0f,   0.0f, "Freeze Mode",       "",   "", preePost },
    {  5, 0,   0.0f,  100.0f,  20.0f, "Modulation Mix",    "%",  "", nullptr  },
    {  6, 0,   0.0f,    4.0f,   0.5f, "Modulation Freq",   "Hz", "", nullptr  },
    {  7, 0,   0.0f,  100.0f,  50.0f, "Modulation Depth",  "%",  "", nullptr  },
    {  8, 0, -10.0f,   10.0f,   0.0f, "Limiter Threshold", "dB", "", nullptr  },
    {  9, 0,   0.0f,  100.0f,  50.0f, "Mix",               "%",  "", nullptr  },
    { 94, 2,   0.0f,    1.0f,   0.0f, "Feedback Mode",     "",   "", feedback },
};
