"""The cursor an X server shows, read by its picture through XFixes, for
the window tests that check which cursor the engine asked for."""

import ctypes
import time


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort),
                ('height', ctypes.c_ushort), ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort),
                ('cursor_serial', ctypes.c_ulong), ('pixels', ctypes.POINTER(ctypes.c_ulong)),
                ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]


X11 = ctypes.CDLL('libX11.so.6')
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XCloseDisplay.argtypes = [ctypes.c_void_p]
X11.XFree.argtypes = [ctypes.c_void_p]
XFIXES = ctypes.CDLL('libXfixes.so.3')
XFIXES.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
XFIXES.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]


def shown_cursor(display_name):
    """The cursor the X server of [display_name] shows now: its size, hot
    spot and pixels."""
    display = X11.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError('cannot open display %s' % display_name)
    try:
        image = XFIXES.XFixesGetCursorImage(display)
        if not image:
            raise AssertionError('no cursor image on %s' % display_name)
        shown = image.contents
        picture = (shown.width, shown.height, shown.xhot, shown.yhot,
                   tuple(shown.pixels[i] & 0xFFFFFFFF for i in range(shown.width * shown.height)))
        X11.XFree(image)
        return picture
    finally:
        X11.XCloseDisplay(display)


def steady_cursor(display_name):
    """The cursor once it has stayed the same for a moment (at most ten
    seconds of waiting)."""
    time.sleep(0.3)
    previous = shown_cursor(display_name)
    end = time.monotonic() + 10
    while time.monotonic() < end:
        time.sleep(0.2)
        now = shown_cursor(display_name)
        if now == previous:
            return now
        previous = now
    return previous
