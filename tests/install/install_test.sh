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
echo "install test: two players, two game folders, the install untouched"
