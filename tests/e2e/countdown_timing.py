#!/usr/bin/python3
"""Starts the board's countdown with a key and times its end sound as SDL's disk driver writes it.

usage: countdown_timing.py RAW END_WAV SECONDS [X Y PRESS_WAV]

RAW is the file the program's disk driver writes (44.1 kHz, 16-bit stereo, in buffers of
1024 frames, each written when the program fills it). The key goes through the X test
extension, so its moment is known to a fraction of a millisecond; the file's growth is watched
meanwhile, which ties each buffer to the moment it was filled. With X Y, the pointer presses
there 20 times a second all along, each press playing PRESS_WAV. Prints the end sound's start
after the key, in seconds.
"""
import array
import ctypes
import os
import sys
import threading
import time
import wave

RATE, FRAME = 44100, 4
BUFFER_BYTES = 1024 * FRAME

raw, end_wav, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
press_at = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 6 else None
press_wav = sys.argv[6] if press_at else None

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
lock = threading.Lock()


def fake(call):
    with lock:
        call()
        x11.XFlush(ctypes.c_void_p(display))


growth = []  # (monotonic time, file size) whenever the file grew
pressed = [0]
stop = threading.Event()


def watch():
    last = -1
    while not stop.is_set():
        try:
            size = os.path.getsize(raw)
        except OSError:
            size = -1
        if size != last:
            growth.append((time.monotonic(), size))
            last = size
        time.sleep(0.0002)


def presses():
    x11.XWarpPointer.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 2 + [ctypes.c_int] * 4 + [ctypes.c_uint] * 2
    fake(lambda: xtst.XTestFakeMotionEvent(ctypes.c_void_p(display), -1, press_at[0], press_at[1], 0))
    at = time.monotonic()
    while not stop.is_set():
        fake(lambda: xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), 1, 1, 0))
        fake(lambda: xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), 1, 0, 0))
        pressed[0] += 1
        at += 0.05
        time.sleep(max(0.0, at - time.monotonic()))


def wait_until(condition, limit):
    """Waits for the condition, up to `limit` seconds; False when it never came."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.005)
    return False


threading.Thread(target=watch, daemon=True).start()
# The watcher has seen the file grow twice: it follows the device's buffers.
if not wait_until(lambda: len([1 for _, size in growth if size > 0]) >= 3, 10):
    sys.exit("the disk driver's file does not grow")
clicker = None
if press_at:
    clicker = threading.Thread(target=presses, daemon=True)
    clicker.start()
    if not wait_until(lambda: pressed[0] >= 2, 10):
        sys.exit("the presses did not start")
keycode = x11.XKeysymToKeycode(ctypes.c_void_p(display), x11.XStringToKeysym(b"t"))
with lock:
    xtst.XTestFakeKeyEvent(ctypes.c_void_p(display), keycode, 1, 0)
    x11.XFlush(ctypes.c_void_p(display))
    key_at = time.monotonic()
    xtst.XTestFakeKeyEvent(ctypes.c_void_p(display), keycode, 0, 0)
    x11.XFlush(ctypes.c_void_p(display))
# Until the device has played a second past the end, by its count of frames and by the clock:
# the disk driver's pace is its own (0.4 % ahead of the clock here), and the sound is due
# by the clock.
key_size = max(size for when, size in growth if when <= key_at)
if not wait_until(lambda: growth and growth[-1][1] >= key_size + int((seconds + 1.0) * RATE) * FRAME
                  and growth[-1][0] >= key_at + seconds + 1.0, seconds + 30):
    sys.exit("the device stopped playing")
stop.set()
if clicker:
    clicker.join()
last_at, last_size = growth[-1]
print(f"the device wrote {(last_size - key_size) / FRAME / RATE:.3f} s of frames in the "
      f"{last_at - key_at:.3f} s after the key", file=sys.stderr)



def mono_samples(path, what):
    """A sound as the device plays it: mono samples, the same on both channels."""
    with wave.open(path) as w:
        if w.getframerate() != RATE or w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit(f"{what} is not 16-bit mono at 44.1 kHz")
        return array.array("h", w.readframes(w.getnframes()))


expected = mono_samples(end_wav, "the end sound")
press_sound = mono_samples(press_wav, "the press sound") if press_wav else None
with open(raw, "rb") as f:
    played = array.array("h", f.read())
left = played[0::2]


def position_at(t):
    """The frame the device wrote at monotonic time t."""
    for when, size in growth:
        if when >= t:
            return max(0, size) // FRAME
    return len(left)


# The first place after the key where the end sound begins. A press cuts it off at the start
# of a later buffer (one sound at a time), so as little as its first 32 frames are compared;
# it starts quietly, so only where it already sounds. When it began in the last frames of a
# buffer, the press may cut it sooner: then at least 3 of its frames up to the buffer's end,
# and the press sound from there.
TOLERANCE = 2


def matches(sound, at, count):
    return at + count <= len(left) and all(abs(left[at + k] - sound[k]) <= TOLERANCE for k in range(count))


def cut_by_a_press(p, good):
    boundary = (p // 1024 + 1) * 1024
    return press_sound is not None and 3 <= boundary - p <= good and matches(press_sound, boundary, 32)


probe = next(i for i, v in enumerate(expected) if abs(v) > 40)
start = max(0, position_at(key_at) - probe)
found = None
for p in range(start, len(left) - 64):
    if abs(left[p + probe] - expected[probe]) > TOLERANCE:
        continue
    n = min(400, len(left) - p)
    good = 0
    for k in range(n):
        if abs(left[p + k] - expected[k]) > TOLERANCE:
            break
        good += 1
    if good >= max(32, probe + 8):
        found = p
        break
    if cut_by_a_press(p, good):
        print(f"the end sound was cut off by a press after {good} frames", file=sys.stderr)
        found = p
        break
if found is None:
    sys.exit("the end sound never played")

# The buffer holding it, and when that buffer was filled. The driver's file is buffered by
# the C library, which writes out what it holds together with a later buffer: the file grows
# when its last buffer is written, and the ones before it in that growth were filled a
# buffer's period apart (the period as the growth shows it).
buffer_index = found * FRAME // BUFFER_BYTES
grown = [(when, size) for when, size in growth if size > 0]
reached = next(((when, size) for when, size in grown if size >= (buffer_index + 1) * BUFFER_BYTES), None)
if reached is None:
    sys.exit("the file's growth was not seen")
steps = sorted((b[0] - a[0]) / ((b[1] - a[1]) // BUFFER_BYTES) for a, b in zip(grown, grown[1:]) if b[1] > a[1])
period = steps[len(steps) // 2]
last_written = reached[1] // BUFFER_BYTES - 1
filled_at = reached[0] - (last_written - buffer_index) * period
onset = filled_at + (found - buffer_index * 1024) / RATE
print(f"{onset - key_at:.4f}")
