#include "cli/VersionText.h"

#include <cstdio>  // before jpeglib.h, which needs FILE

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <zlib.h>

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
    text += LibraryLine("Qt (window)", "6", "LGPL-3.0-only");
    text +=
        "Their licence texts come with the program: in the folder \"licenses\" beside velquo.exe on\n"
        "Windows, in /usr/share/doc of each library's package on Debian.\n";
    return text;
}

}  // namespace velquo
