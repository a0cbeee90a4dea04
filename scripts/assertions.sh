#!/usr/bin/env bash
# The hosted plug-ins and the editor with JUCE's assertions on. The other builds are Release, where JUCE
# compiles its assertions out: this one builds the VST3, the LV2, the host tests (which load both and open
# and close their editors) and the editor's test programs again as Debug, in build-debug/. It runs each
# program whole under a virtual display (the host tests first and alone, the others side by side) and
# fails when a test fails or when any JUCE assertion is printed but those accepted below; it names each
# one's file and line and the test it came up in. scripts/test.sh runs this after the test suites.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${ZONTREL_JOBS:-$(nproc)}
build=build-debug
editor_programs=(zontrel_editor_tests zontrel_x11_guard_tests zontrel_bottom_bar_tests zontrel_band_panel_tests
                 zontrel_spectrum_tests zontrel_settings_tests zontrel_preset_tests zontrel_rules_tests)

# The only JUCE assertions the run accepts, each with why it is not ours to mend:
#  - JUCE's leak detector reporting the typeface's glyphs (GlyphInfo) as the library unloads, and its own
#    assertion on the next line: the embedded font is held by a static that outlives the detector's
#    counter, so its glyphs are still alive when the counter checks, and are freed just after.
#  - The test host's check that a VST3 plug-in asks for a restart (here: to report a new latency) on the
#    host's UI thread. JUCE 7.0.5's Linux VST3 wrapper sends it from a thread of its own until the host
#    attaches the wrapper to its run loop, which hosts do only for an open editor; the plug-in cannot
#    choose the thread.
accepted_leak_class=GlyphInfo
accepted_assertions=(juce_VST3PluginFormat.cpp:3635)

echo "== Hosted plug-ins and editor with JUCE's assertions on ($build/)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZONTREL_BENCH=OFF -DZONTREL_TOOLS=OFF > /dev/null
cmake --build "$build" --parallel "$jobs" --target zontrel_host_tests "${editor_programs[@]}"

export ZONTREL_TEST_HOME="$PWD/$build/tests/home"

# run PROGRAM PATH: runs it whole under its own virtual display, its output in $build/PROGRAM.log.
run() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$2" --gtest_color=no > "$build/$1.log" 2>&1
}

# check PROGRAM STATUS: the program's result, and every JUCE assertion in its output but the accepted ones.
check() {
    local program=$1 status=$2 log="$build/$1.log" report found accepted
    report=$(awk -v leakClass="$accepted_leak_class" -v acceptedList="${accepted_assertions[*]}" '
        BEGIN { split (acceptedList, list, " "); for (i in list) ok[list[i]] = 1 }
        /^\[ RUN      \] / { test = $4 }
        /^\*\*\* Leaked objects detected: / { leakLine = NR; leaked = $NF }
        /^JUCE Assertion failure in / {
            where = $NF
            if ((where in ok) || (where ~ /^juce_LeakedObjectDetector\.h:/ && leakLine == NR - 1 && leaked == leakClass))
            {
                ++accepted
                next
            }
            if (! (where in count)) { order[++n] = where; first[where] = test != "" ? test : "(outside any test)" }
            count[where]++
        }
        END {
            printf "%d\n", accepted
            for (i = 1; i <= n; ++i)
                printf "  JUCE assertion in %s, %d time(s), first in %s\n", order[i], count[order[i]], first[order[i]]
        }' "$log")
    accepted=$(head -n 1 <<< "$report")
    found=$(tail -n +2 <<< "$report")

    if [ "$status" -ne 0 ] || [ -n "$found" ]; then
        [ "$status" -ne 0 ] && tail -n 60 "$log"
        echo "FAILED: $program (exit status $status) with JUCE's assertions on; full output in $log"
        [ -n "$found" ] && echo "$found"
        return 1
    fi

    echo "$program: $(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$') tests passed," \
         "no JUCE assertion$([ "$accepted" -gt 0 ] && echo " but $accepted of the accepted ones")"
}

failed=0

# One at a time, as in the main test run: JUCE 7.0.5's host-side window embedding is fragile on a busy machine.
status=0
run zontrel_host_tests "$build/tests/zontrel_host_tests_artefacts/Debug/zontrel_host_tests" || status=$?
check zontrel_host_tests "$status" || failed=1

declare -A pids
for program in "${editor_programs[@]}"; do
    run "$program" "$build/tests/$program" &
    pids[$program]=$!
done

for program in "${editor_programs[@]}"; do
    status=0
    wait "${pids[$program]}" || status=$?
    check "$program" "$status" || failed=1
done

exit "$failed"
