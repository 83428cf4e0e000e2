#!/usr/bin/env bash
# Builds the Debian packages funyamo and funyamo-data from the committed state of this
# repository: a fresh clone in a temporary folder is built with dpkg-buildpackage, so nothing
# uncommitted and no build folder of the working tree ends up in a package, and the working
# tree gets no build artefacts. The packages, their .changes and .buildinfo land in OUTDIR
# (build-deb/ by default), and lintian's verdict on them is printed where lintian is installed.
# Missing build dependencies are installed first (with sudo when not root).
# Usage: tools/package/build_deb.sh [OUTDIR]
#   DEB_BUILD_OPTIONS is passed on (parallel=2 unless it says otherwise; nocheck skips the
#   check of the packed sample game).
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
out=$(realpath -m "${1:-$top/build-deb}")
commit=$(git -C "$top" rev-parse HEAD)

if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
    echo "build_deb: uncommitted changes are left out; building commit $commit" >&2
fi
command -v dpkg-buildpackage >/dev/null || {
    echo "build_deb: dpkg-buildpackage is missing (apt-get install dpkg-dev)" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/funyamo
git clone --quiet --no-checkout "$top" "$source"
git -C "$source" checkout --quiet --detach "$commit"

if ! (cd "$source" && dpkg-checkbuilddeps 2>/dev/null); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "build_deb: installing the missing build dependencies"
    $sudo env DEBIAN_FRONTEND=noninteractive \
        apt-get build-dep -y --no-install-recommends "$source"
fi

case " ${DEB_BUILD_OPTIONS:-} " in
*" parallel="*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=2" ;;
esac
(cd "$source" && dpkg-buildpackage -us -uc -b)

mkdir -p "$out"
changes=$(find "$work" -maxdepth 1 -name 'funyamo_*.changes')
for file in "$work"/*.deb "$work"/*.buildinfo "$changes"; do
    cp "$file" "$out/"
done
echo "build_deb: built from $commit:"
(cd "$out" && ls -l ./*.deb)
if command -v lintian >/dev/null; then
    lintian --info --display-info --pedantic "$out/$(basename "$changes")"
fi
