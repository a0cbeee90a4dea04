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

./scripts/sanitize.sh
