#!/usr/bin/env python3
"""The newer formats' tests, their trusted side on Pillow:

  upright W H OUT.png           the upright test picture: smooth colour ramps, a red block at the
                                top left and a blue block at the top right, W x H
  store UPRIGHT ORIENT OUT      the rows a camera stores for UPRIGHT to be shown upright under the
                                EXIF/TIFF orientation ORIENT (1..8), saved as OUT (PNG, or JPEG of
                                quality 95 by its name)
  tiff STORED ORIENT ICC OUT    STORED saved as a deflate TIFF with Orientation ORIENT and the ICC
                                profile file ICC (- for none)
  png16 UPRIGHT OUT             UPRIGHT as a 16-bit RGB PNG (for 10- and 12-bit HEIF)
  webp-anim OUT                 an animated WebP of two frames, the first red, the second blue
  add-irot IN ANGLE OUT         IN, a HEIF file as heif-enc writes it, with an 'irot' property of
                                ANGLE (anticlockwise quarter turns) added to its primary image:
                                the box put into 'ipco', its association into 'ipma', the sizes of
                                the boxes around them and the data offsets of 'iloc' made right
  add-transforms IN OUT BOX...  the same for a list of properties applied in the order given, each
                                irot=QUARTERS, imir=AXIS (0 top and bottom exchanged, 1 left and
                                right) or clap=W,H,X,Y (whole-pixel width, height and centre offset)
  add-transforms-first IN OUT BOX...
                                the same, the properties listed before the primary image's own
                                ('ispe', 'av1C' or 'hvcC', ...) and its 'colr' association left
                                out, as some encoders arrange them
  set-nclx IN OUT CP TC MC      IN with its primary image's colour stated as 'nclx' with colour
                                primaries CP, transfer characteristics TC and matrix coefficients
                                MC (ITU-T H.273), full range: the 'colr' box replaced or added
  transformed PNG OUT BOX...    PNG with the same list of properties applied, saved as OUT: what
                                a viewer shows of the file add-transforms makes of its rows
  stored-for UPRIGHT OUT BOX... the rows that the list of 'irot' and 'imir' properties turns into
                                UPRIGHT, saved as OUT (PNG, or JPEG of quality 95 by its name)
  shown FILE                    "W H TOPLEFT TOPRIGHT" of FILE as a viewer shows it (its EXIF or
                                TIFF orientation applied), each corner named red, blue or other
  compare ORACLE OURS QUALITY   "mean p99 base_mean base_p99": the mean and 99th percentile of the
                                absolute channel differences between the two pictures, and the same
                                for ORACLE against itself through Pillow's JPEG encoder at QUALITY,
                                which is what JPEG encoding at that quality explains
"""
import io
import struct
import sys
import zlib

import numpy
from PIL import Image, ImageOps

RED, BLUE = (220, 20, 30), (20, 40, 220)

# Image.transpose methods that turn the shown picture back into the stored rows, by orientation.
TO_STORED = {
    1: None,
    2: Image.Transpose.FLIP_LEFT_RIGHT,
    3: Image.Transpose.ROTATE_180,
    4: Image.Transpose.FLIP_TOP_BOTTOM,
    5: Image.Transpose.TRANSPOSE,
    6: Image.Transpose.ROTATE_90,  # anticlockwise; the viewer turns it back clockwise
    7: Image.Transpose.TRANSVERSE,
    8: Image.Transpose.ROTATE_270,
}


def upright(width, height, out):
    y, x = numpy.mgrid[0:height, 0:width]
    pixels = numpy.zeros((height, width, 3), numpy.uint8)
    pixels[..., 0] = 60 + 120 * x // max(1, width - 1)
    pixels[..., 1] = 60 + 120 * y // max(1, height - 1)
    pixels[..., 2] = 120
    block = max(4, min(width, height) // 4)
    pixels[2:2 + block, 2:2 + block] = RED
    pixels[2:2 + block, width - 2 - block:width - 2] = BLUE
    Image.fromarray(pixels).save(out)


def save(image, out):
    if out.lower().endswith((".jpg", ".jpeg")):
        image.save(out, quality=95)
    else:
        image.save(out)


def store(source, orientation, out):
    image = Image.open(source).convert("RGB")
    method = TO_STORED[orientation]
    save(image.transpose(method) if method is not None else image, out)


def tiff(stored, orientation, icc, out):
    image = Image.open(stored).convert("RGB")
    options = {"compression": "tiff_adobe_deflate", "tiffinfo": {274: orientation}}
    if icc != "-":
        options["icc_profile"] = open(icc, "rb").read()
    image.save(out, **options)


def write_png16(pixels, out):
    """RGB samples of 16 bits (height, width, 3) saved as a PNG, which Pillow cannot write."""
    height, width, _ = pixels.shape
    raw = b"".join(b"\0" + pixels[row].astype(">u2").tobytes() for row in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(out, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw)))
        file.write(chunk(b"IEND", b""))


