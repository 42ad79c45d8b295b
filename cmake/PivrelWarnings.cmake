# Warnings for the project's own code (never JUCE's): pivrel_use_own_warnings (targets...) gives each
# named target -Wall -Wextra -Wshadow. The test command configures with PIVREL_WARNINGS_AS_ERRORS=ON,
# so a new warning fails it. JUCE's headers are system headers (PivrelJuce.cmake) and stay quiet.

option (PIVREL_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors" OFF)

add_library (pivrel_warnings INTERFACE)
# GCC's dangling-pointer check misreads JUCE's ListenerList (it parks a local iterator in the list
# for the length of a call) once that is inlined into our code, so it stays off.
target_compile_options (pivrel_warnings INTERFACE
    -Wall -Wextra -Wshadow
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>
    $<$<BOOL:${PIVREL_WARNINGS_AS_ERRORS}>:-Werror>)

function (pivrel_use_own_warnings)
    foreach (target IN LISTS ARGN)
        if (TARGET ${target})
            target_link_libraries (${target} PRIVATE pivrel_warnings)
        endif()
    endforeach()
endfunction()
