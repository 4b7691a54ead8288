#!/usr/bin/env python3
"""Zip archives for the archive tests: made by Python's zipfile, and
damaged in the ways real damage takes, byte by byte.

  zip_damage.py make ARCHIVE FILE METHOD   FILE into ARCHIVE under its base
                                           name (stored, deflated, bzip2, lzma)
  zip_damage.py flip ARCHIVE NAME          one byte of the entry's data changed
                                           so that it still decompresses to its
                                           stated size, its CRC no longer
                                           matching
  zip_damage.py restate ARCHIVE NAME SIZE  the directory and the local header
                                           state SIZE bytes for the entry (and
                                           as stored, for a stored entry)
  zip_damage.py make64 ARCHIVE FILE SIZE   FILE stored alone in a new ARCHIVE,
                                           its sizes in zip64 fields that state
                                           SIZE bytes for it
  zip_damage.py set ARCHIVE NAME OFFSET BYTE
                                           the byte at OFFSET in the entry's
                                           data as stored set to BYTE
"""
import struct
import sys
import zipfile
import zlib

METHODS = {"stored": zipfile.ZIP_STORED, "deflated": zipfile.ZIP_DEFLATED,
           "bzip2": zipfile.ZIP_BZIP2, "lzma": zipfile.ZIP_LZMA}


def entry_places(data, name):
    """The offsets of the entry's local header, its data and its central
    directory record, and the entry's facts as zipfile reads them."""
    with zipfile.ZipFile(sys.argv[2]) as archive:
        info = archive.getinfo(name)
    local = info.header_offset
    name_length, extra_length = struct.unpack_from("<HH", data, local + 26)
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        record_name_length = struct.unpack_from("<H", data, at + 28)[0]
        if data[at + 46:at + 46 + record_name_length] == name.encode():
            return local, local + 30 + name_length + extra_length, at, info
        at = data.find(b"PK\x01\x02", at + 1)
    sys.exit("no central record for " + name)


def flipped_position(data, start, info):
    """A byte of the stored data whose change keeps the entry decompressing to
    its size with another CRC."""
    stored = bytes(data[start:start + info.compress_size])
    for offset in range(len(stored) // 2, len(stored)):
        changed = bytearray(stored)
        changed[offset] ^= 0x01
        if info.compress_type == zipfile.ZIP_STORED:
            return start + offset
        decoder = zlib.decompressobj(-15)
        try:
            out = decoder.decompress(bytes(changed)) + decoder.flush()
        except zlib.error:
            continue
        if decoder.eof and not decoder.unused_data and len(out) == info.file_size and zlib.crc32(out) != info.CRC:
            return start + offset
    sys.exit("no byte of " + info.filename + " changes only its content")


def make_zip64(path, source, stated):
    data = open(source, "rb").read()
    name = source.rsplit("/", 1)[-1].encode()
    crc = zlib.crc32(data)
    # The zip64 extra field: the size, then the size as stored.
    extra = struct.pack("<HHQQ", 1, 16, stated, len(data))
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 0, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(name),
                        len(extra)) + name + extra
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 0, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                          len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(data), 0)
    open(path, "wb").write(local + data + central + end)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "make64":
        make_zip64(path, sys.argv[3], int(sys.argv[4]))
        return
    if command == "make":
        source, method = sys.argv[3], METHODS[sys.argv[4]]
        with zipfile.ZipFile(path, "a", compression=method) as archive:
            archive.write(source, source.rsplit("/", 1)[-1])
        return
    data = bytearray(open(path, "rb").read())
    local, start, central, info = entry_places(data, sys.argv[3])
    if command == "flip":
        data[flipped_position(data, start, info)] ^= 0x01
    elif command == "restate":
        size = int(sys.argv[4])
        struct.pack_into("<I", data, local + 22, size)
        struct.pack_into("<I", data, central + 24, size)
        if info.compress_type == zipfile.ZIP_STORED:
            struct.pack_into("<I", data, local + 18, size)
            struct.pack_into("<I", data, central + 20, size)
    elif command == "set":
        data[start + int(sys.argv[4])] = int(sys.argv[5])
    else:
        sys.exit(__doc__)
    open(path, "wb").write(bytes(data))


if __name__ == "__main__":
    main()
