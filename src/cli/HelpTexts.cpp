#include "cli/HelpTexts.h"

namespace velquo {

const char* const UsageText =
    "usage:\n"
    "  velquo [PATH...]                         open the window, with these pictures listed\n"
    "  velquo compress  [--percent N | --pixels N] [--quality Q] --out DIR PATH...\n"
    "  velquo watermark --mark FILE [--position 1..5] [--opacity 100|90|...|10] --out DIR PATH...\n"
    "  velquo COMMAND --help                    the options of a command\n"
    "  velquo --version                         the version number\n";

const char* const CompressHelpText =
    "usage: velquo compress [--percent N | --pixels N] [--quality Q] --out DIR PATH...\n"
    "Scales each picture and writes it as a baseline JPEG into DIR, with its EXIF, IPTC and comments.\n"
    "A PATH that is a folder adds the JPEG and BMP files directly in it.\n"
    "\n"
    "  --percent N   scale to N per cent of the width and height (default 50)\n"
    "  --pixels N    scale so that the longer side is N pixels\n"
    "  --quality Q   JPEG quality 1 to 100 (default 90)\n"
    "  --out DIR     the output folder, made when missing (required)\n"
    "  --help        show this text\n"
    "  --version     show the version number\n"
    "\n"
    "Exit status: 0 every picture written, 1 some failed, 2 usage error.\n";

const char* const WatermarkHelpText =
    "usage: velquo watermark --mark FILE [--position 1..5] [--opacity 100|90|...|10] --out DIR PATH...\n"
    "Draws the picture FILE onto each picture and writes it as a JPEG into DIR.\n"
    "A PATH that is a folder adds the JPEG and BMP files directly in it.\n"
    "\n"
    "  --mark FILE     the watermark picture (required)\n"
    "  --position P    1 right bottom (default), 2 right top, 3 left bottom, 4 left top, 5 centre\n"
    "  --opacity O     100, 90, ... 10 per cent (default 100)\n"
    "  --out DIR       the output folder, made when missing (required)\n"
    "  --help          show this text\n"
    "  --version       show the version number\n"
    "\n"
    "Exit status: 0 every picture written, 1 some failed, 2 usage error.\n";

}  // namespace velquo
