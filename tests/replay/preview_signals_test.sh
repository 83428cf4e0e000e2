#!/usr/bin/env bash
# A scene preview asked to end by a signal (termination, interrupt, hang-up, quit) ends
# through the game's normal shutdown, saving the creature in its scratch folder, and leaves
# no scratch folder behind.
# Usage: preview_signals_test.sh REPLAY_BINARY
set -u
replay=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
    echo "preview signals test: $*" >&2
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}

# A game whose scenes end at once, with a creature in slot 0.
mkdir -p game/save tmp
for kind in pafu popuru nuiru; do
    mkdir -p game/KEMU/par "game/KEMU/event_$kind"
    printf 'scene,hp,points,black,white,hidden,alignment,\n-,,,,,,,\n' >"game/KEMU/par/par_$kind.csv"
    printf 'scene,command,level,,black,,white,,hidden,,alignment,,weight,,,,,\n-,,,,,,,,,,,,,,,,,\n' \
        >"game/KEMU/par/ev_$kind.csv"
    # The idle moments of a long preview start scene 910 too (a preview reports a message
    # box loudly, and an idle id without a row would show one).
    for id in 60 61 62 63 64 65 66 67; do
        printf '910,%d,0~5,0~9999,0~9999,0~9999,0~9999,100,0,0,0,0,\n' "$id" \
            >>"game/KEMU/par/ev_$kind.csv"
    done
    printf '@@ee' >"game/KEMU/event_$kind/ev_910.txt"
done
printf '\x01\x00\x00\x00' >game/save/save_0.dat
head -c 60 /dev/zero >>game/save/save_0.dat
cp game/save/save_0.dat slot0.orig

for signal in TERM INT HUP QUIT; do
    rm -f trace.jsonl
    TMPDIR=$work/tmp "$replay" --dir game --scene 910 --slot 0 --frames 100000000 \
        --trace trace.jsonl 2>err.txt &
    pid=$!
    # The scratch folder appears as the preview starts; then it plays a moment.
    for _ in $(seq 100); do
        [ -n "$(ls tmp)" ] && break
        sleep 0.05
    done
    [ -n "$(ls tmp)" ] || fail "no scratch folder in TMPDIR while the preview runs"
    sleep 0.5
    kill -"$signal" "$pid"
    wait "$pid"
    code=$?
    pid=""
    [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code: $(cat err.txt)"
    grep -q '"event":"save"' trace.jsonl || fail "SIG$signal: the creature was not saved"
    grep -q '"event":"exit"' trace.jsonl || fail "SIG$signal: the trace has no exit"
    [ -z "$(ls tmp)" ] || fail "SIG$signal: the scratch folder was left: $(ls tmp)"
    cmp -s game/save/save_0.dat slot0.orig || fail "SIG$signal: the player's slot changed"
done
echo "preview signals test: SIGTERM, SIGINT, SIGHUP and SIGQUIT end the preview saved, no scratch left"
