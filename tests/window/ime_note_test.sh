#!/usr/bin/env bash
# Japanese typed through a real input method: under Xvfb, IBus with the Mozc engine in
# hiragana; romaji typed with xdotool into the blackboard's note field of the real window
# is composed, converted with Space and committed with Enter, a second Enter confirms the
# note, and system.dat then holds "日本語" in Shift-JIS. The recorded session, with its
# compositions, replays on the headless twin to the same file; its frames showing the
# composition go to the test output.
# Exits 77 (skipped) where IBus, Mozc or the X tools are missing. Mozc's server refuses to
# run as root, so as root the session runs as the user nobody.
# Usage: ime_note_test.sh REPLAY_BINARY GAME_FOLDER OUTPUT_FOLDER
set -u
here=$(dirname "$(realpath "$0")")
fail() {
    echo "input method test: $*" >&2
    exit 1
}

# Inside the session (as the unprivileged user, on a D-Bus session of its own): the
# display, the input method, the game and the player.
if [ "${1:-}" = --session ]; then
    work=$2
    cleanup() {
        [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
        ibus exit >/dev/null 2>&1
        # The Mozc server outlives the engine that started it; it is the process holding
        # the lock in this session's home.
        for fd in /proc/[0-9]*/fd/*; do
            [ "$(readlink "$fd" 2>/dev/null)" = "$HOME/.config/mozc/.server.lock" ] || continue
            server=${fd#/proc/}
            kill "${server%%/*}" 2>/dev/null
        done
        [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    }
    trap cleanup EXIT
    source "$here/xvfb.sh"
    # Mozc starts in hiragana rather than in direct input.
    mkdir -p "$HOME/.config/mozc"
    printf 'engines {\n  name: "mozc-jp"\n  longname: "Mozc"\n  layout: "default"\n  rank: 80\n}\nactive_on_launch: True\n' \
        >"$HOME/.config/mozc/ibus_config.textproto"
    ibus-daemon --panel disable --daemonize --replace || fail "ibus-daemon did not start"
    for _ in $(seq 50); do
        ibus engine mozc-jp 2>/dev/null
        [ "$(ibus engine 2>/dev/null)" = mozc-jp ] && break
        sleep 0.2
    done
    [ "$(ibus engine 2>/dev/null)" = mozc-jp ] || fail "IBus did not take the Mozc engine"

    cd "$work" || fail "no work folder"
    ./funyamo-replay --window --dir game --frames 7200 --record session.txt &
    pid=$!
    wait_for_game_window
    xdotool windowfocus --sync "$window"
    click() {
        xdotool mousemove --window "$window" "$1" "$2" mousedown 1
        sleep 0.1
        xdotool mouseup 1
        sleep "$3"
    }
    # Title, then slot 0, whose creature greets and waits for a click after its lines
    # (a few seconds in); clicks on the wall before or after that do nothing. Then the
    # blackboard's circle button and the board's write button.
    sleep 1.5
    click 450 380 1
    click 100 40 3
    for _ in $(seq 8); do
        click 450 200 0.6
    done
    click 47 43 1
    click 500 400 1
    # "nihongo" composes にほんご, Space converts it to 日本語, Enter commits the
    # composition (the field stays open), the next Enter confirms the note.
    xdotool type --delay 150 nihongo
    sleep 0.5
    xdotool key space
    sleep 0.5
    xdotool key Return
    sleep 0.5
    xdotool key Return
    for _ in $(seq 30); do
        [ "$(od -An -tx1 -j4 -N7 game/system.dat | tr -d ' ')" = 93fa967b8cea00 ] && break
        sleep 0.2
    done
    kill -TERM "$pid"
    wait "$pid" || fail "the window run failed"
    pid=""
    exit 0
fi

replay=$(realpath "$1")
content=$(realpath "$2")
output=$3
for tool in Xvfb xdotool dbus-run-session ibus-daemon ibus; do
    command -v "$tool" >/dev/null || { echo "input method test: no $tool, skipped"; exit 77; }
done
[ -x /usr/lib/ibus-mozc/ibus-engine-mozc ] || { echo "input method test: no Mozc, skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The session gets copies of all it runs, which the user nobody can read wherever the build
# lies: the runner, this script and the sample game, with a creature of kind 1 in slot 0
# and an agreed, empty settings file.
mkdir -p "$work/game/save" "$work/home"
cp -r "$content/PAMU" "$content/KEMU" "$work/game/"
cp "$replay" "$work/funyamo-replay"
cp "$here/ime_note_test.sh" "$here/xvfb.sh" "$work/"
printf '\1\0\0\0' >"$work/game/system.dat"
head -c 1330 /dev/zero >>"$work/game/system.dat"
cp "$work/game/system.dat" "$work/empty-system.dat"
{
    printf '\1\0\0\0'
    head -c 24 /dev/zero
    printf '\1\0\0\0\226\0\0\0'
    head -c 28 /dev/zero
} >"$work/game/save/save_0.dat"
cp "$work/game/save/save_0.dat" "$work/save_0.dat"

session=(dbus-run-session -- "$work/ime_note_test.sh" --session "$work")
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody: "$work"
    chmod 755 "$work"
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env -i PATH="$PATH" HOME="$work/home" "${session[@]}" 2>"$work/session.err"
else
    env HOME="$work/home" "${session[@]}" 2>"$work/session.err"
fi
code=$?
grep 'input method test' "$work/session.err" >&2
[ $code -eq 0 ] || fail "the session failed"

grep -q ' compose ' "$work/session.txt" || fail "no composition reached the game"
grep -q ' text 日本語' "$work/session.txt" || fail "the converted text was not committed"
[ "$(od -An -tx1 -j4 -N7 "$work/game/system.dat" | tr -d ' ')" = 93fa967b8cea00 ] ||
    fail "system.dat does not hold the note 日本語"

# The twin replays the session on the files as they were, showing each composition.
mkdir -p "$work/twin/game/save" "$output"
ln -s "$work/game/PAMU" "$work/game/KEMU" "$work/twin/game/"
cp "$work/empty-system.dat" "$work/twin/game/system.dat"
cp "$work/save_0.dat" "$work/twin/game/save/"
last=$(tail -n 1 "$work/session.txt" | cut -d' ' -f1)
rm -f "$output"/ime-compose-*.png
shots=()
while read -r frame _ _ _ text; do
    [ -n "$text" ] && shots+=(--shot "$frame:$output/ime-compose-$((${#shots[@]} / 2 + 1)).png")
done < <(grep ' compose ' "$work/session.txt")
"$replay" --dir "$work/twin/game" --frames $((last + 10)) --input "$work/session.txt" \
    "${shots[@]}" || fail "the headless replay failed"
cmp -s "$work/game/system.dat" "$work/twin/game/system.dat" ||
    fail "the replayed session saved another system.dat"
echo "input method test: 日本語 composed, converted, committed and saved;" \
    "$((${#shots[@]} / 2)) frames of composition in $output"
