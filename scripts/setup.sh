#!/usr/bin/env bash
# Installs everything Zontrel's build, tests and benchmarks need on Debian 12. Safe to run again:
# packages already present are skipped, and nothing is installed when nothing is missing.
set -euo pipefail

packages=(
    # build
    juce-modules-source juce-tools cmake ninja-build g++ pkg-config ccache libfftw3-dev
    # the Standalone's JACK support (headers only: JUCE opens the JACK library at run time)
    libjack-jackd2-dev
    # tests, sanitizers and fuzzing
    libgtest-dev clang libclang-rt-14-dev xvfb xauth locales-all libxtst-dev
    # hosts and tools used by the tests and for trying the plug-in
    lilv-utils jalv jackd2 jack-tools sox x11-apps xdotool imagemagick
    # fonts the tests draw names in other scripts with (JUCE reads only .ttf and .otf files, so a CJK font
    # that ships .ttc collections would not do)
    fonts-dejavu-core fonts-ipafont-gothic woff2
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
