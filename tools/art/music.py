#!/usr/bin/env python3
"""The game's music and sound effects, synthesised from the scores below.

Writes 16-bit WAV files into the folder given as the only argument: three pieces of music
(main_menu, in_game, end_scene) and four effects (start_game, reward, clue, quest). build.sh
encodes them to Ogg Vorbis. Every piece is rendered on a circle: a note, its release and the
reverb that run past the end of the piece continue at its start, so the piece loops without a
seam. Needs python3-numpy. The output is the same on every run (fixed seeds).
"""

import sys
import wave
from pathlib import Path

import numpy as np

RATE = 44100
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(name):
    """'A4' -> 440.0; sharps with '#', flats with 'b' ('F#5', 'Bb4')."""
    step = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return 440.0 * 2 ** ((midi - 69) / 12)


def envelope(n, attack, release, hold=None):
    """Attack, then an even level until `hold` seconds, then a smooth release to silence."""
    t = np.arange(n) / RATE
    env = np.minimum(1.0, t / max(attack, 1e-4))
    if hold is not None:
        fall = np.clip((t - hold) / release, 0, 1)
        env *= 0.5 + 0.5 * np.cos(np.pi * fall)
    return env


# Voices: each returns a mono array for one note of `seconds` (its tail included).

def bell(freq, seconds, velocity):
    """A soft celesta: a few partials that die away, the high ones first."""
    n = int((seconds + 1.6) * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    partials = ((1, 1.0, 1.1), (2, 0.34, 0.6), (3, 0.12, 0.35), (4.2, 0.07, 0.2), (5.4, 0.04, 0.1))
    for ratio, amp, decay in partials:
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / decay)
    return velocity * out * envelope(n, 0.004, 0.25, seconds + 1.3)


def pluck(freq, seconds, velocity):
    """A harp-like pluck: harmonics falling off with their number, a quick decay."""
    n = int((seconds + 1.2) * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for k in range(1, 11):
        out += (1 / k**1.3) * np.sin(2 * np.pi * freq * k * t) * np.exp(-t * (2.2 + 1.1 * k))
    return velocity * out * envelope(n, 0.003, 0.2, seconds + 0.9)


def flute(freq, seconds, velocity):
    """A breathy held lead with a late, gentle vibrato."""
    n = int((seconds + 0.35) * RATE)
    t = np.arange(n) / RATE
    vibrato = 0.004 * np.clip((t - 0.25) / 0.4, 0, 1) * np.sin(2 * np.pi * 5.2 * t)
    phase = 2 * np.pi * freq * np.cumsum(1 + vibrato) / RATE
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase) + 0.05 * np.sin(3 * phase)
    breath = np.random.default_rng(int(freq)).standard_normal(n)
    breath = np.convolve(breath, np.ones(9) / 9, mode="same") * 0.04
    return velocity * (tone + breath) * envelope(n, 0.07, 0.3, seconds)


def pad(freq, seconds, velocity):
    """A warm held chord tone: detuned soft voices, slow to come and go."""
    n = int((seconds + 1.0) * RATE)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for detune in (-0.0025, 0.0, 0.0031):
        f = freq * (1 + detune)
        out += np.sin(2 * np.pi * f * t) + 0.22 * np.sin(4 * np.pi * f * t)
    return velocity * out / 3 * envelope(n, 0.45, 0.9, seconds)


def bass(freq, seconds, velocity):
    """A round plucked bass."""
    n = int((seconds + 0.4) * RATE)
    t = np.arange(n) / RATE
    out = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) * np.exp(-t * 6)
    return velocity * out * np.exp(-t * 1.3) * envelope(n, 0.006, 0.15, seconds + 0.2)


def shaker(_freq, _seconds, velocity):
    """A brushed shaker tick: high noise, shaped short."""
    n = int(0.09 * RATE)
    noise = np.random.default_rng(7).standard_normal(n)
    noise = noise - np.convolve(noise, np.ones(4) / 4, mode="same")
    t = np.arange(n) / RATE
    return velocity * 0.5 * noise * np.minimum(1, t / 0.008) * np.exp(-t * 45)