def png16(source, out):
    write_png16(numpy.asarray(Image.open(source).convert("RGB")).astype(numpy.uint32) * 257, out)


def webp_anim(out):
    frames = [Image.new("RGB", (48, 32), colour) for colour in (RED, BLUE)]
    frames[0].save(out, save_all=True, append_images=frames[1:], duration=100, loop=0, lossless=True)


def children(data):
    """The boxes in data as (type, body) pairs, for the 32-bit box sizes heif-enc writes."""
    found, at = [], 0
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        found.append((kind, data[at + 8:at + size]))
        at += size
    return found


def box(kind, body):
    return struct.pack(">I4s", 8 + len(body), kind) + body


def serialise(boxes):
    return b"".join(box(kind, body) for kind, body in boxes)


def with_association(ipma, item, index):
    version, flags = ipma[0], int.from_bytes(ipma[1:4], "big")
    id_bytes, index_bytes = (2 if version < 1 else 4), (2 if flags & 1 else 1)
    count = int.from_bytes(ipma[4:8], "big")
    out, at = bytearray(ipma[:8]), 8
    for _ in range(count):
        entry_id = int.from_bytes(ipma[at:at + id_bytes], "big")
        associations = ipma[at + id_bytes]
        entries = ipma[at + id_bytes + 1:at + id_bytes + 1 + associations * index_bytes]
        if entry_id == item:
            essential = 0x8000 if index_bytes == 2 else 0x80
            entries += (essential | index).to_bytes(index_bytes, "big")
            associations += 1
        out += ipma[at:at + id_bytes] + bytes([associations]) + entries
        at += id_bytes + 1 + (len(entries) if entry_id != item else len(entries) - index_bytes)
    return bytes(out)


def shifted_iloc(iloc, delta):
    """iloc with delta added to every file offset (construction method 0)."""
    out = bytearray(iloc)
    version = iloc[0]
    offset_size, length_size = iloc[4] >> 4, iloc[4] & 15
    base_size, index_size = iloc[5] >> 4, (iloc[5] & 15 if version in (1, 2) else 0)
    at = 6
    count_bytes = 2 if version < 2 else 4
    items = int.from_bytes(iloc[at:at + count_bytes], "big")
    at += count_bytes
    for _ in range(items):
        at += 2 if version < 2 else 4
        method = 0
        if version in (1, 2):
            method = int.from_bytes(iloc[at:at + 2], "big") & 15
            at += 2
        at += 2  # data reference index
        base_at = at
        at += base_size
        extents = int.from_bytes(iloc[at:at + 2], "big")
        at += 2
        if method == 0 and base_size > 0:
            value = int.from_bytes(iloc[base_at:base_at + base_size], "big") + delta
            out[base_at:base_at + base_size] = value.to_bytes(base_size, "big")
        for _ in range(extents):
            at += index_size
            if method == 0 and base_size == 0:
                value = int.from_bytes(iloc[at:at + offset_size], "big") + delta
                out[at:at + offset_size] = value.to_bytes(offset_size, "big")
            at += offset_size + length_size
    return bytes(out)


def reassociated(ipma, item, rewrite):
    """ipma with the item's raw association entries (index and essential bit) replaced by
    rewrite(entries)."""
    version, flags = ipma[0], int.from_bytes(ipma[1:4], "big")
    id_bytes, index_bytes = (2 if version < 1 else 4), (2 if flags & 1 else 1)
    out, at = bytearray(ipma[:8]), 8
    for _ in range(int.from_bytes(ipma[4:8], "big")):
        entry_id = ipma[at:at + id_bytes]
        count = ipma[at + id_bytes]
        at += id_bytes + 1
        entries = [int.from_bytes(ipma[at + i * index_bytes:at + (i + 1) * index_bytes], "big") for i in range(count)]
        at += count * index_bytes
        if int.from_bytes(entry_id, "big") == item:
            entries = rewrite(entries)
        out += entry_id + bytes([len(entries)]) + b"".join(e.to_bytes(index_bytes, "big") for e in entries)
    return bytes(out)


