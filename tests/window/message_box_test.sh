#!/usr/bin/env bash
# A message box in the real window under Xvfb. A content archive that cannot be read, with
# no folder in its place, is told at start-up; the game writes the box into its own window
# (no window of the system's opens for it), waits while it shows, and runs on to its last
# frame once Enter closes it.
# Usage: message_box_test.sh REPLAY_BINARY GAME_FOLDER
set -u
replay=$(realpath "$1")
content=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "message box test: $*" >&2
    exit 1
}

source "$(dirname "$0")/xvfb.sh"

mkdir -p "$work/game/save"
ln -s "$content/KEMU" "$work/game/"
printf 'not an archive at all' >"$work/game/PAMU.PKX"
"$replay" --window --dir "$work/game" --frames 5 --trace "$work/trace.jsonl" 2>"$work/err" &
pid=$!

wait_for_game_window
# The report comes on standard error just before the box shows.
for _ in $(seq 100); do
    grep -q 'PAMU.PKX cannot be read' "$work/err" && break
    sleep 0.1
done
# Five frames take a tenth of a second; the box holds them.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the game did not wait for its message box"
[ -z "$(xdotool search --name '^ERROR$' 2>/dev/null)" ] || fail "the system's box opened"
xdotool mousemove --window "$window" 320 240
# Enter until the box closes: on a slow machine it may show a moment late, and Enter does
# nothing on the title.
for _ in $(seq 50); do
    xdotool key Return
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
done
kill -0 "$pid" 2>/dev/null && fail "Enter did not close the box"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(grep -c 'PAMU.PKX cannot be read' "$work/err")" -eq 1 ] || fail "the archive was not told once"
grep -q '"frame":5,"event":"exit"' "$work/trace.jsonl" || fail "the game did not run on"
echo "message box test: told once in the window, closed by Enter, the game ran on"