def kick(_freq, _seconds, velocity):
    """A soft felt drum: a low sine whose pitch drops."""
    n = int(0.35 * RATE)
    t = np.arange(n) / RATE
    phase = 2 * np.pi * (48 * t + 60 * (1 - np.exp(-t * 25)) / 25)
    return velocity * np.sin(phase) * np.exp(-t * 9) * np.minimum(1, t / 0.003)


def block(freq, _seconds, velocity):
    """A wooden tick."""
    n = int(0.12 * RATE)
    t = np.arange(n) / RATE
    return velocity * 0.6 * np.sin(2 * np.pi * freq * t) * np.exp(-t * 55)


class Piece:
    """A loop of `bars` bars; notes placed by beat, rendered on a circle."""

    def __init__(self, bpm, beats_per_bar, bars, seed):
        self.beat = 60.0 / bpm
        self.beats_per_bar = beats_per_bar
        self.n = int(round(bars * beats_per_bar * self.beat * RATE))
        self.out = np.zeros((2, self.n))
        self.rng = np.random.default_rng(seed)

    def add(self, voice, note, beat, beats, velocity, pan=0.0, humanise=True):
        freq = frequency(note) if isinstance(note, str) else note
        jitter = self.rng.uniform(-0.006, 0.006) if humanise else 0.0
        velocity *= self.rng.uniform(0.92, 1.04) if humanise else 1.0
        sound = voice(freq, beats * self.beat, velocity)
        start = int(round((beat * self.beat + max(jitter, -beat * self.beat)) * RATE))
        # An even-power pan law keeps a panned voice as loud as a centred one.
        angle = (pan + 1) * np.pi / 4
        gains = (np.cos(angle) * np.sqrt(2), np.sin(angle) * np.sqrt(2))
        at = start % self.n
        while len(sound):
            part = sound[: self.n - at]
            for ch, gain in enumerate(gains):
                self.out[ch, at : at + len(part)] += part * gain
            sound = sound[len(part) :]
            at = 0

    def melody(self, voice, bars, velocity, pan=0.0, first_bar=0):
        """Bars of 'note:beats' words ('r' rests), one string per bar."""
        for i, bar in enumerate(bars):
            beat = (first_bar + i) * self.beats_per_bar
            for word in bar.split():
                note, beats = word.split(":")
                if note != "r":
                    self.add(voice, note, beat, float(beats), velocity, pan)
                beat += float(beats)

    def finish(self, wet, room_seconds, loudness):
        return circular_reverb(self.out, wet, room_seconds, loudness)


def circular_reverb(dry, wet, room_seconds, loudness):
    """A diffuse room on a circle, so the tail of the end rings on at the start; then the piece
    is brought to `loudness` (RMS, full scale 1)."""
    n = dry.shape[1]
    rng = np.random.default_rng(11)
    length = int(room_seconds * RATE)
    t = np.arange(length) / RATE
    spectrum_tilt = 1 / (1 + np.fft.rfftfreq(n, 1 / RATE) / 4000)
    out = np.empty_like(dry)
    for ch in range(2):
        ir = np.zeros(n)
        ir[:length] = rng.standard_normal(length) * np.exp(-t * 6.9 / room_seconds)
        ir[:length] *= np.minimum(1, t / 0.012)
        ir /= np.sqrt(np.sum(ir**2))
        tail = np.fft.irfft(np.fft.rfft(dry[ch]) * np.fft.rfft(ir) * spectrum_tilt, n)
        out[ch] = dry[ch] + wet * tail
    rms = np.sqrt(np.mean(out**2))
    out *= loudness / rms
    peak = np.max(np.abs(out))
    if peak > 0.89:  # keep 1 dB of headroom
        out *= 0.89 / peak
    return out


def each_chord(progression):
    """(beat, note names, beats) of each chord of bars written as 'F3-A3-C4:4' words, several
    per bar allowed."""
    beat = 0.0
    for word in " ".join(progression).split():
        notes, beats = word.split(":")
        yield beat, notes.split("-"), float(beats)
        beat += float(beats)


