#pragma once

// The VST 2 interface as JUCE expects it, from the clean-room FST declarations. The included fst.h
// is a configure-time copy whose speaker arrangement holds eight speakers (see cmake/Vst2Interface.cmake).
#ifndef FST2VST
 #define FST2VST 1
#endif
#include <pivrel_fst/fst.h>
