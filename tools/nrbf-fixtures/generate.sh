#!/usr/bin/env bash
# Rebuilds every fixture with Mono's binary formatter; see README.md.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../tests/platform/nrbf/fixtures}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for layout in GAME LAYOUT_REORDERED LAYOUT_MISSING LAYOUT_EXTRA; do
    mkdir -p "$work/$layout"
    # The output name sets the assembly's full name, which the stream carries as its library.
    mcs -nologo -warnaserror -define:"$layout" -out:"$work/$layout/Dirivodiv.exe" "$here/Generate.cs"
    mono "$work/$layout/Dirivodiv.exe" "$out"
done