def chords(piece, voice, progression, velocity, pan_spread=0.5, octave_shift=0):
    """Held chords."""
    for beat, names, beats in each_chord(progression):
        for i, note in enumerate(names):
            pan = pan_spread * (i - 1) / 1.5
            piece.add(voice, frequency(note) * 2**octave_shift, beat, beats, velocity, pan)


def arpeggio(piece, voice, progression, pattern, step, velocity, pan):
    """Broken chords: each chord's notes played in `pattern` order every `step` beats."""
    for beat, names, beats in each_chord(progression):
        for k in range(int(round(beats / step))):
            index = pattern[k % len(pattern)]
            freq = frequency(names[index % len(names)]) * 2 ** (index // len(names))
            accent = 1.0 if k % 2 == 0 else 0.8
            piece.add(voice, freq, beat + k * step, step * 1.5, velocity * accent, pan)


def main_menu():
    """Over the hills: F major, 4/4 at 80, a bell tune over harp and strings."""
    p = Piece(80, 4, 16, seed=1)
    harmony = [
        "F3-A3-C4:4", "D3-F3-A3:4", "Bb2-D3-F3:4", "C3-E3-G3:4",
        "F3-A3-C4:4", "A2-C3-E3:4", "Bb2-D3-F3:2 C3-E3-G3:2", "F3-A3-C4:4",
        "D3-F3-A3:4", "A2-C3-E3:4", "Bb2-D3-F3:4", "F3-A3-C4:4",
        "G2-Bb2-D3:4", "A2-C3-E3:4", "Bb2-D3-F3:4", "C3-E3-G3:4",
    ]
    tune = [
        "C5:1 F5:1 A5:1.5 G5:0.5", "F5:2 D5:1 E5:1", "D5:1.5 C5:0.5 Bb4:1 D5:1", "C5:3 r:1",
        "A4:1 C5:1 F5:1 G5:1", "A5:1.5 G5:0.5 E5:2", "F5:1 D5:1 E5:1 G5:1", "F5:4",
        "A5:1 F5:1 D5:2", "C6:1 A5:1 E5:2", "D5:1 F5:1 Bb5:1.5 A5:0.5", "A5:2 G5:1 F5:1",
        "G5:1 Bb5:1 D6:1.5 C6:0.5", "C6:1 A5:1 E5:1 C5:1", "D5:1 F5:1 Bb5:1 A5:1",
        "G5:2 E5:1 C5:1",
    ]
    chords(p, pad, harmony, 0.09, octave_shift=1)
    arpeggio(p, pluck, harmony, [0, 1, 2, 3, 2, 1, 0, 1], 0.5, 0.14, -0.35)
    for beat, names, beats in each_chord(harmony):
        p.add(bass, frequency(names[0]), beat, 1.8, 0.34)
        if beats == 4:
            p.add(bass, frequency(names[2]), beat + 2, 1.8, 0.24)
    p.melody(bell, tune, 0.3, pan=0.12)
    return p.finish(wet=0.35, room_seconds=2.4, loudness=0.12)


def in_game():
    """A walk through the meadow: G major, 4/4 at 104, light and skipping."""
    p = Piece(104, 4, 24, seed=2)
    section_a = ["G3-B3-D4:4", "E3-G3-B3:4", "C3-E3-G3:4", "D3-F#3-A3:4",
                 "G3-B3-D4:4", "E3-G3-B3:4", "A3-C4-E4:2 D3-F#3-A3:2", "G3-B3-D4:4"]
    section_b = ["C3-E3-G3:4", "D3-F#3-A3:4", "B2-D3-F#3:4", "E3-G3-B3:4",
                 "C3-E3-G3:4", "D3-F#3-A3:4", "E3-G3-B3:4", "D3-F#3-A3:4"]
    section_a2 = section_a[:5] + ["B2-D3-F#3:4", "C3-E3-G3:2 D3-F#3-A3:2", "G3-B3-D4:4"]
    harmony = section_a + section_b + section_a2
    tune_a = [
        "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1", "E5:1 G5:1 B5:1.5 A5:0.5",
        "G5:0.5 E5:0.5 C5:1 E5:1 G5:1", "F#5:1.5 E5:0.5 D5:2",
        "D5:0.5 G5:0.5 B5:1 D6:1 B5:1", "C6:0.5 B5:0.5 A5:1 G5:1 E5:1",
        "A5:1 C6:1 B5:0.5 A5:0.5 F#5:1", "G5:3 r:1",
    ]
    tune_b = [
        "E5:1 G5:0.5 A5:0.5 G5:1 E5:1", "F#5:1 A5:0.5 B5:0.5 A5:1 F#5:1",
        "D5:1 F#5:1 B5:1 A5:1", "G5:2 E5:1 r:1",
        "C6:1 B5:0.5 A5:0.5 G5:1 E5:1", "A5:1 G5:0.5 F#5:0.5 E5:1 D5:1",
        "E5:0.5 F#5:0.5 G5:1 B5:1 G5:1", "A5:2 F#5:1 D5:1",
    ]
    tune_a2 = tune_a[:5] + ["D6:0.5 B5:0.5 F#5:1 A5:1 B5:1", "C6:1 B5:1 A5:1 F#5:1",
                            "G5:2 D5:1 B4:1"]
    chords(p, pad, harmony, 0.06, octave_shift=1)
    arpeggio(p, pluck, harmony, [0, 2, 1, 2], 0.5, 0.13, -0.4)
    for beat, names, beats in each_chord(harmony):
        for k in range(int(beats)):
            note = names[0] if k % 2 == 0 else names[2]
            p.add(bass, frequency(note), beat + k, 0.7, 0.3 if k % 2 == 0 else 0.2)
    total_beats = 24 * 4
    for b in range(total_beats * 2):
        p.add(shaker, 0, b * 0.5, 0.5, 0.13 if b % 2 else 0.07, pan=0.3)
    for b in range(0, total_beats, 2):
        p.add(kick, 0, b, 1, 0.2)
    for bar in range(24):
        if bar % 2 == 1:
            p.add(block, 1150, bar * 4 + 3.5, 0.5, 0.12, pan=-0.2)
    p.melody(bell, tune_a + tune_b + tune_a2, 0.27, pan=0.15)
    return p.finish(wet=0.25, room_seconds=1.6, loudness=0.12)


def end_scene():
    """The postcard home: D major, a slow waltz at 72 for a flute over harp and strings."""
    p = Piece(72, 3, 20, seed=3)
    harmony = [
        "D3-F#3-A3:3", "C#3-E3-A3:3", "B2-D3-F#3:3", "G2-B2-D3:3",
        "D3-F#3-A3:3", "E3-G3-B3:3", "A2-C#3-E3:3", "A2-C#3-G3:3",
        "G2-B2-D3:3", "F#2-A2-D3:3", "E3-G3-B3:3", "B2-D3-F#3:3",
        "G2-B2-D3:3", "A2-C#3-E3:3", "D3-F#3-A3:3", "D3-F#3-A3:3",
        "G2-B2-D3:3", "A2-C#3-E3:3", "B2-D3-F#3:3", "A2-C#3-E3:3",
    ]
    tune = [
        "F#5:2 A5:1", "E5:3", "D5:1 F#5:1 B5:1", "A5:2 G5:1",
        "F#5:1.5 E5:0.5 D5:1", "G5:2 E5:1", "C#5:1 E5:1 A5:1", "G5:2 E5:1",
        "D5:1 G5:1 B5:1", "A5:2 F#5:1", "G5:1 E5:1 B4:1", "D5:3",
        "B5:1.5 A5:0.5 G5:1", "A5:1 C#6:1 E6:1", "D6:3", "A5:1 F#5:1 D5:1",
        "B4:1 D5:1 G5:1", "A5:2 G5:1", "F#5:1.5 E5:0.5 D5:1", "E5:2 C#5:1",
    ]
    chords(p, pad, harmony, 0.1, octave_shift=1)
    for beat, names, _ in each_chord(harmony):
        p.add(bass, frequency(names[0]), beat, 2.8, 0.34)
        for k, note in ((1, names[1]), (2, names[2])):
            p.add(pluck, frequency(note) * 2, beat + k, 1, 0.1, pan=-0.3)
            p.add(pluck, frequency(names[0]) * 4, beat + k, 1, 0.06, pan=-0.3)
    p.melody(flute, tune, 0.2, pan=0.1)
    # A bell answers the flute an octave up in the last bars of each half.
    p.melody(bell, ["r:3", "r:1 A5:1 F#5:1", "r:3", "r:1 E5:1 C#5:1"], 0.12, pan=0.4,
             first_bar=4)
    p.melody(bell, ["r:3", "r:1 F#5:1 A5:1", "r:3", "r:1 G5:1 E5:1"], 0.12, pan=0.4,
             first_bar=16)
    return p.finish(wet=0.4, room_seconds=2.8, loudness=0.12)


def effect(parts, seconds, loudness_peak=0.85):
    """A one-shot: voices at times (seconds), a short room, peak at `loudness_peak`."""
    n = int(seconds * RATE)
    out = np.zeros(n)
    for voice, note, at, length, velocity in parts:
        sound = voice(frequency(note), length, velocity)
        start = int(at * RATE)
        end = min(n, start + len(sound))
        out[start:end] += sound[: end - start]
    rng = np.random.default_rng(5)
    room = int(0.5 * RATE)
    t = np.arange(room) / RATE
    ir = rng.standard_normal(room) * np.exp(-t * 12) * 0.05
    ir[0] = 1
    out = np.convolve(out, ir)[:n]
    fade = int(0.08 * RATE)
    out[-fade:] *= np.linspace(1, 0, fade)
    return out * loudness_peak / np.max(np.abs(out))


def effects():
    return {
        # Off we go: a quick run of chimes upwards.
        "start_game": effect([(bell, n, 0.055 * i, 0.3, 1 - 0.08 * i)
                              for i, n in enumerate(["C5", "E5", "G5", "C6", "E6", "G6"])]
                             + [(pad, "C5", 0.1, 0.5, 0.4), (pad, "G5", 0.1, 0.5, 0.3)], 1.3),
        # A puzzle solved: a rising arpeggio that lands on a held, shimmering chord.
        "reward": effect([(pluck, "G4", 0.0, 0.2, 0.8), (pluck, "B4", 0.09, 0.2, 0.8),
                          (pluck, "D5", 0.18, 0.2, 0.8), (bell, "G5", 0.27, 0.8, 1.0),
                          (bell, "B5", 0.29, 0.8, 0.5), (bell, "D6", 0.31, 0.8, 0.4),
                          (pad, "G4", 0.27, 0.9, 0.5), (pad, "D5", 0.27, 0.9, 0.4),
                          (bell, "G6", 0.6, 0.5, 0.25), (bell, "D7", 0.75, 0.4, 0.15)], 2.0),
        # A clue: two soft bells, a fourth apart.
        "clue": effect([(bell, "E5", 0.0, 0.3, 0.8), (bell, "A5", 0.2, 0.6, 1.0),
                        (pad, "A4", 0.2, 0.5, 0.3)], 1.2),
        # A quest done: a small fanfare of plucks under a bright chord.
        "quest": effect([(pluck, "C5", 0.0, 0.12, 0.8), (pluck, "C5", 0.12, 0.12, 0.7),
                         (pluck, "G5", 0.24, 0.3, 0.9), (bell, "C6", 0.42, 0.8, 1.0),
                         (bell, "E6", 0.44, 0.8, 0.5), (pad, "C5", 0.42, 0.8, 0.45),
                         (pad, "E5", 0.42, 0.8, 0.35), (pad, "G5", 0.42, 0.8, 0.35)], 1.7),
    }


def write_wav(path, samples):
    data = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    channels = 1 if samples.ndim == 1 else samples.shape[0]
    interleaved = data if channels == 1 else data.T.reshape(-1)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(interleaved.tobytes())


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("main_menu", main_menu), ("in_game", in_game), ("end_scene", end_scene)):
        write_wav(out / f"{name}.wav", make())
    for name, samples in effects().items():
        write_wav(out / f"{name}.wav", samples)


if __name__ == "__main__":
    main()
