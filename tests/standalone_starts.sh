#!/usr/bin/env bash
# The Standalone app opens its window on the current X display, shows the plug-in's own editor (at least
# the editor's 800 x 400, mostly in the first theme's background colour) and keeps running until closed.
set -u
app=$1
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run"; exit 1; }

export HOME=$(mktemp -d)
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
trap 'kill "$pid" 2>/dev/null; rm -rf "$HOME"' EXIT

"$app" >/dev/null 2>&1 &
pid=$!

for _ in $(seq 1 60); do
    if wid=$(xdotool search --name '^Zontrel$' 2>/dev/null | head -n 1) && [ -n "$wid" ]; then
        sleep 1
        kill -0 "$pid" 2>/dev/null || { echo "the app quit after opening its window"; exit 1; }
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        if [ "$WIDTH" -lt 800 ] || [ "$HEIGHT" -lt 400 ]; then
            echo "window is ${WIDTH}x${HEIGHT}, smaller than the editor"; exit 1
        fi
        shot="$HOME/window.png"
        import -window "$wid" "$shot" 2>/dev/null || { echo "could not capture the window"; exit 1; }
        share=$(convert "$shot" -fill white +opaque "#292929" -fill black -opaque "#292929" -format "%[fx:1-mean]" info:)
        if ! awk -v s="$share" 'BEGIN { exit !(s > 0.4) }'; then
            echo "the window does not show the editor (background share $share)"; exit 1
        fi
        echo "window up, ${WIDTH}x${HEIGHT}, editor background share $share"
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the app exited before opening a window"; exit 1; }
    sleep 0.5
done

echo "no window named Zontrel after 30 s"
exit 1
