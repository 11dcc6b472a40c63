#!/usr/bin/env bash
# Makes the game's pictures and sounds from the sources beside this script:
# sprites/*.svg -> content/sprites/*.png, first_chain/*.svg -> content/sprites/chain/,
# hints/*.svg -> content/sprites/hints/, menu/*.svg -> content/sprites/menu/,
# valley/*.svg -> content/sprites/valley/ (rsvg-convert), and sounds synthesised with sox into
# content/sounds/*.wav. The results are committed, so the build needs neither tool; run this
# after changing a source. Needs the Debian packages librsvg2-bin and sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
content="$here/../../content"
for tool in rsvg-convert sox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install librsvg2-bin sox" >&2; exit 1; }
done

# Full-screen pictures are made at half size: they are smooth shapes, drawn scaled up.
declare -A sizes=(
  [logo_badge]=600x600 [button]=420x110 [panel]=900x700 [postcard]=1400x860
  [menu_backdrop]=960x540 [meadow_back]=960x540 [meadow_clouds]=960x200 [end_sky]=960x540
  [companion]=240x320 [loading]=120x120
  [dialogue_panel]=1640x250 [portrait_back]=220x220 [portrait_frame]=220x220
  [portrait_frame_guest]=220x220
  [end_stars]=960x540 [end_water]=960x150
  [end_boat]=640x480 [credits_night]=960x540 [stamp_slot]=120x140
)
mkdir -p "$content/sprites" "$content/sounds"
for svg in "$here"/sprites/*.svg; do
  name="$(basename "$svg" .svg)"
  size="${sizes[$name]:?no size for $name in build.sh}"
  rsvg-convert -w "${size%x*}" -h "${size#*x}" -o "$content/sprites/$name.png" "$svg"
done
# The chain's, the valley's, the hints' and the menus' pictures, each at the size its source
# declares.
for set in first_chain:chain valley:valley hints:hints menu:menu; do
  dest="$content/sprites/${set#*:}"
  mkdir -p "$dest"
  for svg in "$here/${set%%:*}"/*.svg; do
    rsvg-convert -o "$dest/$(basename "$svg" .svg).png" "$svg"
  done
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sound="-r 22050 -c 1 -b 16"
out="$content/sounds"

# A soft tap: a short plucked note.
sox -n $sound "$out/tap.wav" synth 0.09 pluck 784 fade 0 0.09 0.08 vol 0.7
# One key of the typewriter: a tiny filtered click.
sox -n $sound "$out/typing.wav" synth 0.025 whitenoise highpass 2500 fade 0 0.025 0.022 vol 0.35
# A splash: a burst of low noise that dies away.
sox -n $sound "$out/splash.wav" synth 0.5 brownnoise lowpass 900 fade 0.01 0.5 0.45 vol 0.8
# A clue: two bell notes, rising.
sox -n $sound "$work/c1.wav" synth 0.22 pluck 659 fade 0 0.22 0.1
sox -n $sound "$work/c2.wav" synth 0.45 pluck 988 fade 0 0.45 0.35
sox "$work/c1.wav" "$work/c2.wav" "$out/clue.wav" reverb 30 vol 0.8
# A reward: a quick major arpeggio up to a held note.
notes=(523 659 784)
parts=()
for i in "${!notes[@]}"; do
  sox -n $sound "$work/r$i.wav" synth 0.11 pluck "${notes[$i]}" fade 0 0.11 0.04
  parts+=("$work/r$i.wav")
done
sox -n $sound "$work/rend.wav" synth 0.6 pluck 1047 fade 0 0.6 0.5
sox "${parts[@]}" "$work/rend.wav" "$out/reward.wav" reverb 40 vol 0.8
# The music loop: four soft chords (C, Am, F, G) with a plucked tune over them.
chords=("261.6 329.6 392.0" "220.0 261.6 329.6" "174.6 220.0 261.6" "196.0 246.9 293.7")
tune=(784 659 523 659  659 523 440 523  698 587 523 440  587 494 392 494)
pads=()
for i in "${!chords[@]}"; do
  read -r a b c <<<"${chords[$i]}"
  sox -r 22050 -c 3 -n $sound "$work/p$i.wav" synth 1.6 sine "$a" sine "$b" sine "$c" \
    remix 1-3 fade 0.3 1.6 0.3 vol 0.25
  pads+=("$work/p$i.wav")
done
sox "${pads[@]}" "$work/pad.wav"
notesFiles=()
for i in "${!tune[@]}"; do
  sox -n $sound "$work/t$i.wav" synth 0.4 pluck "${tune[$i]}" fade 0 0.4 0.3 vol 0.35
  notesFiles+=("$work/t$i.wav")
done
sox "${notesFiles[@]}" "$work/tune.wav"
sox -m "$work/pad.wav" "$work/tune.wav" "$out/music_loop.wav" reverb 25 trim 0 6.4
ls -l "$content/sprites" "$content/sounds"
