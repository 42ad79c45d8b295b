#!/usr/bin/env bash
# Checks the test command's guard against a phase that runs no test, on a real ctest tree: a small
# CMake project with one test labelled "core" in a fresh temporary folder.
#   usage: test-phases-test.sh <path of tools/test-phases.sh>
set -euo pipefail

phases="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project" "$work/empty-project"
cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required (VERSION 3.22)
project (phases NONE)
enable_testing()
add_test (NAME the_only_test COMMAND true)
set_tests_properties (the_only_test PROPERTIES LABELS core)
CMAKE
cat > "$work/empty-project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required (VERSION 3.22)
project (no_tests NONE)
enable_testing()
CMAKE
cmake -S "$work/project" -B "$work/build" > /dev/null
cmake -S "$work/empty-project" -B "$work/empty-build" > /dev/null

failures=0

# One case a line: what is expected (runs, or fails), the phase's name, its build folder, then the
# ctest options that pick its tests.
check () {
    local expected="$1" phase="$2"
    shift 2
    local status=0 said
    said="$( (. "$phases"; require_tests "$phase" "$@"; echo "went on") 2>&1 )" || status=$?

    case "$expected" in
        runs)
            if [ "$status" -ne 0 ] || [ "$said" != "went on" ]; then
                echo "FAILED: '$phase' with $* should go on, but exited $status saying: $said"
                failures=$((failures + 1))
            fi ;;
        fails)
            if [ "$status" -eq 0 ] || ! grep -qx "run-tests: the $phase phase ran no test .*" <<< "$said" \
               || grep -q "went on" <<< "$said"; then
                echo "FAILED: '$phase' with $* should stop the run naming the phase, but exited $status saying: $said"
                failures=$((failures + 1))
            fi ;;
    esac
}

check runs  "headless"         "$work/build"
check runs  "core"             "$work/build" -L core
check runs  "tmpfs rerun"      "$work/build" -L '^(core|editor)$'
check fails "window"           "$work/build" -L window
check fails "closing"          "$work/build" -L window -LE core
check fails "everything else"  "$work/build" -LE core
check fails "thread-sanitizer" "$work/empty-build" -L threads
check fails "headless"         "$work/empty-build"
check fails "unbuilt"          "$work/never-configured" -L core

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every case held"
