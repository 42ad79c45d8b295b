#pragma once

// PIVREL_USES_X11 is 1 where the plug-in's windows are X11 windows. Neither libX11 nor libxcb is
// linked: the code that talks to the X server opens them at run time, with dlopen (declared here
// too): the framework's libX11 for its own connection, libxcb for the plug-in's own (OwnXConnection).

#if defined (__linux__) || defined (__FreeBSD__) || defined (__OpenBSD__) || defined (__NetBSD__)
 #include <dlfcn.h>
 #define PIVREL_USES_X11 1
#else
 #define PIVREL_USES_X11 0
#endif
