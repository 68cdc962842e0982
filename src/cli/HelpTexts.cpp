#include "cli/HelpTexts.h"

namespace velquo {

// Every option stands on a line of its own, "  --option ARG  description", so that the manual page
// can be checked against these texts.
#define VELQUO_SCALE_OPTIONS                                                                                \
    "  --jobs N  pictures at work at once, 1 to 256 (default: one per core)\n"                              \
    "  --recursive  take the pictures of every subfolder as well, mirroring the folders under --out\n"      \
    "  --formats LIST  what a folder contributes, e.g. jpg,png,heic (default jpg,bmp); known: jpg, jpeg,\n" \
    "      bmp, png, heic, heif, avif, webp, tif, tiff\n"                                                   \
    "  --from FILE  read more paths from FILE, one a line; - reads standard input\n"                        \
    "  --null  the paths in the --from list end with a NUL byte instead of a line break\n"                  \
    "  --skip-existing  skip a picture whose output is already there (counted as skipped, exit 0)\n"        \
    "  --results FILE  append one JSON line per picture to FILE (source, output, status, reason, size)\n"   \
    "  --no-report  leave out the report \"图片说明.html\"\n"                                           \
    "  --srgb  render pictures that carry a colour profile into sRGB and write no profile\n"                \
    "  --help  show this help and exit\n"                                                                   \
    "  --version  show the version number and exit\n"

#define VELQUO_OUTPUT_NAMES                                                                             \
    "\n"                                                                                                \
    "Output names are decided before any picture starts, in the order the pictures are named: a\n"      \
    "name taken already in the run or held by one of its sources, in any letter case, gets \" (2)\",\n" \
    "\" (3)\" ... before its extension, and a file named twice is done once. So the same PATHs give\n"  \
    "the same names, and --skip-existing finds each picture's own output.\n"                            \
    "Separate runs do not see each other's names: runs that share an --out folder must not hold\n"      \
    "pictures whose outputs would share a name (x.jpg in two folders, X.jpg and x.jpg, and for\n"       \
    "compress x.jpg and x.bmp). Give each run a folder of its own (--out OUT/1, --out OUT/2, ...)\n"    \
    "or cut the work by folder, one run per folder with --recursive.\n"

#define VELQUO_EXIT_CODES                                                              \
    VELQUO_OUTPUT_NAMES                                                                \
    "\n"                                                                               \
    "Exit status: 0 every picture written or skipped, 1 some failed, 2 usage error,\n" \
    "130, 143, 129 stopped by SIGINT, SIGTERM, SIGHUP (a second one ends at once),\n"  \
    "141 stopped as standard error's reader went away (SIGPIPE is ignored).\n"

const char* const UsageText =
    "usage:\n"
    "  velquo [PATH...]                         open the window, with these pictures listed\n"
    "  velquo compress  [--percent N | --pixels N | --fit WxH | ...] [--quality Q] [OPTION]... --out DIR "
    "PATH...\n"
    "  velquo watermark (--mark FILE | --text TEXT) [--position 1..5] [--opacity 100|90|...|10] [OPTION]...\n"
    "                   --out DIR PATH...\n"
    "  velquo COMMAND --help                    every option of a command\n"
    "  velquo --version [--verbose]             the version number; --verbose adds the licence and\n"
    "                                           the libraries built in, with theirs\n";

const char* const CompressHelpText =
    "usage: velquo compress [OPTION]... --out DIR PATH...\n"
    "Scales JPEG, BMP, PNG, HEIC/HEIF, AVIF, WebP and TIFF pictures and saves them into DIR as baseline\n"
    "JPEG files (or as --to says), keeping their EXIF, IPTC and comments. A PATH that is a folder adds\n"
    "the JPEG and BMP files directly in it (or those --formats names).\n"
    "With --max-size each output gets the highest quality up to Q that fits, its metadata counted;\n"
    "when not even --min-quality fits, the picture is made smaller until it fits.\n"
    "\n"
    "  --out DIR  the folder the pictures go to, every missing level of it made (required)\n"
    "Size, one option a run (a box means the picture as shown, its EXIF orientation heeded):\n"
    "  --percent N  scale to N per cent of the size, 1 to 9999 (default 50)\n"
    "  --pixels N  scale so that the longer side has N pixels, 1 to 9999\n"
    "  --width N  scale so that the width is N pixels, the height following, 1 to 65500\n"
    "  --height N  scale so that the height is N pixels, the width following, 1 to 65500\n"
    "  --fit WxH  the largest size inside a box of W x H pixels, aspect kept (e.g. 1920x1080)\n"
    "  --fill WxH  exactly W x H pixels: the box covered, aspect kept, its centre cut out (e.g. 800x800)\n"
    "  --no-enlarge  a picture already within the size keeps its own size (it is still re-encoded)\n"
    "Output:\n"
    "  --quality Q  JPEG or WebP quality, 1 to 100 (default 90)\n"
    "  --to FORMAT  jpg (the default), webp or png. webp: lossy WebP named .webp, its EXIF (pixel\n"
    "      size rewritten), XMP and colour profile in their chunks (IPTC and comments have none).\n"
    "      png: lossless PNG named .png, transparency kept, in the smallest exact layout (RGB,\n"
    "      palette, grey), rows filtered and deflated at zlib's best level; the profile in iCCP,\n"
    "      the EXIF in eXIf, the XMP in iTXt. Both turn the pixels upright where the EXIF\n"
    "      orientation turned them\n"
    "  --progressive  progressive JPEG: the same pixels in fewer bytes\n"
    "  --optimize  Huffman tables made for each JPEG: the same pixels in fewer bytes\n"
    "  --never-larger  where an output would be larger than its source, write the source's own bytes\n"
    "      under the output's name instead (\"kept the original: smaller\" in --results and the\n"
    "      report); only for a JPEG source of the output's pixel size and orientation, read\n"
    "      without damage, whose colours need no rendering. In every other case (another size,\n"
    "      --to webp, --srgb rendering a profile, a CMYK source, pixels turned upright) the output\n"
    "      is written as usual\n"
    "  --max-size SIZE  make each output at most SIZE: 200K, 1.5M or bytes (K = 1024 bytes, M = 1024K)\n"
    "  --min-quality Q  the lowest quality --max-size may choose, 1 to 100 (default 40)\n"
    "Metadata and dates:\n"
    "  --strip WHAT  gps: leave out the GPS position (EXIF's GPS directory, XMP's exif:GPS\n"
    "      properties); all: no EXIF, IPTC, XMP or comment, the pixels turned upright where the\n"
    "      EXIF orientation turned them. The colour profile stays either way\n"
    "  --keep-dates  give each output its source's modification time (and on Windows its\n"
    "      creation time)\n"
    "Running:\n"  //
    VELQUO_SCALE_OPTIONS VELQUO_EXIT_CODES;

const char* const WatermarkHelpText =
    "usage: velquo watermark (--mark FILE | --text TEXT) [OPTION]... --out DIR PATH...\n"
    "Draws the picture FILE, or a line of text, onto JPEG, BMP, PNG, HEIC/HEIF, AVIF, WebP and TIFF\n"
    "pictures and saves them into DIR as JPEG files. A PATH that is a folder adds the JPEG and BMP\n"
    "files directly in it (or those --formats names). Each picture is turned upright first as its\n"
    "EXIF orientation says, so the mark lands in the corner a viewer shows.\n"
    "\n"
    "  --out DIR  the folder the pictures go to, every missing level of it made (required)\n"
    "  --mark FILE  the watermark picture; pure green (#00FF00) in it is left out\n"
    "  --text TEXT  a text as the watermark instead; \\n in it starts a new line\n"
    "  --position P  1 right bottom, 2 right top, 3 left bottom, 4 left top, 5 centre (default 1)\n"
    "  --opacity N  100, 90, 80, 70, 60, 50, 40, 30, 20 or 10 per cent (default 100)\n"
    "  --mark-size N%  scale the mark with each picture: a picture mark's width is N% of the\n"
    "      picture's width; a text's font size (the height of a Chinese character) is N% of the\n"
    "      picture's shorter side (default: a picture at its own size, a text at 5%)\n"
    "  --margin N%  keep a corner mark N% of the picture's shorter side from both edges (default 0)\n"
    "  --tile  repeat the mark over the whole picture, from its centre outwards\n"
    "  --angle DEG  turn the tiled copies DEG degrees anticlockwise, -360 to 360 (default 30)\n"
    "  --gap N%  the space between tiled copies, N% of the picture's shorter side (default 10)\n"
    "  --font NAME|FILE  the text's font, by family name or font file (default: WenQuanYi Zen Hei\n"
    "      on Linux, from Debian's fonts-wqy-zenhei; Microsoft YaHei, else SimSun, on Windows); a\n"
    "      character the font lacks is drawn from another installed font that has it\n"
    "  --colour #RRGGBB  the text's colour (default #FFFFFF, white); --color is the same\n"
    "  --no-outline  no thin outline in the contrasting colour (black or white) around the "
    "text\n" VELQUO_SCALE_OPTIONS VELQUO_EXIT_CODES;

#undef VELQUO_SCALE_OPTIONS
#undef VELQUO_EXIT_CODES
#undef VELQUO_OUTPUT_NAMES

}  // namespace velquo
