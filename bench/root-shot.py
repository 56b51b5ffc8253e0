#!/usr/bin/env python3
"""The X screen as a PNG, for the frame report's screenshots: one XGetImage of the root window, as the
end-to-end tests take theirs. A dump that reads each window by its own visual (xwd) shows a translucent
window's clear pixels black; the root's image is what the compositor put on the screen."""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    # The fields up to the masks, as Xlib.h lays them out; the rest is not read.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def grab():
    name = ctypes.util.find_library("X11")
    if not name:
        sys.exit("root-shot: libX11 is missing")
    x = ctypes.CDLL(name)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_ulong, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("root-shot: cannot open the display")
    width, height = x.XDisplayWidth(display, 0), x.XDisplayHeight(display, 0)
    if not (0 < width <= 16384 and 0 < height <= 16384):
        sys.exit("root-shot: a screen of %dx%d is not taken" % (width, height))
    z_pixmap, all_planes = 2, 0xFFFFFFFF
    image = x.XGetImage(display, x.XDefaultRootWindow(display), 0, 0, width, height, all_planes, z_pixmap)
    if not image:
        sys.exit("root-shot: XGetImage gave nothing")
    i = image.contents
    masks = (i.red_mask, i.green_mask, i.blue_mask)
    if i.bits_per_pixel != 32 or masks != (0xFF0000, 0xFF00, 0xFF) or i.bytes_per_line < 4 * width:
        sys.exit("root-shot: only 32-bit pixels of 8-bit red, green and blue are read, not %d bits %r" % (i.bits_per_pixel, masks))
    data = ctypes.string_at(i.data, i.bytes_per_line * height)
    rows = []
    for y in range(height):
        line = data[y * i.bytes_per_line:y * i.bytes_per_line + 4 * width]
        pixels = bytearray(width * 3)
        # LSBFirst pixels are B, G, R, x in memory; MSBFirst ones x, R, G, B.
        if i.byte_order == 0:
            pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            pixels[0::3], pixels[1::3], pixels[2::3] = line[1::4], line[2::4], line[3::4]
        rows.append(b"\0" + bytes(pixels))
    x.XCloseDisplay(display)
    return width, height, rows


def main(target):
    width, height, rows = grab()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: root-shot.py OUT.png")
    main(sys.argv[1])
