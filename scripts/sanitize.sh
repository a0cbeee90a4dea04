#!/usr/bin/env bash
# Sanitizer checks that the ordinary test build cannot make:
#  - the spectrum queue's tests under ThreadSanitizer, and under AddressSanitizer with UndefinedBehavior-
#    Sanitizer (the queue needs no JUCE, so each builds in seconds), in build-tsan/ and build-asan/;
#  - the host-state fuzzer and the preset-file fuzzer (libFuzzer with AddressSanitizer, clang) in
#    build-fuzz/, each run for a bounded time from the committed states and presets; anything they find
#    is written to build-fuzz/ and fails the run.
# scripts/test.sh runs this after the test suites. ZONTREL_FUZZ_SECONDS sets each fuzzer's time (60).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${ZONTREL_JOBS:-$(nproc)}
fuzz_seconds=${ZONTREL_FUZZ_SECONDS:-60}

queue_test() {
    local dir=$1 sanitizers=$2
    mkdir -p "$dir"
    clang++ -std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize="$sanitizers" -fno-sanitize-recover=all \
        -Iplugin tests/LockFreeBlockQueueTests.cpp -lgtest_main -lgtest -pthread -o "$dir/queue_tests"
    "$dir/queue_tests"
}

echo "== Spectrum queue under ThreadSanitizer"
TSAN_OPTIONS=halt_on_error=1 queue_test build-tsan thread

echo "== Spectrum queue under AddressSanitizer and UndefinedBehaviorSanitizer"
queue_test build-asan address,undefined

echo "== Host state and preset file fuzzers"
# Unoptimised with line tables only: builds in about a third of the time of -O2 -g, and the fuzzing time is
# fixed anyway.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_FLAGS="-O0 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_FLAGS="-O0 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZONTREL_FUZZ=ON -DZONTREL_TESTS=OFF -DZONTREL_BENCH=OFF -DZONTREL_TOOLS=OFF \
    -DZONTREL_SANITIZE=address,fuzzer-no-link > /dev/null
cmake --build build-fuzz --target zontrel_state_fuzzer zontrel_preset_fuzzer --parallel "$jobs"

# fuzz NAME DICT SEEDS: new inputs go to build-fuzz/corpus-NAME only; the committed files are read as seeds.
fuzz() {
    local name=$1 dict=$2 seeds=$3
    mkdir -p "build-fuzz/corpus-$name"
    if ! "build-fuzz/tests/fuzz/zontrel_${name}_fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -max_len=16384 \
            -dict="$dict" -artifact_prefix="build-fuzz/$name-" -print_final_stats=1 \
            "build-fuzz/corpus-$name" "$seeds" > "build-fuzz/$name-fuzz.log" 2>&1; then
        tail -n 80 "build-fuzz/$name-fuzz.log"
        echo "The $name fuzzer failed; its input is in build-fuzz/ (full log: build-fuzz/$name-fuzz.log)."
        exit 1
    fi
    tail -n 12 "build-fuzz/$name-fuzz.log"
}

fuzz state tests/fuzz/state.dict tests/data/state
fuzz preset tests/fuzz/preset.dict tests/data/presets
