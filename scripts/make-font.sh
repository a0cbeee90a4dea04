#!/usr/bin/env bash
# Rebuilds data/fonts/DaysOne-Regular.ttf and its licence text from the published npm package of the
# Days One typeface (SIL Open Font License 1.1). The package ships the font cut into subsets by script
# (Latin, Cyrillic, ...) as WOFF2 only: every subset is unpacked back to TrueType with Debian's woff2
# tools and all of them are merged into one font with fontTools' merger.
# Needs npm, woff2_decompress (package woff2) and fontTools (package fonttools).
set -euo pipefail
cd "$(dirname "$0")/.."

package="@fontsource/days-one"
version="5.2.7"

for tool in npm woff2_decompress; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install npm woff2 fonttools)" >&2; exit 1; }
done

# Debian's fontTools belongs to the system Python, which a python3 earlier on PATH may not see.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import fontTools.merge' 2>/dev/null \
    || { echo "fontTools is missing for $python (apt-get install fonttools)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null && tar xzf ./*.tgz)

# Latin first: where subsets share a character, the first font's glyph wins.
subsets=("$work"/package/files/*-latin-400-normal.woff2)
for file in "$work"/package/files/*-400-normal.woff2; do
    [ "$file" = "${subsets[0]}" ] || subsets+=("$file")
done
[ -f "${subsets[0]}" ] || { echo "the package has no Latin subset" >&2; exit 1; }

ttfs=()
for file in "${subsets[@]}"; do
    woff2_decompress "$file"
    ttfs+=("${file%.woff2}.ttf")
done

mkdir -p data/fonts
"$python" - data/fonts/DaysOne-Regular.ttf "${ttfs[@]}" <<'EOF'
import sys
from fontTools.merge import Merger
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

out, sources = sys.argv[1], sys.argv[2:]
merged = Merger().merge(sources)

# The merger drops the old-style 'kern' table, the only kerning FreeType (and so JUCE) applies, and it
# renames clashing glyph names. Rebuild the pairs through the characters both glyphs stand for.
cmap = merged.getBestCmap()
pairs = {}
for path in sources:
    font = TTFont(path)
    chars = {}
    for code, glyph in font.getBestCmap().items():
        chars.setdefault(glyph, []).append(code)
    for table in font["kern"].kernTables if "kern" in font else []:
        for (left, right), value in table.kernTable.items():
            for l in chars.get(left, []):
                for r in chars.get(right, []):
                    pairs.setdefault((cmap[l], cmap[r]), value)

if pairs:
    table = KernTable_format_0()
    table.version, table.coverage, table.format, table.tupleIndex = 0, 1, 0, None
    table.kernTable = pairs
    merged["kern"] = newTable("kern")
    merged["kern"].version = 0
    merged["kern"].kernTables = [table]

# Keep the package's dates, so that the same package always gives the same bytes.
first = TTFont(sources[0])
merged["head"].created, merged["head"].modified = first["head"].created, first["head"].modified
merged.recalcTimestamp = False
merged.save(out)
print(f"merged {len(sources)} subsets: {len(cmap)} characters, {len(pairs)} kerning pairs")
EOF

cp "$work/package/LICENSE" data/fonts/OFL.txt
echo "Wrote data/fonts/DaysOne-Regular.ttf ($(stat -c %s data/fonts/DaysOne-Regular.ttf) bytes) and data/fonts/OFL.txt"
