#!/usr/bin/env python3
"""The trusted side of the tests of colour stated by numbers ('nclx', ITU-T H.273), on Little CMS
itself (liblcms2 through ctypes) and numpy; nothing here comes from the program under test:

  chart KIND OUT.png            a colour chart of 6 x 4 patches of 32 pixels: KIND "wide", 8-bit
                                samples including the most saturated colours of any primaries;
                                "pq" and "hlg", 16-bit samples holding 10-bit PQ or HLG codes (a
                                luminance ramp from black to 2000 cd/m2 above the patches, and
                                patches of greys from 1 to 1500 cd/m2 and colours up to 1000)
  delta ORACLE OUTPUT CP TC HOW "mean max" of CIEDE2000 over the chart's patches, and the same of
                                CIE76, between OUTPUT (a JPEG, decoded through its ICC profile, or
                                as sRGB without one) and ORACLE (libheif's pixels as heif-convert
                                writes them, 8 or 16 bits) read as H.273 primaries CP and transfer
                                TC. HOW: "profile" compares the colours themselves; "srgb" first
                                renders the oracle into 8-bit sRGB (relative colorimetric); "hdr"
                                first tone-maps the oracle's PQ or HLG codes as the README says and
                                renders the light into 8-bit sRGB
  render ORACLE OUT.png CP TC HOW
                                the oracle as an sRGB screen shows it: HOW "hdr" tone-mapped, as
                                above, "clipped": 203 cd/m2 made sRGB white and everything brighter
                                clipped, without a roll-off, or "signal": its codes read as sRGB
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

import numpy
from PIL import Image

from format_oracle import write_png16

# ITU-T H.273 colour primaries: red, green, blue and white x, y.
PRIMARIES = {
    1: (0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290),
    9: (0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290),
    11: (0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351),
    12: (0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290),
}

PATCH, COLUMNS, ROWS = 32, 6, 4

# --- Little CMS --------------------------------------------------------------------------------

lcms = ctypes.CDLL(ctypes.util.find_library("lcms2") or "liblcms2.so.2")
lcms.cmsCreateRGBProfile.restype = ctypes.c_void_p
lcms.cmsCreate_sRGBProfile.restype = ctypes.c_void_p
lcms.cmsCreateLab4Profile.restype = ctypes.c_void_p
lcms.cmsOpenProfileFromMem.restype = ctypes.c_void_p
lcms.cmsOpenProfileFromMem.argtypes = [ctypes.c_char_p, ctypes.c_uint32]
lcms.cmsBuildParametricToneCurve.restype = ctypes.c_void_p
lcms.cmsBuildParametricToneCurve.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(ctypes.c_double)]
lcms.cmsCreateTransform.restype = ctypes.c_void_p
lcms.cmsCreateTransform.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32,
                                    ctypes.c_uint32, ctypes.c_uint32]
lcms.cmsDoTransform.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32]
lcms.cmsCIE2000DeltaE.restype = ctypes.c_double
lcms.cmsCIE2000DeltaE.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_double, ctypes.c_double,
                                  ctypes.c_double]

# Little CMS's pixel formats: float flag, colour space, channels, bytes a channel (0 for double).
PT_RGB, PT_LAB = 4, 10
RGB_DBL = (1 << 22) | (PT_RGB << 16) | (3 << 3)
LAB_DBL = (1 << 22) | (PT_LAB << 16) | (3 << 3)
RGB_8 = (PT_RGB << 16) | (3 << 3) | 1
RELATIVE_COLORIMETRIC = 1


class XyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]


def curve(transfer):
    """The curve from samples to linear light: the inverse of the H.273 transfer function."""
    if transfer in (1, 6, 14, 15):
        params = (1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081)
    elif transfer == 8:
        params = (1.0, 1.0, 0.0, 0.0, 0.0)
    else:
        params = (2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
    return lcms.cmsBuildParametricToneCurve(None, 4, (ctypes.c_double * 5)(*params))


def rgb_profile(primaries, transfer):
    p = PRIMARIES[primaries]
    white = XyY(p[6], p[7], 1.0)
    triple = (XyY * 3)(XyY(p[0], p[1], 1.0), XyY(p[2], p[3], 1.0), XyY(p[4], p[5], 1.0))
    tone = curve(transfer)
    return lcms.cmsCreateRGBProfile(ctypes.byref(white), triple, (ctypes.c_void_p * 3)(tone, tone, tone))


def transform(source, source_format, target, target_format, values, out_dtype, out_channels=3):
    values = numpy.ascontiguousarray(values)
    count = values.size // values.shape[-1]
    out = numpy.zeros((count, out_channels), out_dtype)
    handle = lcms.cmsCreateTransform(source, source_format, target, target_format, RELATIVE_COLORIMETRIC, 0)
    assert handle, "Little CMS made no transform"
    lcms.cmsDoTransform(handle, values.ctypes.data, out.ctypes.data, count)
    lcms.cmsDeleteTransform(ctypes.c_void_p(handle))
    return out


def lab_of_rgb(profile, rgb):
    """Lab (D50) of RGB values from 0 to 1 in profile."""
    return transform(profile, RGB_DBL, lcms.cmsCreateLab4Profile(None), LAB_DBL,
                     rgb.reshape(-1, 3).astype(numpy.float64), numpy.float64)


def to_srgb8(profile, rgb):
    """8-bit sRGB of RGB values from 0 to 1 in profile, clipped where sRGB cannot hold them."""
    return transform(profile, RGB_DBL, lcms.cmsCreate_sRGBProfile(), RGB_8,
                     rgb.reshape(-1, 3).astype(numpy.float64), numpy.uint8)


# --- transfer functions and the tone map -------------------------------------------------------

M1, M2 = 2610 / 16384, 2523 / 4096 * 128
C1, C2, C3 = 3424 / 4096, 2413 / 4096 * 32, 2392 / 4096 * 32
HLG_A = 0.17883277
HLG_B = 1 - 4 * HLG_A
HLG_C = 0.5 - HLG_A * numpy.log(4 * HLG_A)
PEAK, WHITE = 1000.0, 203.0


def pq_of(nits):
    y = numpy.clip(numpy.asarray(nits, numpy.float64) / 10000, 0, 1) ** M1
    return ((C1 + C2 * y) / (1 + C3 * y)) ** M2


def nits_of_pq(signal):
    e = numpy.clip(numpy.asarray(signal, numpy.float64), 0, 1) ** (1 / M2)
    return 10000 * (numpy.maximum(e - C1, 0) / (C2 - C3 * e)) ** (1 / M1)


def hlg_of(scene):
    e = numpy.clip(numpy.asarray(scene, numpy.float64), 0, 1)
    with numpy.errstate(divide="ignore", invalid="ignore"):
        high = HLG_A * numpy.log(numpy.maximum(12 * e - HLG_B, 1e-12)) + HLG_C
    return numpy.where(e <= 1 / 12, numpy.sqrt(3 * e), high)


def scene_of_hlg(signal):
    e = numpy.clip(numpy.asarray(signal, numpy.float64), 0, 1)
    return numpy.where(e <= 0.5, e * e / 3, (numpy.exp((e - HLG_C) / HLG_A) + HLG_B) / 12)


def luminance_weights(primaries):
    p = PRIMARIES[primaries]
    m = numpy.array([[p[2 * i] / p[2 * i + 1], 1, (1 - p[2 * i] - p[2 * i + 1]) / p[2 * i + 1]] for i in range(3)]).T
    w = numpy.array([p[6] / p[7], 1, (1 - p[6] - p[7]) / p[7]])
    return numpy.linalg.solve(m, w)


def display_nits(signal, primaries, transfer):
    """The light (cd/m2, per channel) a 1000 cd/m2 display shows of PQ or HLG signals (..., 3)."""
    if transfer == 16:
        return nits_of_pq(signal)
    scene = scene_of_hlg(signal)
    ys = scene @ luminance_weights(primaries)
    return PEAK * numpy.power(numpy.maximum(ys, 0), 0.2)[..., None] * scene


def eetf(nits):
    """BT.2390's EETF from a 1000 cd/m2 peak to 203 cd/m2, source and target black 0."""
    source_peak = pq_of(PEAK)
    max_lum = pq_of(WHITE) / source_peak
    ks = 1.5 * max_lum - 0.5
    e1 = numpy.minimum(pq_of(nits) / source_peak, 1)
    t = (e1 - ks) / (1 - ks)
    spline = (2 * t**3 - 3 * t**2 + 1) * ks + (t**3 - 2 * t**2 + t) * (1 - ks) + (-2 * t**3 + 3 * t**2) * max_lum
    return nits_of_pq(numpy.where(e1 < ks, e1, spline) * source_peak)


