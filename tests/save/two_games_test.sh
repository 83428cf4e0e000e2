#!/usr/bin/env bash
# Two games on one game folder. The first plays rounds of title, slot 0, the sound switches
# and back, saving the slot once and system.dat four times a round; while it runs, a second
# game with the same input is started on the same folder, again and again. Each second game
# must tell the player that another game runs there and end before it writes anything; the
# first must make every save with no message, and the files must be whole. Then the first
# game is killed (SIGKILL) while it plays, and a new game must find the folder free.
# Usage: two_games_test.sh REPLAY_BINARY SAVES [SECOND_GAMES]
# (the long version: SAVES 1000)
set -u
replay=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
saves=$2
seconds=${3:-5}
work=$(mktemp -d)
cleanup() {
    [ -n "${first:-}" ] && kill -9 "$first" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

fail() {
    echo "two games test: $*" >&2
    exit 1
}

source "$here/saving_game.sh"
make_saving_game
cp game/system.dat settings.orig

# Each round: title menu, slot 0, the options menu, both switches twice (back as they were),
# back to the title, which saves the slot.
{
    for ((round = 0; round < saves; round++)); do
        # The slot list takes no click in its first 12 frames.
        f=$((10 + 100 * round))
        echo "$f click 450 380"
        echo "$((f + 30)) click 100 40"
        echo "$((f + 55)) rclick 300 300"
        for toggle in 0 1 2 3; do
            echo "$((f + 60 + 5 * toggle)) click 300 $((85 + 60 * (2 + toggle % 2)))"
        done
        echo "$((f + 80)) click 300 145"
    done
} >input.txt
# After its rounds the first game rests at the title far longer than the test takes, so that
# however fast the machine it still holds the folder while the second games start; once its
# saves are all made it is ended as a desktop ends it, with SIGTERM.
frames=$((100 * saves + 20 + 50000000))

"$replay" --dir game --input input.txt --frames "$frames" --trace first.jsonl 2>first.err &
first=$!
for ((n = 1; n <= seconds; n++)); do
    # Once the first game is well into its saves.
    for _ in $(seq 200); do
        made=$(grep -c '"event":"save"' first.jsonl 2>/dev/null)
        [ "${made:-0}" -ge $((n * saves / (seconds + 1))) ] && break
        sleep 0.05
    done
    kill -0 "$first" 2>/dev/null || fail "the first game ended before the second game $n started"
    "$replay" --dir game --input input.txt --frames "$frames" --trace second.jsonl 2>second.err
    code=$?
    [ "$code" -eq 1 ] || fail "second game $n ended with $code"
    grep -q '"event":"message".*Another game is running in this folder' second.jsonl ||
        fail "second game $n did not tell the player: $(cat second.jsonl)"
    ! grep -q '"event":"save"\|"event":"settings"' second.jsonl || fail "second game $n wrote"
    grep -q '"frame":0,"event":"exit"' second.jsonl || fail "second game $n played frames"
    grep -q "another game is running in the game folder" second.err ||
        fail "second game $n said nothing on standard error"
done
for _ in $(seq 1200); do
    made=$(grep -c '"event":"save"' first.jsonl 2>/dev/null)
    [ "${made:-0}" -ge "$saves" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.05
done
kill -TERM "$first" 2>/dev/null
wait "$first"
code=$?
first=""
[ "$code" -eq 0 ] || fail "the first game ended with $code: $(cat first.err)"
made=$(grep -c '"event":"save"' first.jsonl)
settings=$(grep -c '"event":"settings"' first.jsonl)
[ "$made" -eq "$saves" ] || fail "the first game saved $made times of $saves"
[ "$settings" -eq $((4 * saves)) ] || fail "the first game wrote the settings $settings times"
! grep -q '"event":"message"' first.jsonl || fail "the first game showed $(grep message first.jsonl)"
[ ! -s first.err ] || fail "the first game said: $(cat first.err)"
# Both switches back as they were, every note whole, the slot saved on the run's day.
cmp -s game/system.dat settings.orig || fail "system.dat is not as the first game left it"
[ "$(od -An -v -tx1 -j4 -N12 game/save/save_0.dat | tr -d ' \n')" = "ea070000010000000f000000" ] ||
    fail "slot 0 does not hold the first game's last save"
[ "$(find game -name '*.tmp*' | wc -l)" -eq 0 ] || fail "temporary files were left"

# The holder killed while it plays: the system lets the folder go.
"$replay" --dir game --input input.txt --frames "$frames" --trace first.jsonl 2>/dev/null &
first=$!
for _ in $(seq 200); do
    grep -q '"event":"save"' first.jsonl 2>/dev/null && break
    sleep 0.05
done
kill -KILL "$first"
wait "$first" 2>/dev/null
first=""
head -n 8 input.txt >one_round.txt
"$replay" --dir game --input one_round.txt --frames 200 --trace after.jsonl 2>after.err ||
    fail "after a killed game, the next ended with $?: $(cat after.err)"
grep -q '"event":"save"' after.jsonl || fail "after a killed game, the next did not save"
! grep -q '"event":"message"' after.jsonl || fail "after a killed game: $(grep message after.jsonl)"
echo "two games test: $seconds second games told and ended without writing while the first made" \
    "$saves saves and $settings settings writes with no message; a killed game left the folder free"
