#!/usr/bin/env python3
"""Turns an X window dump of a 24-bit screen (xwd -root) into a PNG, for the frame report's screenshots."""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or not (0 < width <= 16384 and 0 < height <= 16384):
        sys.exit("xwd-to-png: only ZPixmap dumps with three or four bytes a pixel of up to 16384 pixels a side, not %r" % (fields[:13],))
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        if len(line) < width * step:
            sys.exit("xwd-to-png: the dump ends early")
        pixels = bytearray(width * 3)
        # Little-endian pixels are B, G, R(, x) in memory; big-endian ones (x,) R, G, B.
        if byte_order == 0:
            pixels[0::3], pixels[1::3], pixels[2::3] = line[2::step], line[1::step], line[0::step]
        else:
            pad = step - 3
            pixels[0::3], pixels[1::3], pixels[2::3] = line[pad::step], line[pad + 1::step], line[pad + 2::step]
        rows.append(b"\0" + bytes(pixels))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: xwd-to-png.py DUMP.xwd OUT.png")
    main(sys.argv[1], sys.argv[2])