def linear_light(signal, primaries, transfer, roll_off=True):
    nits = display_nits(signal, primaries, transfer)
    return (eetf(nits) if roll_off else nits) / WHITE


# --- pictures ----------------------------------------------------------------------------------


def read_png(path):
    """A PNG's samples at their full depth (Pillow reduces 16-bit RGB to 8), and the depth."""
    data = open(path, "rb").read()
    at, idat, header = 8, b"", None
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth == 8 or interlace:
        return numpy.asarray(Image.open(path).convert("RGB")), 8
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    step = channels * depth // 8
    stride = width * step
    raw = zlib.decompress(idat)
    rows = numpy.zeros((height, stride), numpy.int32)
    previous = numpy.zeros(stride, numpy.int32)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = numpy.frombuffer(raw, numpy.uint8, stride, y * (stride + 1) + 1).astype(numpy.int32)
        if kind == 0:
            current = line
        elif kind == 2:
            current = (line + previous) & 255
        else:
            current = numpy.zeros(stride, numpy.int32)
            for i in range(stride):
                a = current[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                if kind == 1:
                    guess = a
                elif kind == 3:
                    guess = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    guess = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                current[i] = (line[i] + guess) & 255
        rows[y] = current
        previous = current
    samples = rows.astype(numpy.uint8).view(">u2").reshape(height, width, channels).astype(numpy.uint16)
    return samples[..., :3], 16


WIDE_PATCHES = [
    [(0, 0, 0), (51, 51, 51), (102, 102, 102), (153, 153, 153), (204, 204, 204), (255, 255, 255)],
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 255, 255), (255, 0, 255), (255, 255, 0)],
    [(200, 60, 40), (60, 180, 70), (50, 80, 200), (230, 170, 40), (150, 60, 170), (40, 170, 190)],
    [(224, 172, 140), (190, 130, 100), (120, 90, 70), (90, 120, 60), (100, 140, 190), (240, 240, 235)],
]

