# JUCE, compiled once into a static library that the plug-in, the tools and the test runners share.
#
# pivrel_juce_headers carries only the include paths and configuration macros, so that our own
# libraries compile against JUCE without pulling the module sources in a second time.

set (pivrel_juce_modules
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_basics
    juce_audio_formats
    juce_audio_processors)

# The thread-sanitizer tree builds JUCE only for the stress runner: without the audio file formats,
# which the processor does not use, and unoptimised, which keeps that build short.
if (PIVREL_THREAD_SANITIZER)
    list (REMOVE_ITEM pivrel_juce_modules juce_audio_formats)
endif()

set (pivrel_juce_definitions
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

add_library (pivrel_juce_headers INTERFACE)
target_compile_features (pivrel_juce_headers INTERFACE cxx_std_17)
target_compile_definitions (pivrel_juce_headers INTERFACE ${pivrel_juce_definitions})
target_link_libraries (pivrel_juce_headers INTERFACE pivrel_vst2_interface)

foreach (module IN LISTS pivrel_juce_modules)
    target_include_directories (pivrel_juce_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions (pivrel_juce_headers INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

add_library (pivrel_juce STATIC)
foreach (module IN LISTS pivrel_juce_modules)
    target_link_libraries (pivrel_juce PRIVATE juce::${module})
endforeach()
target_link_libraries (pivrel_juce PUBLIC pivrel_juce_headers)

if (PIVREL_THREAD_SANITIZER)
    target_compile_options (pivrel_juce PRIVATE -O0 -gline-tables-only)
else()
    target_link_libraries (pivrel_juce PRIVATE juce::juce_recommended_config_flags)
endif()
# JUCE is not our code: its warnings (and FST's deprecation notes on its placeholder enums) stay quiet.
target_compile_options (pivrel_juce PRIVATE -w)

# The system libraries the modules need on Linux (X11 and ALSA are loaded at run time by JUCE).
find_package (PkgConfig REQUIRED)
pkg_check_modules (PIVREL_SYSTEM_LIBS REQUIRED IMPORTED_TARGET freetype2 libpng libjpeg zlib)
target_link_libraries (pivrel_juce PUBLIC PkgConfig::PIVREL_SYSTEM_LIBS rt dl pthread)