def associated(ipma, item):
    """The 1-based property indices ipma associates with item."""
    version, flags = ipma[0], int.from_bytes(ipma[1:4], "big")
    id_bytes, index_bytes = (2 if version < 1 else 4), (2 if flags & 1 else 1)
    found, at = [], 8
    for _ in range(int.from_bytes(ipma[4:8], "big")):
        entry_id = int.from_bytes(ipma[at:at + id_bytes], "big")
        count = ipma[at + id_bytes]
        at += id_bytes + 1
        for _ in range(count):
            if entry_id == item:
                found.append(int.from_bytes(ipma[at:at + index_bytes], "big") & (0x7FFF if index_bytes == 2 else 0x7F))
            at += index_bytes
    return found


def edit_properties(source, out, edit):
    """source with edit(ipco_boxes, ipma, primary) -> (ipco_boxes, ipma) applied to its primary image's
    properties, the sizes around them and the data offsets of 'iloc' made right."""
    top = children(open(source, "rb").read())
    meta_at = [kind for kind, _ in top].index(b"meta")
    meta = top[meta_at][1]
    parts = children(meta[4:])
    kinds = [kind for kind, _ in parts]
    primary = int.from_bytes(parts[kinds.index(b"pitm")][1][4:6], "big")
    iprp = children(parts[kinds.index(b"iprp")][1])
    iprp_kinds = [kind for kind, _ in iprp]
    ipco_at, ipma_at = iprp_kinds.index(b"ipco"), iprp_kinds.index(b"ipma")
    ipco, ipma = edit(children(iprp[ipco_at][1]), iprp[ipma_at][1], primary)
    iprp[ipco_at] = (b"ipco", serialise(ipco))
    iprp[ipma_at] = (b"ipma", ipma)
    parts[kinds.index(b"iprp")] = (b"iprp", serialise(iprp))
    grown = len(serialise(parts)) - len(meta[4:])
    assert all(kind != b"mdat" for kind, _ in top[:meta_at]), "media data before meta"
    parts[kinds.index(b"iloc")] = (b"iloc", shifted_iloc(parts[kinds.index(b"iloc")][1], grown))
    top[meta_at] = (b"meta", meta[:4] + serialise(parts))
    open(out, "wb").write(serialise(top))


def property_box(declared):
    """(kind, body) of irot=N, imir=A or clap=W,H,X,Y."""
    kind, value = declared.split("=")
    if kind == "irot":
        return b"irot", bytes([int(value) & 3])
    if kind == "imir":
        return b"imir", bytes([int(value) & 1])
    if kind == "clap":
        w, h, x, y = (int(v) for v in value.split(","))
        return b"clap", struct.pack(">IIIIiIiI", w, 1, h, 1, x, 1, y, 1)
    raise ValueError(declared)


def add_transforms(source, out, properties):
    def edit(ipco, ipma, primary):
        for declared in properties:
            ipco.append(property_box(declared))
            ipma = with_association(ipma, primary, len(ipco))
        return ipco, ipma

    edit_properties(source, out, edit)


def add_transforms_first(source, out, properties):
    def edit(ipco, ipma, primary):
        index_bytes = 2 if int.from_bytes(ipma[1:4], "big") & 1 else 1
        essential = 0x8000 if index_bytes == 2 else 0x80
        added = []
        for declared in properties:
            ipco.append(property_box(declared))
            added.append(essential | len(ipco))
        mask = 0x7FFF if index_bytes == 2 else 0x7F

        def rewrite(entries):
            return added + [e for e in entries if ipco[(e & mask) - 1][0] != b"colr"]

        return ipco, reassociated(ipma, primary, rewrite)

    edit_properties(source, out, edit)


def add_irot(source, angle, out):
    add_transforms(source, out, ["irot=%d" % angle])


