"""The examples' sound, examples/chime.wav: two bell-like notes, a fifth
apart, each fading out. Standard library only.

    python3 tools/art/chime.py examples/chime.wav
"""
import math
import struct
import sys
import wave

RATE = 22050


def note(frequency, start, length, samples):
    for i in range(int(length * RATE)):
        t = i / RATE
        fade = math.exp(-5 * t)
        # The fundamental with a quieter octave above it sounds like a bell.
        value = fade * (0.6 * math.sin(2 * math.pi * frequency * t) + 0.2 * math.sin(4 * math.pi * frequency * t))
        samples[int(start * RATE) + i] += value


def main():
    samples = [0.0] * int(0.8 * RATE)
    note(659.25, 0.0, 0.5, samples)  # E5
    note(987.77, 0.25, 0.55, samples)  # B5
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    main()
