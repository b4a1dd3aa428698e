#!/usr/bin/env python3
"""What an idle editor window costs: watches one X window for DURATION
seconds and prints how often it is drawn (X damage events, grouped into
paint passes), the pixels drawn, the areas that were drawn, and the CPU time
the process's main (message) thread used meanwhile. Fails (exit status 1)
when the window does not redraw once exposed afterwards: its paints would not
be seen, and 0 paint passes would mean nothing.

    bench/idle_editor.py WINDOW_ID PID [DURATION]
"""
import collections
import ctypes
import os
import sys
import time

window, pid = int(sys.argv[1], 0), int(sys.argv[2])
duration = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xdamage = ctypes.cdll.LoadLibrary("libXdamage.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xdamage.XDamageCreate.restype = ctypes.c_ulong

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
event_base, error_base = ctypes.c_int(), ctypes.c_int()
if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
    sys.exit("the X server has no DAMAGE extension")
RAW_RECTANGLES = 0
xdamage.XDamageCreate(display, window, RAW_RECTANGLES)
# A new damage object first reports the whole window: not a paint.
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSync(display, 0)
event = ctypes.create_string_buffer(256)
while x11.XPending(display):
    x11.XNextEvent(display, event)


def main_thread_cpu_seconds():
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


rectangles, passes, pixels = 0, 0, 0
areas = collections.Counter()
last = -1.0
cpu_start, start = main_thread_cpu_seconds(), time.monotonic()
while time.monotonic() - start < duration:
    if not x11.XPending(display):
        time.sleep(0.001)
        continue
    x11.XNextEvent(display, event)
    kind = int.from_bytes(event.raw[0:4], "little")
    if kind != event_base.value:
        continue
    now = time.monotonic()
    # XDamageNotifyEvent: the rectangle drawn sits at byte 64 (x, y, w, h).
    x, y, w, h = (int.from_bytes(event.raw[64 + 2 * i:66 + 2 * i], "little", signed=(i < 2)) for i in range(4))
    rectangles += 1
    pixels += w * h
    areas[(x, y, w, h)] += 1
    if now - last > 0.004:      # rectangles of one paint pass come together
        passes += 1
    last = now
cpu = main_thread_cpu_seconds() - cpu_start
elapsed = time.monotonic() - start

# The watch must be able to see a paint: ask the window to redraw itself (an
# Expose of the whole window, as when it is uncovered) and wait for it.
x11.XClearArea.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_int]
x11.XClearArea(display, window, 0, 0, 0, 0, 1)
x11.XFlush(display)
seen, check_start = False, time.monotonic()
while not seen and time.monotonic() - check_start < 5.0:
    if not x11.XPending(display):
        time.sleep(0.001)
        continue
    x11.XNextEvent(display, event)
    seen = int.from_bytes(event.raw[0:4], "little") == event_base.value
if not seen:
    sys.exit("cannot measure: the window did not redraw within 5 s of being exposed, "
             "so its paints are not seen (wrong window, or the application is stuck)")

print(f"over {elapsed:.1f} s: {passes} paint passes ({passes / elapsed:.1f}/s), "
      f"{rectangles} rectangles, {pixels} pixels drawn ({pixels / elapsed:.0f}/s); "
      f"message thread CPU {cpu:.2f} s ({100 * cpu / elapsed:.1f} %)")
for (x, y, w, h), n in areas.most_common(12):
    print(f"  {n:5d} x  {w}x{h}+{x}+{y}")
