#include "cli/MarkArguments.h"

#include "text/Numbers.h"

namespace velquo {

namespace {

// "N%" or "N", a whole number from lowest to highest.
int PercentIn(const ParsedArguments& parsed, const std::string& name, int fallback, int lowest, int highest) {
    std::optional<std::string> text = parsed.Get(name);
    if (!text) return fallback;
    std::string number = *text;
    if (!number.empty() && number.back() == '%') number.pop_back();
    const std::optional<int32_t> value = ParseWholeNumber(number);
    if (!value || *value < lowest || *value > highest)
        throw UsageError(name + " needs a share from " + std::to_string(lowest) + "% to " +
                         std::to_string(highest) + "%, not \"" + *text + "\"");
    return *value;
}

// "#RRGGBB" or "RRGGBB".
uint32_t Colour(const std::string& name, const std::string& text) {
    std::string_view digits(text);
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    uint32_t colour = 0;
    bool valid = digits.size() == 6;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        valid = valid && digit >= 0;
        colour = colour << 4 | static_cast<uint32_t>(digit & 15);
    }
    if (!valid)
        throw UsageError(name + " needs a colour as #RRGGBB (#FFFFFF is white), not \"" + text + "\"");
    return colour;
}

}  // namespace

const std::set<std::string>& MarkOptionNames() {
    static const std::set<std::string> names = {"--text",      "--font",   "--colour", "--color",
                                                "--mark-size", "--margin", "--angle",  "--gap"};
    return names;
}

const std::set<std::string>& MarkFlagNames() {
    static const std::set<std::string> names = {"--no-outline", "--tile"};
    return names;
}

std::string UnescapedText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

MarkOptions ReadMarkOptions(const ParsedArguments& parsed) {
    MarkOptions options;
    const std::optional<std::string> text = parsed.Get("--text");
    if (text && parsed.Get("--mark")) throw UsageError("give either --mark FILE or --text TEXT, not both");
    const std::optional<std::string> colour =
        parsed.Get("--colour") ? parsed.Get("--colour") : parsed.Get("--color");
    if (text) {
        options.Kind = MarkKind::Text;
        options.Text.Text = UnescapedText(*text);
        options.Text.Font = parsed.Get("--font").value_or("");
        if (colour) options.Text.Colour = Colour(parsed.Get("--colour") ? "--colour" : "--color", *colour);
        options.Text.Outline = !parsed.Has("--no-outline");
    } else {
        for (const char* option : {"--font", "--colour", "--color"})
            if (parsed.Get(option)) throw UsageError(std::string(option) + " needs --text");
        if (parsed.Has("--no-outline")) throw UsageError("--no-outline needs --text");
    }
    if (parsed.Get("--mark-size")) options.SizePercent = PercentIn(parsed, "--mark-size", 0, 1, 100);
    options.Tile = parsed.Has("--tile");
    if (options.Tile) {
        if (parsed.Get("--margin"))
            throw UsageError("--margin has no place with --tile, whose copies cover the picture");
        options.AngleDegrees = parsed.IntegerIn("--angle", DefaultTileAngle, -360, 360);
        options.GapPercent = PercentIn(parsed, "--gap", DefaultTileGapPercent, 0, 200);
    } else {
        for (const char* option : {"--angle", "--gap"})
            if (parsed.Get(option)) throw UsageError(std::string(option) + " needs --tile");
        options.MarginPercent = PercentIn(parsed, "--margin", 0, 0, 45);
    }
    return options;
}

}  // namespace velquo
