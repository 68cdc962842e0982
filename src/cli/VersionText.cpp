#include "cli/VersionText.h"

#include <cstdio>  // before jpeglib.h, which needs FILE

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffvers.h>
#include <webp/decode.h>
#include <zlib.h>

#include "glyphs/FontCatalog.h"

#define VELQUO_TEXT(x) #x
#define VELQUO_VALUE_TEXT(x) VELQUO_TEXT(x)

namespace velquo {

namespace {

std::string LibraryLine(const char* name, const std::string& version, const char* licence) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-15s %-8s %s\n", name, version.c_str(), licence);
    return line;
}

std::string JpegVersion() {
#ifdef LIBJPEG_TURBO_VERSION
    return VELQUO_VALUE_TEXT(LIBJPEG_TURBO_VERSION);
#else
    return "v" + std::to_string(JPEG_LIB_VERSION);
#endif
}

// libwebp gives its version as 0xMMmmpp.
std::string WebpVersion() {
    const int version = WebPGetDecoderVersion();
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

}  // namespace

std::string VerboseVersionText() {
    std::string text =
        "License: GPL-3.0-or-later. This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n"
        "\n"
        "Built with:\n";
    text += LibraryLine("libjpeg-turbo", JpegVersion(), "IJG AND BSD-3-Clause AND Zlib");
    text += LibraryLine("libpng", PNG_LIBPNG_VER_STRING, "Libpng");
    text += LibraryLine("Little CMS",
                        std::to_string(LCMS_VERSION / 1000) + "." + std::to_string(LCMS_VERSION / 10 % 100),
                        "MIT");
    text += LibraryLine("zlib", ZLIB_VERSION, "Zlib");
    text += LibraryLine("libheif", heif_get_version(), "LGPL-3.0-or-later");
    text += LibraryLine("libde265", "", "LGPL-3.0-or-later (HEVC, through libheif)");
    text += LibraryLine("dav1d", "", "BSD-2-Clause (AV1, through libheif)");
    text += LibraryLine("libwebp", WebpVersion(), "BSD-3-Clause");
    text += LibraryLine("libtiff",
                        std::to_string(TIFFLIB_MAJOR_VERSION) + "." + std::to_string(TIFFLIB_MINOR_VERSION) +
                            "." + std::to_string(TIFFLIB_MICRO_VERSION),
                        "libtiff");
    text += LibraryLine("FreeType",
                        std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
                            std::to_string(FREETYPE_PATCH),
                        "FTL OR GPL-2.0-or-later (text marks' glyphs)");
    text += LibraryLine("HarfBuzz", hb_version_string(), "MIT (text marks' shaping)");
    if (const std::string lookup = FontLookupLibrary(); !lookup.empty()) {
        const size_t blank = lookup.find(' ');
        text += LibraryLine(lookup.substr(0, blank).c_str(), lookup.substr(blank + 1),
                            "HPND-sell-variant (finding fonts)");
    }
    text += LibraryLine("Qt (window)", "6", "LGPL-3.0-only");
    text +=
        "Their licence texts come with the program: in the folder \"licenses\" beside velquo.exe on\n"
        "Windows, in /usr/share/doc of each library's package on Debian.\n";
    return text;
}

}  // namespace velquo
