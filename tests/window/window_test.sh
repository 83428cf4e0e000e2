#!/usr/bin/env bash
# The real program under Xvfb: one 640x480 window titled exactly "ふにゃも日和 ver1.0b"
# that keeps running, then ends cleanly when the system asks it to quit.
# Usage: window_test.sh GAME_BINARY GAME_FOLDER
set -u
game=$(realpath "$1")
content=$(realpath "$2")
title='ふにゃも日和 ver1.0b'

# The sample game's content in a folder of the test's own: the game writes its window
# preferences there when it ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/save"
ln -s "$content/PAMU" "$content/KEMU" "$work/game/"

fail() {
    echo "window test: $*" >&2
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    exit 1
}

source "$(dirname "$0")/xvfb.sh"

cd "$work/game" || fail "no game folder"
"$game" &
pid=$!

window=""
for _ in $(seq 50); do
    window=$(xdotool search --name 'ver1\.0b' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window opened"
    sleep 0.2
done
[ -n "$window" ] || fail "no window appeared"

count=$(xdotool search --name 'ver1\.0b' | wc -l)
[ "$count" -eq 1 ] || fail "expected one window, found $count"
name=$(xdotool getwindowname "$window")
[ "$name" = "$title" ] || fail "window title is '$name'"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x480" ] || fail "window is $geometry"

sleep 2
kill -0 "$pid" 2>/dev/null || fail "the game stopped running"

kill -TERM "$pid"
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the game did not end when asked to quit"
wait "$pid"
code=$?
kill "$xvfb" 2>/dev/null
[ "$code" -eq 0 ] || fail "exit code $code"
echo "window test: one 640x480 window '$name', ran, ended with 0"
