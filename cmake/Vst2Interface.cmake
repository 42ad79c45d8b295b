# The VST 2 interface: Debian's clean-room FST headers, reached through our own
# pluginterfaces/vst2.x/aeffect{,x}.h (platform/vst2).
#
# FST declares VstSpeakerArrangement::speakers as a flexible array, while JUCE sizes that struct as
# holding eight speakers (it allocates and copies arrangements with sizeof). Used as is, the first
# speaker-arrangement call from a host writes past the allocation. At configure time we therefore
# copy the installed fst.h into the build folder with an eight-entry array (and the display-update
# opcode numbered, below); our headers include that copy only.

find_path (PIVREL_FST_INCLUDE_DIR pluginterfaces/fst/fst.h REQUIRED)

set (pivrel_fst_source "${PIVREL_FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h")
set (pivrel_fst_copy "${CMAKE_BINARY_DIR}/vst2-interface/pivrel_fst/fst.h")

file (READ "${pivrel_fst_source}" pivrel_fst_text)
string (REGEX REPLACE "t_fstSpeakerProperties[ \t]+speakers\\[\\][ \t]*;" "t_fstSpeakerProperties speakers[8];"
        pivrel_fst_fixed "${pivrel_fst_text}")

if (pivrel_fst_fixed STREQUAL pivrel_fst_text)
    message (FATAL_ERROR "The installed fst.h no longer declares 'speakers[]' as expected; check the VST 2 layer")
endif()

# FST leaves the number of audioMasterUpdateDisplay open and gives it a placeholder far outside the
# interface's range, so the plug-in's "re-read my program name and parameter display" would reach
# hosts as an opcode none of them knows. The interface's number for it is 42.
string (REPLACE "FST_HOST_OPCODE_UNKNOWN(UpdateDisplay)" "FST_HOST_OPCODE(UpdateDisplay, 42)"
        pivrel_fst_numbered "${pivrel_fst_fixed}")

if (pivrel_fst_numbered STREQUAL pivrel_fst_fixed)
    message (FATAL_ERROR "The installed fst.h no longer leaves audioMasterUpdateDisplay unnumbered as expected; check the VST 2 layer")
endif()

set (pivrel_fst_fixed "${pivrel_fst_numbered}")

# FST's notes to its own developers ("#warning document origin of ...") would show in every file of
# ours that includes the interface; the copy leaves them out.
string (REGEX REPLACE "\n[ \t]*#[ \t]*warning[^\n]*" "\n" pivrel_fst_fixed "${pivrel_fst_fixed}")

file (WRITE "${pivrel_fst_copy}.tmp" "${pivrel_fst_fixed}")
configure_file ("${pivrel_fst_copy}.tmp" "${pivrel_fst_copy}" COPYONLY)
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pivrel_fst_source}")

juce_set_vst2_sdk_path ("${CMAKE_SOURCE_DIR}/platform/vst2")

add_library (pivrel_vst2_interface INTERFACE)
target_include_directories (pivrel_vst2_interface INTERFACE
    "${CMAKE_SOURCE_DIR}/platform/vst2"
    "${CMAKE_BINARY_DIR}/vst2-interface")
target_link_libraries (juce_vst2_sdk INTERFACE pivrel_vst2_interface)
