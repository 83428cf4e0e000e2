#!/usr/bin/env bash
# The manual pages as installed: each renders without a warning, lexgrog reads its NAME
# line, man finds it through MANPATH, and every option of a tool's --help is in its page.
# Usage: man_pages_test.sh BUILD_DIR
set -u
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "man pages: $*" >&2
    exit 1
}

if ! command -v man >/dev/null || ! command -v lexgrog >/dev/null; then
    echo "man pages: man-db is not installed; skipped"
    exit 77
fi

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
export MANPATH=$prefix/share/man
for page in man6/funyamo.6 man1/funyamo-replay.1 man1/funyamo-lint.1 man1/funyamo-pack.1; do
    file=$prefix/share/man/$page
    [ -f "$file" ] || fail "the install has no share/man/$page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
    lexgrog "$file" >/dev/null || fail "lexgrog cannot read the NAME line of $page"
    name=$(basename "$page")
    [ "$(man -w "${name%.*}")" = "$file" ] || fail "man does not find ${name%.*} through MANPATH"
done
for tool in funyamo-replay funyamo-lint funyamo-pack; do
    [ -x "$prefix/bin/$tool" ] || fail "the install has no bin/$tool"
    text=$(LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man1/$tool.1" 2>/dev/null)
    while read -r option; do
        grep -qF -- "$option" <<<"$text" || fail "$tool.1 lacks $option of $tool --help"
    done < <("$prefix/bin/$tool" --help | grep -oE '^  -[^ ]+')
done
echo "man pages: all render and match their tools' help"
