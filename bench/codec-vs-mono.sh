#!/usr/bin/env bash
# Our save codec against Mono's BinaryFormatter on the same mid-game record, both ways, run one
# after the other on one core. Needs mcs and mono (see bench/README.md); CI does not run it.
#   bench/codec-vs-mono.sh [CORE]     (default core 12; BUILD=build-bench, JOBS=4 for the build)
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-12}
BUILD=${BUILD:-build-bench}
for tool in mcs mono taskset; do
  command -v "$tool" > /dev/null || { echo "codec-vs-mono: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make build BUILD="$BUILD" CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=Release JOBS="${JOBS:-4}" \
  > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
# The fixture generator declares the record; the output name makes the assembly's full name, and
# so the stream's library, the game's own.
mcs -nologo -warnaserror -optimize+ -main:CodecBench -out:"$work/Dirivodiv.exe" \
  tools/nrbf-fixtures/Generate.cs bench/mono/CodecBench.cs

mono_figures=$(taskset -c "$core" mono "$work/Dirivodiv.exe" "$work/mono.bin")

# The same record on both sides: Mono's bytes are the fixture our benchmark reads its record
# from, and our codec reads them and writes them back unchanged.
fixture=tests/platform/nrbf/fixtures/mid_game.bin
cmp -s "$work/mono.bin" "$fixture" || { echo "codec-vs-mono: Mono's bytes differ from $fixture" >&2; exit 1; }
"$BUILD/dirivodiv-save" decode "$work/mono.bin" > "$work/record.json"
"$BUILD/dirivodiv-save" encode "$work/record.json" "$work/ours.bin"
cmp -s "$work/mono.bin" "$work/ours.bin" || { echo "codec-vs-mono: our bytes differ from Mono's" >&2; exit 1; }

our_figures=$(taskset -c "$core" "$BUILD/dirivodiv_bench" \
  --benchmark_filter='^BM_PlayerData(Encode|Decode)$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null)

ours() {  # median wall time in ns of one benchmark
  awk -F, -v name="\"BM_PlayerData$1_median\"" '$1 == name && $5 == "ns" { print $3 }' <<< "$our_figures"
}
mono() {
  awk -v key="$1_ns" '$1 == key { print $2 }' <<< "$mono_figures"
}

echo "record: $(stat -c %s "$work/mono.bin") bytes, the same on both sides; core $core; medians of 5"
printf '%-8s %12s %12s %10s\n' "" "ours (ns)" "Mono (ns)" "Mono/ours"
for way in Encode Decode; do
  lower=$(tr '[:upper:]' '[:lower:]' <<< "$way")
  o=$(ours "$way")
  m=$(mono "$lower")
  [ -n "$o" ] && [ -n "$m" ] || { echo "codec-vs-mono: no figure for $lower" >&2; exit 1; }
  awk -v way="$lower" -v o="$o" -v m="$m" 'BEGIN { printf "%-8s %12.1f %12.0f %9.1fx\n", way, o, m, m / o }'
done
