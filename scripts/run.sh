#!/usr/bin/env bash
# Sets the machine up, builds Zontrel in Release, installs the VST3 into ~/.vst3 and the LV2 into ~/.lv2,
# then starts the Standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${ZONTREL_BUILD_DIR:-build-release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONTREL_LTO=ON \
      -DZONTREL_TESTS=OFF -DZONTREL_BENCH=OFF -DZONTREL_TOOLS=OFF
cmake --build "$build_dir" --parallel "$(nproc)" --target Zontrel_VST3 Zontrel_LV2 Zontrel_Standalone

artefacts="$build_dir/Zontrel_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Zontrel.vst3" "$HOME/.lv2/Zontrel.lv2"
cp -r "$artefacts/VST3/Zontrel.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Zontrel.lv2" "$HOME/.lv2/"
echo "Installed $HOME/.vst3/Zontrel.vst3 and $HOME/.lv2/Zontrel.lv2"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the plug-ins are installed, but the Standalone app needs a desktop session" \
         "(or run it under xvfb-run: xvfb-run -a \"$artefacts/Standalone/Zontrel\")." >&2
    exit 3
fi

exec "$artefacts/Standalone/Zontrel"