# Display light in cd/m2 of red, green and blue.
HDR_PATCHES = [
    [(1, 1, 1), (10, 10, 10), (50, 50, 50), (100, 100, 100), (203, 203, 203), (400, 400, 400)],
    [(600, 600, 600), (800, 800, 800), (1000, 1000, 1000), (1500, 1500, 1500), (1000, 500, 200),
     (200, 400, 1000)],
    [(150, 40, 20), (40, 120, 30), (20, 40, 150), (160, 150, 30), (100, 30, 110), (30, 110, 120)],
    [(400, 120, 60), (120, 350, 90), (60, 120, 400), (300, 250, 220), (600, 600, 100), (90, 200, 300)],
]
RAMP = PATCH  # the HDR charts' luminance ramp above the patches


def hdr_codes(nits, transfer):
    """10-bit PQ or HLG codes (BT.2020) for display light in cd/m2 (..., 3)."""
    nits = numpy.asarray(nits, numpy.float64)
    if transfer == "pq":
        signal = pq_of(nits)
    else:
        # The scene light the OOTF of a 1000 cd/m2 display turns into this display light.
        yd = nits @ luminance_weights(9)
        ys = numpy.power(numpy.maximum(yd / PEAK, 1e-12), 1 / 1.2)
        scene = nits / (PEAK * numpy.power(ys, 0.2))[..., None]
        signal = hlg_of(numpy.clip(scene, 0, 1))
    return numpy.round(signal * 1023).astype(numpy.uint16)


