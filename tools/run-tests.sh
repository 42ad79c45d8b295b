#!/usr/bin/env bash
# Builds everything, with warnings in our own code as errors, and runs every test: the processor,
# unit and state tests (also with AddressSanitizer and UBSan), the editor tests headless, the window
# tests under Xvfb, the tests that drive the real plug-in binary, and the thread stress run under
# ThreadSanitizer (a second, Clang-built tree below the build folder that holds only that runner).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIVREL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/tools/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIVREL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$jobs"

# Everything that needs no display runs without one, as on a headless build machine.
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE window

# The tests that need a real X window. They share one X server's pointer and focus and run one at a
# time. A test that failed on real clicks the server lost under load gets two more tries; a crash
# is never tried again: not a test that died by a signal, timed out or met a sanitizer, and not any
# of the tests of closing the window with something open (label "closing"), whose failures are
# those of the close itself.
window_display=(xvfb-run -a -s "-screen 0 1920x1080x24")

if [ -n "$(ctest --test-dir "$build" -N -L window -LE closing | grep -E 'Total Tests: [1-9]')" ]; then
    window_log="$build/window-tests.log"

    if ! "${window_display[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure -L window -LE closing \
            2>&1 | tee "$window_log"; then
        if grep -qE '\*\*\*(Exception|Timeout)|Sanitizer|runtime error:' "$window_log"; then
            echo "run-tests: a window test crashed, hung or met a sanitizer; it is not tried again" >&2
            exit 1
        fi

        "${window_display[@]}" ctest --test-dir "$build" --output-on-failure --rerun-failed --repeat until-pass:2
    fi
fi

if [ -n "$(ctest --test-dir "$build" -N -L closing | grep -E 'Total Tests: [1-9]')" ]; then
    "${window_display[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure -L closing
fi

# The audio, host and message threads on one processor, everything built with ThreadSanitizer.
tsan_build="$build/tsan"
cmake -S "$root" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DPIVREL_THREAD_SANITIZER=ON -DPIVREL_SANITIZER_TESTS=OFF
cmake --build "$tsan_build" -j "$jobs" --target pivrel_thread_stress_tests
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$tsan_build" --output-on-failure -L threads
