#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_pictures: one small picture of each kind the
picture readers take (PNG, BMP, GIF, icon, enhanced metafile, Windows metafile
with and without its placeable header). Run from this folder:
python3 make_picture_seeds.py picture-seeds"""
import os, struct, sys, zlib

def png(width, height):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + bytes(v for x in range(width) for v in (x * 40 % 256, y * 60 % 256, 90))
                    for y in range(height))
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')

def bmp(width, height, bits):
    row = ((width * bits + 31) // 32) * 4
    palette = b''.join(struct.pack('<BBBB', i * 80 % 256, 255 - i * 80 % 256, 64, 0) for i in range(1 << bits)) if bits <= 8 else b''
    pixels = bytes((x * 37 + y) % 256 for y in range(height) for x in range(row))
    offset = 54 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(pixels), 3780, 3780, 0, 0)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + palette + pixels

# A 2 x 2 GIF with a four-colour table.
GIF = bytes.fromhex('474946383961020002008000000000ffffff2c00000000020002000002028c0a003b')

def ico():
    image = bmp(4, 4, 24)[14:]
    # An icon's bitmap is twice its height (colour then mask) and carries a mask.
    image = image[:8] + struct.pack('<i', 8) + image[12:] + bytes(16)
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 4, 4, 0, 0, 1, 24, len(image), 22) + image

def emf():
    fill = 0x00C08020
    records = struct.pack('<6I', 39, 24, 1, 0, fill, 0) + struct.pack('<3I', 37, 12, 1)
    records += struct.pack('<3I', 37, 12, 0x80000008) + struct.pack('<2I4i', 43, 24, 10, 10, 60, 30)
    records += struct.pack('<5I', 14, 20, 0, 16, 20)
    header = struct.pack('<2I4i4i', 1, 88, 0, 0, 99, 49, 0, 0, 2646, 1323)
    header += struct.pack('<4I2H3I4i', 0x464D4520, 0x10000, 88 + len(records), 6, 2, 0, 0, 0, 0, 1920, 1080, 508, 286)
    return header + records

def wmf_body():
    fill = 0x00C08020
    r = struct.pack('<IHhh', 5, 0x020B, 0, 0) + struct.pack('<IHhh', 5, 0x020C, 750, 1500)
    r += struct.pack('<IHHIH', 7, 0x02FC, 0, fill, 0) + struct.pack('<IHH', 4, 0x012D, 0)
    r += struct.pack('<IHHhhI', 8, 0x02FA, 5, 0, 0, 0) + struct.pack('<IHH', 4, 0x012D, 1)
    r += struct.pack('<IH4h', 7, 0x041B, 450, 900, 150, 150) + struct.pack('<IH', 3, 0)
    return struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(r)) // 2, 2, 8, 0) + r

def placeable_wmf():
    header = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1500, 750, 1440, 0)
    checksum = 0
    for i in range(0, len(header), 2):
        checksum ^= struct.unpack_from('<H', header, i)[0]
    return header + struct.pack('<H', checksum) + wmf_body()

def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        'small.png': png(5, 3), 'palette-4bit.bmp': bmp(5, 3, 4), 'rgb-24bit.bmp': bmp(3, 2, 24),
        'small.gif': GIF, 'small.ico': ico(), 'rectangle.emf': emf(),
        'rectangle.wmf': placeable_wmf(), 'plain.wmf': wmf_body(),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)

if __name__ == '__main__':
    main(sys.argv[1])
