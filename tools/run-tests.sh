#!/usr/bin/env bash
# Builds everything, with warnings in our own code as errors, and runs every test: the processor,
# unit and state tests (also with AddressSanitizer and UBSan), the editor tests headless, the window
# tests under Xvfb, the tests that drive the real plug-in binary, and the thread stress run under
# ThreadSanitizer (a second, Clang-built tree below the build folder that holds only that runner).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIVREL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

# shellcheck source=tools/test-phases.sh
. "$root/tools/test-phases.sh"

"$root/tools/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIVREL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$jobs"

# Every phase below runs at least one test, or the run fails with a line that names the phase.

# Everything that needs no display runs without one, as on a headless build machine.
require_tests "headless" "$build" -LE window
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error -LE window

# The core and editor tests once more, with TMPDIR on a tmpfs that forbids running files there
# (noexec,nosuid,nodev). This run shows that nothing depends on the order in which a folder lists its
# files (a tmpfs's order changes as files are replaced, as /tmp's does on many systems), and that no
# test runs a program from its temporary folder, which a hardened /tmp or a container's /dev/shm
# forbids. As root (CI) the tmpfs is mounted for this run alone, below the build folder, and
# unmounted at the end, also on a failure. Where mounting is not allowed (an ordinary user, a
# container without the right), the folder is made on /dev/shm instead: a tmpfs on usual Linux
# systems, noexec in a container, elsewhere maybe not; the line below says which it was. Where there
# is neither, the rerun is left out with a line that says so, and everything else still runs. The
# folder is open to every user as /tmp is, for the tests that run a part of themselves as another user.
rerun_mount="$build/noexec-tmp"
rerun_tmp=""
rerun_mounted=""
tsan_build_job=""

end_of_script () {
    [ -z "$tsan_build_job" ] || kill -- "-$tsan_build_job" 2>/dev/null || true
    if [ -n "$rerun_mounted" ]; then
        umount "$rerun_mount" 2>/dev/null || umount -l "$rerun_mount" 2>/dev/null || true
        rmdir "$rerun_mount" 2>/dev/null || true
    elif [ -n "$rerun_tmp" ]; then
        rm -rf "$rerun_tmp"
    fi
}
trap end_of_script EXIT

if [ "$(id -u)" -eq 0 ]; then
    # A mount left by an earlier run that was killed goes first.
    ! mountpoint -q "$rerun_mount" 2>/dev/null || umount "$rerun_mount" 2>/dev/null || umount -l "$rerun_mount"
    mkdir -p "$rerun_mount"
    if mount -t tmpfs -o noexec,nosuid,nodev,mode=1777 pivrel-tests "$rerun_mount" 2>/dev/null; then
        rerun_mounted=yes
        rerun_tmp="$rerun_mount"
    else
        rmdir "$rerun_mount"
    fi
fi
if [ -z "$rerun_tmp" ] && [ -d /dev/shm ]; then
    rerun_tmp="$(mktemp -d /dev/shm/pivrel-tests.XXXXXX 2>/dev/null)" || rerun_tmp=""
    [ -z "$rerun_tmp" ] || chmod 1777 "$rerun_tmp"
fi

if [ -n "$rerun_tmp" ]; then
    echo "run-tests: the core and editor tests again with TMPDIR=$rerun_tmp" \
         "($(findmnt -fn -o FSTYPE,OPTIONS --target "$rerun_tmp" | tr -s ' ' ' '))"
    require_tests "noexec tmpfs rerun" "$build" -L '^(core|editor)$'
    TMPDIR="$rerun_tmp" env -u DISPLAY -u WAYLAND_DISPLAY \
        ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error -L '^(core|editor)$'
    end_of_script
    rerun_tmp=""
    rerun_mounted=""
else
    echo "run-tests: no tmpfs for the core and editor tests' rerun (none may be mounted here, and /dev/shm is missing or takes no folder); left out" >&2
fi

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

require_tests "window" "$build" -L window -LE closing
window_log="$build/window-tests.log"
retry_log="$build/window-tests-retried.log"

if ! run_window_tests "$window_log" -j "$jobs" --no-tests=error -L window -LE closing; then
    stop_at_a_crash "$window_log"
    retry_status=0
    run_window_tests "$retry_log" --rerun-failed --repeat until-pass:2 || retry_status=$?
    stop_at_a_crash "$retry_log"
    [ "$retry_status" -eq 0 ] || exit "$retry_status"
fi

require_tests "closing" "$build" -L closing
"${window_display[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error -L closing

# The audio, host and message threads on one processor, everything built with ThreadSanitizer.
wait "$tsan_build_job" || { cat "$tsan_log"; echo "run-tests: the thread-sanitizer tree did not build" >&2; exit 1; }
tsan_build_job=""
require_tests "thread-sanitizer" "$tsan_build" -L threads
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$tsan_build" --output-on-failure --no-tests=error -L threads
