#!/usr/bin/env bash
# Sets the machine up, builds the plug-in, tests and benchmarks (Release without link-time optimisation,
# so a change relinks quickly) and runs every test, GUI ones under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${ZONTREL_TEST_BUILD_DIR:-build-tests}
jobs=${ZONTREL_JOBS:-$(nproc)}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONTREL_LTO=OFF
cmake --build "$build_dir" --parallel "$jobs"

(cd "$build_dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$jobs" --timeout 900)

# The band stage and the crossover keep paths for AVX2's eight-float registers, which the default build
# never compiles: build the engine's tests (audio path, band stage, DSP) once more with -mavx2 and run them.
if grep -qw avx2 /proc/cpuinfo; then
    echo "== Engine tests built with AVX2 (build-avx2/)"
    cmake -S . -B build-avx2 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONTREL_LTO=OFF \
          -DZONTREL_BENCH=OFF -DZONTREL_TOOLS=OFF -DCMAKE_C_FLAGS=-mavx2 -DCMAKE_CXX_FLAGS=-mavx2 > /dev/null
    cmake --build build-avx2 --parallel "$jobs" --target zontrel_audio_path_tests zontrel_dsp_tests
    for suite in zontrel_audio_path_tests zontrel_dsp_tests; do
        ZONTREL_TEST_HOME="$PWD/build-avx2/tests/home" "build-avx2/tests/$suite" --gtest_brief=1
    done
else
    echo "== SKIPPED: this CPU has no AVX2 (no avx2 in /proc/cpuinfo), so the engine's AVX2 paths are not tested."
fi

./scripts/assertions.sh
./scripts/sanitize.sh