def chart(kind, out):
    if kind == "wide":
        pixels = numpy.zeros((ROWS * PATCH, COLUMNS * PATCH, 3), numpy.uint8)
        for r, row in enumerate(WIDE_PATCHES):
            for c, colour in enumerate(row):
                pixels[r * PATCH:(r + 1) * PATCH, c * PATCH:(c + 1) * PATCH] = colour
        Image.fromarray(pixels).save(out)
        return
    width = COLUMNS * PATCH
    nits = numpy.zeros((RAMP + ROWS * PATCH, width, 3))
    ramp = numpy.linspace(0, 2000, width)
    nits[:RAMP] = ramp[None, :, None]
    for r, row in enumerate(HDR_PATCHES):
        for c, colour in enumerate(row):
            nits[RAMP + r * PATCH:RAMP + (r + 1) * PATCH, c * PATCH:(c + 1) * PATCH] = colour
    write_png16(hdr_codes(nits, kind) << 6, out)


def patch_means(pixels, top):
    """The mean of the middle 16 x 16 pixels of each patch below top, (ROWS * COLUMNS, channels)."""
    means = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            y, x = top + r * PATCH + PATCH // 4, c * PATCH + PATCH // 4
            means.append(pixels[y:y + PATCH // 2, x:x + PATCH // 2].reshape(-1, pixels.shape[-1]).mean(axis=0))
    return numpy.array(means)


def oracle_signal(path):
    samples, depth = read_png(path)
    if depth == 8:
        return samples.astype(numpy.float64) / 255
    # heif-convert writes 10 or 12 significant bits shifted to the top of 16.
    shift = 16 - 12 if numpy.any(samples & 0x3F) else 16 - 10
    return (samples >> shift).astype(numpy.float64) / ((1 << (16 - shift)) - 1)


def output_lab(path):
    image = Image.open(path)
    image.load()
    icc = image.info.get("icc_profile")
    profile = lcms.cmsOpenProfileFromMem(icc, len(icc)) if icc else lcms.cmsCreate_sRGBProfile()
    pixels = numpy.asarray(image.convert("RGB"))
    top = RAMP if pixels.shape[0] == RAMP + ROWS * PATCH else 0
    return lab_of_rgb(profile, patch_means(pixels, top) / 255)


def srgb_lab(srgb8):
    return lab_of_rgb(lcms.cmsCreate_sRGBProfile(), srgb8.astype(numpy.float64) / 255)


def oracle_srgb(signal, primaries, transfer, how):
    """The oracle's pixels in 8-bit sRGB: tone-mapped ("hdr"), clipped, or rendered ("srgb")."""
    if how in ("hdr", "clipped"):
        light = linear_light(signal, primaries, transfer, roll_off=how == "hdr")
        srgb = to_srgb8(rgb_profile(primaries, 8), light)
    else:
        srgb = to_srgb8(rgb_profile(primaries, transfer), signal)
    return srgb.reshape(signal.shape)


def delta(oracle_path, output_path, primaries, transfer, how):
    signal = oracle_signal(oracle_path)
    top = RAMP if signal.shape[0] == RAMP + ROWS * PATCH else 0
    if how == "profile":
        expected = lab_of_rgb(rgb_profile(primaries, transfer), patch_means(signal, top))
    else:
        expected = srgb_lab(patch_means(oracle_srgb(signal, primaries, transfer, how).astype(numpy.float64), top))
    found = output_lab(output_path)
    de2000 = numpy.array([lcms.cmsCIE2000DeltaE(e.ctypes.data, f.ctypes.data, 1.0, 1.0, 1.0)
                          for e, f in zip(numpy.ascontiguousarray(expected), numpy.ascontiguousarray(found))])
    de76 = numpy.sqrt(((expected - found) ** 2).sum(axis=1))
    print("%.2f %.2f %.2f %.2f" % (de2000.mean(), de2000.max(), de76.mean(), de76.max()))


def render(oracle_path, out, primaries, transfer, how):
    signal = oracle_signal(oracle_path)
    if how == "signal":
        Image.fromarray(numpy.round(signal * 255).astype(numpy.uint8)).save(out)
    else:
        Image.fromarray(oracle_srgb(signal, primaries, transfer, how)).save(out)


def main(args):
    if args[0] == "chart":
        chart(args[1], args[2])
    elif args[0] == "delta":
        delta(args[1], args[2], int(args[3]), int(args[4]), args[5])
    elif args[0] == "render":
        render(args[1], args[2], int(args[3]), int(args[4]), args[5])
    else:
        sys.exit("unknown command " + args[0])


if __name__ == "__main__":
    main(sys.argv[1:])
