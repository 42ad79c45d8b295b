# The plug-in's identity, shared by the shipped binary and its instrumented twin in the tests: both
# answer a host exactly alike.
function (pivrel_add_plugin target)
    juce_add_plugin (${target}
        COMPANY_NAME "Brisvalde"
        PRODUCT_NAME "Pivrel"
        BUNDLE_ID "com.brisvalde.pivrel"
        PLUGIN_MANUFACTURER_CODE Brsv
        PLUGIN_CODE Pvrl
        FORMATS VST
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST2_CATEGORY kPlugCategEffect)

    target_sources (${target} PRIVATE ${CMAKE_SOURCE_DIR}/processor/PluginEntry.cpp)
    target_link_libraries (${target} PRIVATE pivrel_window_manager_atoms)
endfunction()
