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

# The core and editor tests once more with their temporary folders on a tmpfs, whose directory order
# changes as files are replaced there (as /tmp is on many systems): nothing may depend on the order
# in which a folder lists its files. /dev/shm is a tmpfs on every Linux system. The folder is open
# to every user as /tmp is, for the tests that run a part of themselves as another user.
shm_tmp="$(mktemp -d /dev/shm/pivrel-tests.XXXXXX)"
trap 'rm -rf "$shm_tmp"' EXIT
chmod 1777 "$shm_tmp"
TMPDIR="$shm_tmp" env -u DISPLAY -u WAYLAND_DISPLAY \
    ctest --test-dir "$build" -j "$jobs" --output-on-failure -L '^(core|editor)$'
rm -rf "$shm_tmp"

# The thread-sanitizer tree (its own Clang-built copy of everything the stress runner links) builds
# in the background at the lowest priority while the window tests run: those mostly wait for the X
# server and their own timers, so the build takes the time they leave idle.
tsan_build="$build/tsan"
tsan_log="$build/tsan-build.log"
# In a process group of its own, so that an early end of this script takes the whole build with it.
setsid bash -c 'cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
                      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
                      -DPIVREL_THREAD_SANITIZER=ON -DPIVREL_SANITIZER_TESTS=OFF &&
                nice -n 19 cmake --build "$2" -j "$3" --target pivrel_thread_stress_tests' \
    tsan-build "$root" "$tsan_build" "$jobs" > "$tsan_log" 2>&1 &
tsan_build_job=$!
trap '[ -z "$tsan_build_job" ] || kill -- "-$tsan_build_job" 2>/dev/null || true; rm -rf "$shm_tmp"' EXIT

# The tests that need a real X window. They share one X server's pointer and focus and run one at a
# time. A test that failed on real clicks the server lost under load gets two more tries; a crash
# is never tried again: not a test that died by a signal, timed out or met a sanitizer, not one
# whose child host crashed or hung (such a test ends itself, saying "[child crashed]"), and not any
# of the tests of closing the window with something open (label "closing"), whose failures are
# those of the close itself. Every run's output is searched, the retries' too: a test that crashes
# on its second run and passes on its third still fails the script.
window_display=(xvfb-run -a -s "-screen 0 1920x1080x24")
crash_pattern='\*\*\*(Exception|Timeout)|Sanitizer|runtime error:|\[child crashed\]'

# Runs ctest on the window tests with the given options under a fresh X server, writing its output
# to the terminal and to the given log; its exit status is ctest's.
run_window_tests () {
    local log="$1"
    shift
    "${window_display[@]}" ctest --test-dir "$build" --output-on-failure "$@" 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
}

stop_at_a_crash () {
    if grep -qE "$crash_pattern" "$1"; then
        echo "run-tests: a window test crashed, hung or met a sanitizer (see $1); it is not tried again" >&2
        exit 1
    fi
}

if [ -n "$(ctest --test-dir "$build" -N -L window -LE closing | grep -E 'Total Tests: [1-9]')" ]; then
    window_log="$build/window-tests.log"
    retry_log="$build/window-tests-retried.log"

    if ! run_window_tests "$window_log" -j "$jobs" -L window -LE closing; then
        stop_at_a_crash "$window_log"
        retry_status=0
        run_window_tests "$retry_log" --rerun-failed --repeat until-pass:2 || retry_status=$?
        stop_at_a_crash "$retry_log"
        [ "$retry_status" -eq 0 ] || exit "$retry_status"
    fi
fi

if [ -n "$(ctest --test-dir "$build" -N -L closing | grep -E 'Total Tests: [1-9]')" ]; then
    "${window_display[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure -L closing
fi

# The audio, host and message threads on one processor, everything built with ThreadSanitizer.
wait "$tsan_build_job" || { cat "$tsan_log"; echo "run-tests: the thread-sanitizer tree did not build" >&2; exit 1; }
tsan_build_job=""
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$tsan_build" --output-on-failure -L threads
