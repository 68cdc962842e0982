#!/usr/bin/env python3
"""The colour tests' trusted side, on Pillow's ImageCms (Little CMS):

  make PHOTO PROFILE KIND OUT   the middle 640 x 480 of the sRGB photo (a camera's own pixels, as
                                in a wallpaper) rendered into PROFILE and saved with it embedded;
                                KIND: rgb-jpeg, grey-jpeg, cmyk-jpeg, rgb-png, and the newer
                                formats rgb-webp (lossless), rgb-tiff, grey-tiff, cmyk-tiff
                                (deflate)
  mark OUT                      a watermark of pure green alone, which the composition keys out
  profile FILE PROFILE          "same" when FILE carries PROFILE byte for byte, "none" when it
                                carries no profile, "different" otherwise
  delta SOURCE OUTPUT           mean and 95th percentile of ΔE76 between the two pictures as a
                                colour-managed sRGB screen shows them: each rendered from its own
                                profile (sRGB when it has none) into sRGB by Little CMS. A CMYK
                                source is rendered with the perceptual intent and black-point
                                compensation; the rest relative colorimetric.
"""
import io
import sys

import numpy
from PIL import Image, ImageCms

SRGB = ImageCms.createProfile("sRGB")
PERCEPTUAL, RELATIVE_COLORIMETRIC = 0, 1
BLACK_POINT_COMPENSATION = 0x2000  # Little CMS's cmsFLAGS_BLACKPOINTCOMPENSATION


def embedded(image):
    data = image.info.get("icc_profile")
    return ImageCms.ImageCmsProfile(io.BytesIO(data)) if data else None


def make(photo, profile_path, kind, out):
    image = Image.open(photo).convert("RGB")
    w, h = image.size
    image = image.crop((max(0, w // 2 - 320), max(0, h // 2 - 240), min(w, w // 2 + 320), min(h, h // 2 + 240)))
    profile = ImageCms.getOpenProfile(profile_path)
    data = open(profile_path, "rb").read()
    mode = {"rgb-jpeg": "RGB", "grey-jpeg": "L", "cmyk-jpeg": "CMYK", "rgb-png": "RGB", "rgb-webp": "RGB",
            "rgb-tiff": "RGB", "grey-tiff": "L", "cmyk-tiff": "CMYK"}[kind]
    intent = PERCEPTUAL if mode == "CMYK" else RELATIVE_COLORIMETRIC
    rendered = ImageCms.profileToProfile(image, SRGB, profile, renderingIntent=intent, outputMode=mode,
                                         flags=BLACK_POINT_COMPENSATION)
    if kind == "rgb-png":
        rendered.save(out, "PNG", icc_profile=data)
    elif kind == "rgb-webp":
        rendered.save(out, "WEBP", lossless=True, icc_profile=data)
    elif kind.endswith("-tiff"):
        rendered.save(out, "TIFF", compression="tiff_adobe_deflate", icc_profile=data)
    else:
        rendered.save(out, "JPEG", quality=95, icc_profile=data)


def shown_on_screen(path):
    image = Image.open(path)
    image.load()
    profile = embedded(image)
    if image.mode == "CMYK":
        rgb = ImageCms.profileToProfile(image, profile, SRGB, renderingIntent=PERCEPTUAL,
                                        outputMode="RGB", flags=BLACK_POINT_COMPENSATION)
    elif profile is not None:
        rgb = ImageCms.profileToProfile(image, profile, SRGB,
                                        renderingIntent=RELATIVE_COLORIMETRIC, outputMode="RGB")
    else:
        rgb = image.convert("RGB")
    return numpy.asarray(rgb, dtype=numpy.float64) / 255.0


def lab(srgb):
    linear = numpy.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)
    matrix = numpy.array([[0.4124564, 0.3575761, 0.1804375], [0.2126729, 0.7151522, 0.0721750],
                          [0.0193339, 0.1191920, 0.9503041]])
    xyz = linear @ matrix.T / numpy.array([0.95047, 1.0, 1.08883])
    f = numpy.where(xyz > (6 / 29) ** 3, numpy.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return numpy.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])],
                       axis=-1)


def delta(source, output):
    a, b = shown_on_screen(source), shown_on_screen(output)
    if a.shape != b.shape:
        sys.exit("sizes differ: %s and %s" % (a.shape, b.shape))
    de = numpy.sqrt(((lab(a) - lab(b)) ** 2).sum(axis=-1))
    print("%.3f %.3f" % (de.mean(), numpy.percentile(de, 95)))


def mark(out):
    Image.new("RGB", (16, 16), (0, 255, 0)).save(out, "BMP")


def carried(path, profile_path):
    data = Image.open(path).info.get("icc_profile")
    if not data:
        print("none")
    else:
        print("same" if data == open(profile_path, "rb").read() else "different")


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"make": make, "mark": mark, "profile": carried, "delta": delta}[command](*args)
