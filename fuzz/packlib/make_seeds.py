#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_packlib_read: small containers of every codec level,
one with a DataOffset, one with blocks apart, plain files, a level-0 header and an
enciphered header; and that of fuzz_packlib_entry: containers carrying named entries
in their DataOffset bytes. Run from this folder: python3 make_seeds.py seeds entry-seeds"""
import bz2, os, struct, sys, zlib

def ecl_crc(data):
    # zlib's CRC-32 inverts before and after; the container's CRC does neither.
    return (~zlib.crc32(data, 0xFFFFFFFF)) & 0xFFFFFFFF

BLOCK = {0: 1048576, 1: 524288, 2: 1048576, 5: 1572864, 7: 524288, 8: 1048576, 9: 1572864, 12: 1048576}

def pack(level, data):
    if level in (1, 2, 5):
        c = zlib.compressobj({1: 1, 2: 5, 5: 9}[level], zlib.DEFLATED, 15, 8)
        return c.compress(data) + c.flush()
    if level in (7, 8, 9):
        return bz2.compress(data, {7: 2, 8: 6, 9: 9}[level])
    return data

def container(level, chunks, block_size=None, data_offset=0, gap=0, encrypted=0, area=b""):
    block_size = block_size or BLOCK.get(level, 1048576)
    data_offset = data_offset or len(area)
    head = bytearray(128)
    head[0:4] = b"AACS"
    struct.pack_into("<iIif", head, 4, block_size, 0, len(chunks), 3.0)
    head[20] = level
    head[22] = encrypted
    struct.pack_into("<i", head, 23, data_offset)
    out = bytearray(head) + area + bytes(data_offset - len(area))
    for chunk in chunks:
        stored = pack(level, chunk)
        pos = len(out)
        nxt = pos + 16 + len(stored) + gap
        out += struct.pack("<iiIi", len(stored), len(chunk), ecl_crc(chunk), nxt) + stored + bytes(gap)
    return bytes(out)

def entries(*named):
    # "KENT", a count, then per entry its name's length, the name, the size
    # and a complete container of its content.
    out = b"KENT" + struct.pack("<i", len(named))
    for name, packed in named:
        out += bytes([len(name)]) + name + struct.pack("<i", len(packed)) + packed
    return out

def entry_seeds(folder):
    os.makedirs(folder, exist_ok=True)
    front = b"QSLC front card stream " * 6
    back = b"QSLC back card stream \xc7\xe0\xe4 " * 6
    seeds = {
        "back-level2.bin": container(2, [front], area=entries((b"back", container(2, [back])))),
        "back-level9.bin": container(9, [front], area=entries((b"back", container(9, [back])))),
        "back-two-blocks.bin": container(2, [front], area=entries((b"back", container(2, [b"B" * 64, b"C" * 9], block_size=64)))),
        "two-entries.bin": container(2, [front], area=entries((b"notes", container(1, [b"73"])), (b"back", container(5, [back])))),
        "other-entry.bin": container(2, [front], area=entries((b"side", container(2, [back])))),
        "back-plain.bin": container(2, [front], area=entries((b"back", b"not a container"))),
        "back-encrypted.bin": container(2, [front], area=entries((b"back", container(2, [back], encrypted=1)))),
        "no-entries.bin": container(2, [front], area=entries()),
        "foreign-area.bin": container(2, [front], area=b"another producer's bytes"),
        "no-area.bin": container(2, [front]),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

def main(folder):
    os.makedirs(folder, exist_ok=True)
    text = b"QSL card \xc4\xe0\xf2\xe0 {Call} 599 " * 8
    seeds = {
        "level1.bin": container(1, [text]),
        "level2.bin": container(2, [text]),
        "level2-two-blocks.bin": container(2, [b"A" * 64, b"B" * 17], block_size=64),
        "level5.bin": container(5, [text]),
        "level7.bin": container(7, [text]),
        "level8.bin": container(8, [text]),
        "level9.bin": container(9, [text]),
        "dataoffset.bin": container(2, [text], data_offset=19),
        "gap.bin": container(2, [b"x" * 32, b"y" * 5], block_size=32, gap=7),
        "empty-container.bin": container(2, []),
        "level0-header.bin": container(0, []) + b"plain bytes",
        "encrypted.bin": container(2, [text], encrypted=1),
        "level12.bin": container(12, [text]),
        "level2-zeros.bin": container(2, [bytes(1048576)]),
        "level9-zeros.bin": container(9, [bytes(1572864)]),
        "level7-three-blocks.bin": container(7, [bytes(524288), bytes(524288), b"end"]),
        "plain-short.bin": b"not a container",
        "plain-long.bin": b"QSLC" + bytes(200),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "seeds")
    entry_seeds(sys.argv[2] if len(sys.argv) > 2 else "entry-seeds")
