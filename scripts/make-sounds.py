#!/usr/bin/env python3
"""Writes the six built-in sound effects to resources/sounds/ (16-bit mono WAVE, 22,050 Hz).

Each effect is a short sequence of soft sine tones with a quick fade in and out, so none clicks.
Run it again after changing a recipe; the output is committed.
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "sounds")

# name: list of (start frequency Hz, end frequency Hz, seconds)
RECIPES = {
    "grab_success": [(660, 660, 0.07), (990, 990, 0.11)],
    "grab_failed": [(440, 330, 0.12), (300, 220, 0.16)],
    "grab_same": [(740, 740, 0.06), (0, 0, 0.04), (740, 740, 0.06)],
    "slide_in": [(900, 500, 0.12)],
    "slide_out": [(500, 900, 0.12)],
    "check_end": [(523, 523, 0.08), (659, 659, 0.08), (784, 784, 0.14)],
}


def tone(start, end, seconds, volume=0.35):
    count = int(RATE * seconds)
    fade = max(1, int(RATE * 0.008))
    phase = 0.0
    samples = []
    for i in range(count):
        frequency = start + (end - start) * i / max(1, count - 1)
        phase += 2 * math.pi * frequency / RATE
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(int(32767 * volume * envelope * math.sin(phase)) if frequency else 0)
    return samples


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, recipe in RECIPES.items():
        samples = [s for part in recipe for s in tone(*part)]
        with wave.open(os.path.join(OUT, name + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main()
