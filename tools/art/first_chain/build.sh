#!/usr/bin/env bash
# Makes the pictures of the first playable chain from the sources beside this script:
# *.svg -> content/sprites/chain/*.png at the size each source declares. The results are
# committed, so the build does not need the tool; run this after changing a source. Needs the
# Debian package librsvg2-bin.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../../content/sprites/chain"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
mkdir -p "$out"
for svg in "$here"/*.svg; do
  rsvg-convert -o "$out/$(basename "$svg" .svg).png" "$svg"
done
ls -l "$out"
