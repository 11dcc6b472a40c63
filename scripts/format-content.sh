#!/usr/bin/env bash
# Formats the content's JSON files in place: lists of plain values on one line, default values
# left out, references inside a file's own nodes relative to the node that holds them.
#   scripts/format-content.sh [CONTENT-DIR]           formats (default: content)
#   scripts/format-content.sh --check [CONTENT-DIR]   names each file not formatted; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  scripts/install-deps.sh
  cmake -S . -B "$BUILD" > "$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log"; exit 1; }
fi
cmake --build "$BUILD" --target dirivodiv-format -j "$(nproc)" > /dev/null
exec "$BUILD/dirivodiv-format" "$@"
