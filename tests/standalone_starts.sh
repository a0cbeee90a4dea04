#!/usr/bin/env bash
# The Standalone app opens its window on the current X display and keeps running until closed.
set -u
app=$1
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run"; exit 1; }

export HOME=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$HOME"' EXIT

"$app" >/dev/null 2>&1 &
pid=$!

for _ in $(seq 1 60); do
    if xdotool search --name '^Zontrel$' >/dev/null 2>&1; then
        sleep 1
        kill -0 "$pid" 2>/dev/null || { echo "the app quit after opening its window"; exit 1; }
        echo "window up"
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the app exited before opening a window"; exit 1; }
    sleep 0.5
done

echo "no window named Zontrel after 30 s"
exit 1
