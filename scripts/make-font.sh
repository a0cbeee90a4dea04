#!/usr/bin/env bash
# Rebuilds data/fonts/DaysOne-Regular.ttf and its licence text from the published npm package of the
# Days One typeface (SIL Open Font License 1.1). The package ships WOFF2 only, so its Latin subset is
# unpacked back to TrueType with Debian's woff2 tools. Needs npm and woff2_decompress (package woff2).
set -euo pipefail
cd "$(dirname "$0")/.."

package="@fontsource/days-one"
version="5.2.7"
subset="days-one-latin-400-normal"

for tool in npm woff2_decompress; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install npm woff2)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null && tar xzf ./*.tgz)
cp "$work/package/files/$subset.woff2" "$work/"
woff2_decompress "$work/$subset.woff2"

mkdir -p data/fonts
cp "$work/$subset.ttf" data/fonts/DaysOne-Regular.ttf
cp "$work/package/LICENSE" data/fonts/OFL.txt
echo "Wrote data/fonts/DaysOne-Regular.ttf ($(stat -c %s data/fonts/DaysOne-Regular.ttf) bytes) and data/fonts/OFL.txt"
