#!/usr/bin/env python3
"""The desktop habits in a real window on a virtual X display, with events as the X server sends
them: the Escape key closes the upgrade popup, one wheel notch moves the zoom by 1.8, and closing
the window (the window manager's WM_DELETE_WINDOW) ends the run with every record saved.

  window_habits_test.py VORSK     (run under xvfb-run; the X test extension makes the input)

Each step waits for a dump the script writes before it sends the next event, with generous limits
so a hung run fails instead of stalling; nothing is asserted about how long anything takes.
"""
import ctypes
import ctypes.util
import json
import os
import subprocess
import sys
import tempfile
import time

from run_waits import WAIT, wait_for

vorsk = sys.argv[1]
SCRIPT = """3.0 tap-object BuildingHotel
5.0 click BuyButton
6.0 dump {work}/bought.json
9.0 dump {work}/escaped.json
12.0 dump {work}/wheeled.json
"""

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11') or 'libX11.so.6')
xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]


x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit('no X display (run under xvfb-run)')


def find_window(root, title):
    """The first window below root with the title."""
    name = ctypes.c_char_p()
    if x11.XFetchName(display, root, ctypes.byref(name)) and name.value == title:
        return root
    parent, top = ctypes.c_ulong(), ctypes.c_ulong()
    children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(top), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(n)):
        return None
    for i in range(n.value):
        found = find_window(children[i], title)
        if found:
            return found
    return None


def key(keysym):
    code = x11.XKeysymToKeycode(display, keysym)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)


def click(button):
    xtst.XTestFakeButtonEvent(display, button, 1, 0)
    xtst.XTestFakeButtonEvent(display, button, 0, 0)
    x11.XFlush(display)


def close(window):
    ev = XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window
    ev.xclient.message_type = x11.XInternAtom(display, b'WM_PROTOCOLS', 0)
    ev.xclient.format = 32
    ev.xclient.l[0] = x11.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(ev))
    x11.XFlush(display)


def wait_json(path, process):
    problem = wait_for(path, process)
    if problem:
        process.kill()
        sys.exit(problem)
    time.sleep(0.1)  # written through a rename: whole once it exists
    with open(path) as f:
        return json.load(f)


failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


with tempfile.TemporaryDirectory() as work:
    script, data, final = (os.path.join(work, n) for n in ('script.txt', 'data', 'final.json'))
    with open(script, 'w') as f:
        f.write(SCRIPT.format(work=work))
    with open(os.path.join(work, 'stderr.txt'), 'w+') as err:
        run = subprocess.Popen([vorsk, '--seed', '1', '--size', '1280x720', '--script', script, '--dump', final,
                                '--data-dir', data], stdout=subprocess.DEVNULL, stderr=err)
        bought = wait_json(os.path.join(work, 'bought.json'), run)
        window = find_window(x11.XDefaultRootWindow(display), b'Vorsk')
        if not window:
            run.kill()
            sys.exit('no window named Vorsk')
        x11.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        xtst.XTestFakeMotionEvent(display, -1, 640, 360, 0)
        key(0xff1b)  # XK_Escape
        escaped = wait_json(os.path.join(work, 'escaped.json'), run)
        click(5)  # one notch towards the user: wider
        wheeled = wait_json(os.path.join(work, 'wheeled.json'), run)
        close(window)
        try:
            code = run.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            run.kill()
            sys.exit('closing the window did not end the run')
        err.seek(0)
        log = err.read()
    expect(code == 0, f'closing the window ends the run with 0, got {code}')
    expect('Window closed' in log, 'the log says the window was closed')
    expect(bought['windows']['Popup']['window'] == 'UpgradeBuildPopup', 'the popup is open')
    expect(escaped['windows']['Popup']['window'] is None, 'Escape closes the popup')
    step = wheeled['camera']['zoom'] - escaped['camera']['zoom']
    expect(abs(step - 1.8) < 0.01, f'one wheel notch moves the zoom by 1.8, got {step:+.3f}')
    with open(final) as f:
        last = json.load(f)
    with open(os.path.join(data, 'Saves', 'PlayerModel.data')) as f:
        coins = json.load(f)['Save']['coinsAmount']
    expect(coins == last['coins'], f'the closed window saved the coins: {coins} on disk, {last["coins"]} at the end')
    hotel = next(t for t in last['tiles'] if t['object'] == 'BuildingHotel')
    first = hotel['upgrades'][0]
    with open(os.path.join(data, 'Saves', f"{hotel['name']}_{first['id']}.data")) as f:
        level = json.load(f)['Save']['LevelUpgrade']
    expect(first['level'] == 1 and level == 1, f'the bought level is saved: {level} on disk, {first["level"]} at the end')
    if failures:
        print(log)

for f in failures:
    print('FAILED:', f)
sys.exit(1 if failures else 0)
