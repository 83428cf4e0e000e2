#!/usr/bin/env bash
# An install into a scratch prefix, played by two players under Xvfb: each gets a game folder
# of their own (the second through XDG_DATA_HOME), the window's size is remembered in the
# player's folder, and nothing is ever written into the install. The desktop entry and the
# AppStream metadata validate where the validators are installed.
# Usage: install_test.sh BUILD_DIR
set -u
build=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "install test: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
id=org.funyamo.funyamo
for file in bin/funyamo libexec/funyamo/funyamo share/funyamo/PAMU.PKX share/funyamo/KEMU.PKX \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png; do
    [ -e "$prefix/$file" ] || fail "the install has no $file"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
        fail "AppStream metadata"
fi

source "$(dirname "$0")/../window/xvfb.sh"
installed=$(cd "$prefix" && find . | sort)
touch "$work/before-play"
sleep 1

# Starts the installed game for one player, optionally resizes its window, and quits it.
play() { # HOME XDG_DATA_HOME WIDTHxHEIGHT
    HOME=$1 XDG_DATA_HOME=$2 "$prefix/bin/funyamo" &
    pid=$!
    local window=""
    for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended before its window opened"
        sleep 0.2
    done
    [ -n "$window" ] || fail "no window appeared"
    if [ -n "$3" ]; then
        xdotool windowsize "$window" "${3%x*}" "${3#*x}"
    fi
    sleep 1
    kill -TERM "$pid"
    wait "$pid" || fail "the game ended with $?"
    pid=""
}

play "$work/home-a" "" 1280x960
play "$work/home-b" "$work/data-b" ""

a=$work/home-a/.local/share/funyamo
b=$work/data-b/funyamo
for folder in "$a" "$b"; do
    [ -d "$folder/save" ] || fail "no save folder in $folder"
    [ "$(readlink -f "$folder/PAMU.PKX")" = "$(readlink -f "$prefix/share/funyamo/PAMU.PKX")" ] ||
        fail "$folder does not read the installed content"
done
[ ! -e "$work/home-b/.local" ] || fail "the second player's XDG_DATA_HOME was not used"
grep -qx 'scale 2' "$a/window.txt" || fail "the first player's window size was not remembered"
grep -qx 'scale 1' "$b/window.txt" || fail "the second player's window is not their own"
[ "$(cd "$prefix" && find . | sort)" = "$installed" ] || fail "files appeared in the install"
[ -z "$(find "$prefix" -newer "$work/before-play")" ] || fail "the install was written to"

# A player whose folder cannot be made sees a box saying what and where (the launcher's
# standard error is seen by nobody); Enter closes it and the game ends without a file.
broken() { # WHAT EXPECTED [VAR=VALUE...]
    local what=$1 expected=$2
    shift 2
    env -u HOME -u XDG_DATA_HOME "$@" "$prefix/bin/funyamo" 2>"$work/err" &
    pid=$!
    local window=""
    for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "$what: the game ended without a box: $(cat "$work/err")"
        sleep 0.2
    done
    [ -n "$window" ] || fail "$what: no box appeared"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$what: the game did not wait for its box"
    xdotool mousemove --window "$window" 320 240
    for _ in $(seq 50); do
        xdotool key Return
        sleep 0.1
        kill -0 "$pid" 2>/dev/null || break
    done
    kill -0 "$pid" 2>/dev/null && fail "$what: Enter did not close the box"
    wait "$pid"
    local code=$?
    pid=""
    [ "$code" -eq 1 ] || fail "$what: exit code $code"
    grep -qF "$expected" "$work/err" || fail "$what: standard error does not say '$expected'"
}
touch "$work/a-file"
broken "no HOME" "Neither HOME nor XDG_DATA_HOME is set"
broken "data folder is a file" "The game folder $work/a-file/funyamo cannot be made" \
    XDG_DATA_HOME="$work/a-file"
broken "HOME where nothing can be made" "The game folder /proc/nowhere/.local/share/funyamo" \
    HOME=/proc/nowhere
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$work/read-only/funyamo/save"
    chmod 555 "$work/read-only/funyamo"
    broken "read-only folder" "The game folder $work/read-only/funyamo is read-only" \
        XDG_DATA_HOME="$work/read-only"
    chmod 755 "$work/read-only/funyamo"
fi
[ -z "$(find "$work" -name window.txt -newer "$work/a-file")" ] || fail "a refused start wrote"
echo "install test: two players, two game folders, the install untouched; folders that cannot" \
    "be made are told in a box"
