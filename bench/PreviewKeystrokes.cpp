// velquo-preview-keystrokes: what the watermark dialog's preview costs for each keystroke in its
// font box. A font name is typed a letter at a time; for each, as the dialog does, a text mark is
// made with that name (its fonts looked up in the one system catalog the dialog keeps) and drawn
// on the dialog's sample picture, or its error is what the preview would say.
//   velquo-preview-keystrokes [--text TEXT] [--missing] [--rounds N] FONT-NAME
// Prints one line per keystroke (the name so far, milliseconds, what the preview shows), then the
// time to make the catalog, the first keystroke's, the median and largest of the others, and the
// sum. --rounds types the name again N times (the first round included), as a user correcting it;
// --missing ends the text with a character no font has (U+10FFFD), so that each preview of a name
// found looks for it among the installed fonts.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"
#include "glyphs/TextMarkError.h"
#include "watermark/Mark.h"
#include "watermark/MarkPreview.h"

using namespace velquo;

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string text = "版权所有 Velquo";
    int rounds = 1;
    int first = 1;
    bool missing = false;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--missing") == 0)
            missing = true;
        else if (std::strcmp(argv[first], "--text") == 0)
            text = argv[++first];
        else if (std::strcmp(argv[first], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[++first]));
        else
            break;
    }
    if (first + 1 != argc) {
        std::fprintf(stderr,
                     "usage: velquo-preview-keystrokes [--text TEXT] [--missing] [--rounds N] FONT-NAME\n");
        return 2;
    }
    if (missing) text += "\xF4\x8F\xBF\xBD";  // U+10FFFD in UTF-8
    const std::string name = argv[first];
    const PreviewPicture picture = SamplePreviewPicture(360, 270);

    auto start = std::chrono::steady_clock::now();
    const auto catalog = SystemFontCatalog();
    const double catalogMs = Milliseconds(start);

    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
        for (size_t typed = 1; typed <= name.size(); ++typed) {
            // A UTF-8 name is typed a character at a time.
            if (typed < name.size() && (static_cast<unsigned char>(name[typed]) & 0xC0) == 0x80) continue;
            MarkOptions options;
            options.Kind = MarkKind::Text;
            options.Text = TextStyle{text, name.substr(0, typed), 0xFFFFFF, true};
            std::string shown = "preview";
            start = std::chrono::steady_clock::now();
            try {
                Mark mark(options, "", catalog.get());
                const Raster preview = PreviewWithMark(picture, mark, 1, 0);
                if (preview.Width == 0) shown = "nothing";
            } catch (const TextMarkError& error) {
                shown = error.what();
            }
            times.push_back(Milliseconds(start));
            std::printf("%s\t%.1f ms\t%s\n", name.substr(0, typed).c_str(), times.back(), shown.c_str());
        }
    std::vector<double> rest(times.begin() + 1, times.end());
    std::sort(rest.begin(), rest.end());
    double sum = 0;
    for (const double t : times) sum += t;
    std::printf(
        "catalog %.1f ms, first keystroke %.1f ms, others median %.1f ms, largest %.1f ms, "
        "%zu keystrokes %.1f ms in all\n",
        catalogMs, times.front(), rest.empty() ? 0.0 : rest[rest.size() / 2],
        rest.empty() ? 0.0 : rest.back(), times.size(), sum);
    return 0;
}