def set_nclx(source, out, primaries, transfer, matrix):
    body = b"nclx" + struct.pack(">HHHB", primaries, transfer, matrix, 0x80)

    def edit(ipco, ipma, primary):
        for index in associated(ipma, primary):
            kind, old = ipco[index - 1]
            if kind == b"colr" and old[:4] == b"nclx":
                ipco[index - 1] = (b"colr", body)
                return ipco, ipma
        ipco.append((b"colr", body))
        return ipco, with_association(ipma, primary, len(ipco))

    edit_properties(source, out, edit)


def transformed(png, out, properties):
    """What a viewer shows of rows stored as png under the properties, applied in turn."""
    pixels = numpy.asarray(Image.open(png).convert("RGBA"))
    for declared in properties:
        kind, value = declared.split("=")
        if kind == "irot":
            pixels = numpy.rot90(pixels, int(value) & 3)  # anticlockwise
        elif kind == "imir":
            pixels = pixels[::-1] if int(value) & 1 == 0 else pixels[:, ::-1]
        else:
            w, h, x, y = (int(v) for v in value.split(","))
            height, width = pixels.shape[:2]
            left = int(numpy.floor(x + (width - 1) / 2 - (w - 1) / 2))
            top = int(numpy.floor(y + (height - 1) / 2 - (h - 1) / 2))
            pixels = pixels[top:top + h, left:left + w]
    Image.fromarray(numpy.ascontiguousarray(pixels)).save(out)


def inverse(properties):
    """The turns and mirrors that undo properties."""
    undone = []
    for declared in reversed(properties):
        kind, value = declared.split("=")
        undone.append("irot=%d" % ((4 - int(value)) % 4) if kind == "irot" else declared)
    return undone


def stored_for(upright_path, out, properties):
    transformed(upright_path, out + ".png", inverse(properties))
    save(Image.open(out + ".png").convert("RGB"), out)


def colour_name(image, box):
    mean = numpy.asarray(image.crop(box)).reshape(-1, 3).mean(axis=0)
    for name, colour in (("red", RED), ("blue", BLUE)):
        if numpy.abs(mean - colour).max() < 40:
            return name
    return "other"


def shown(path):
    image = ImageOps.exif_transpose(Image.open(path)).convert("RGB")
    width, height = image.size
    block = max(4, min(width, height) // 4)
    inner = (3, 3, 2 + block - 1, 2 + block - 1)
    right = (width - 2 - block + 1, 3, width - 3, 2 + block - 1)
    print(width, height, colour_name(image, inner), colour_name(image, right))


def differences(a, b):
    return numpy.abs(a.astype(numpy.int16) - b.astype(numpy.int16))


def compare(oracle_path, ours_path, quality):
    oracle = Image.open(oracle_path).convert("RGB")
    ours = Image.open(ours_path).convert("RGB")
    if oracle.size != ours.size:
        print("size", oracle.size, ours.size)
        sys.exit(1)
    buffer = io.BytesIO()
    oracle.save(buffer, "JPEG", quality=quality)
    again = Image.open(io.BytesIO(buffer.getvalue())).convert("RGB")
    ours_diff = differences(numpy.asarray(oracle), numpy.asarray(ours))
    base_diff = differences(numpy.asarray(oracle), numpy.asarray(again))
    print("%.3f %.1f %.3f %.1f" % (ours_diff.mean(), numpy.percentile(ours_diff, 99), base_diff.mean(),
                                   numpy.percentile(base_diff, 99)))


def main(args):
    command = args[0]
    if command == "upright":
        upright(int(args[1]), int(args[2]), args[3])
    elif command == "store":
        store(args[1], int(args[2]), args[3])
    elif command == "tiff":
        tiff(args[1], int(args[2]), args[3], args[4])
    elif command == "png16":
        png16(args[1], args[2])
    elif command == "webp-anim":
        webp_anim(args[1])
    elif command == "add-irot":
        add_irot(args[1], int(args[2]), args[3])
    elif command == "add-transforms":
        add_transforms(args[1], args[2], args[3:])
    elif command == "add-transforms-first":
        add_transforms_first(args[1], args[2], args[3:])
    elif command == "set-nclx":
        set_nclx(args[1], args[2], int(args[3]), int(args[4]), int(args[5]))
    elif command == "transformed":
        transformed(args[1], args[2], args[3:])
    elif command == "stored-for":
        stored_for(args[1], args[2], args[3:])
    elif command == "shown":
        shown(args[1])
    elif command == "compare":
        compare(args[1], args[2], int(args[3]))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv[1:])
