#!/usr/bin/env bash
# Makes the game's pictures and sounds from the sources beside this script:
# sprites/*.svg -> content/sprites/*.png, first_chain/*.svg -> content/sprites/chain/,
# hints/*.svg -> content/sprites/hints/, menu/*.svg -> content/sprites/menu/,
# valley/*.svg -> content/sprites/valley/, achievements/*.svg -> content/sprites/achievements/,
# stamps/*.svg -> content/sprites/stamps/
# (rsvg-convert), and sounds synthesised with sox (-R: the same bytes on every run) into
# content/sounds/*.wav. The results are committed, so the build needs neither tool; run this
# after changing a source. Needs the Debian packages librsvg2-bin and sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
content="$here/../../content"
for tool in rsvg-convert sox oggenc python3; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: apt-get install librsvg2-bin sox vorbis-tools python3-numpy" >&2; exit 1; }
done
python3 -c "import numpy" 2>/dev/null || { echo "numpy is missing: apt-get install python3-numpy" >&2; exit 1; }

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
for set in first_chain:chain valley:valley hints:hints menu:menu achievements:achievements stamps:stamps; do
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
sox -R -n $sound "$out/tap.wav" synth 0.09 pluck 784 fade 0 0.09 0.08 vol 0.7
# One key of the typewriter: a tiny filtered click.
sox -R -n $sound "$out/typing.wav" synth 0.025 whitenoise vol 0.35 highpass 2500 fade 0 0.025 0.022
# A splash: a burst of low noise that dies away.
sox -R -n $sound "$out/splash.wav" synth 0.5 brownnoise lowpass 900 fade 0.01 0.5 0.45 vol 0.8
# The music and the effects: synthesised from the scores in music.py, encoded as Ogg Vorbis.
python3 "$here/music.py" "$work"
mkdir -p "$out/music"
for piece in main_menu in_game end_scene; do
  oggenc -Q -q 4 --serial 1 -o "$out/music/$piece.ogg" "$work/$piece.wav"
done
for effect in start_game reward clue quest; do
  oggenc -Q -q 4 --serial 1 -o "$out/$effect.ogg" "$work/$effect.wav"
done
ls -l "$content/sprites" "$content/sounds"
