#include "cli/MoreCompressOptions.h"

#include <optional>

#include "compress/Sizing.h"
#include "text/Numbers.h"

namespace velquo {

namespace {

struct Box {
    int32_t Width = 0, Height = 0;
};

// "WxH" (x in either case), each side 1 to MaxBoxSide.
Box ReadBox(const std::string& option, const std::string& text) {
    const size_t x = text.find_first_of("xX");
    const auto side = [&](const std::string& digits) -> std::optional<int32_t> {
        const std::optional<int32_t> value = ParseWholeNumber(digits);
        if (!value || *value < 1 || *value > MaxBoxSide ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return value;
    };
    const std::optional<int32_t> width = x == std::string::npos ? std::nullopt : side(text.substr(0, x));
    const std::optional<int32_t> height = x == std::string::npos ? std::nullopt : side(text.substr(x + 1));
    if (!width || !height)
        throw UsageError(option + " needs a box such as 1920x1080, each side 1 to " +
                         std::to_string(MaxBoxSide) + " pixels, not \"" + text + "\"");
    return {*width, *height};
}

StripMetadata ReadStrip(const ParsedArguments& parsed) {
    const std::optional<std::string> strip = parsed.Get("--strip");
    if (!strip) return StripMetadata::None;
    if (*strip == "gps") return StripMetadata::Gps;
    if (*strip == "all") return StripMetadata::All;
    throw UsageError("--strip takes gps or all, not \"" + *strip + "\"");
}

OutputFormat ReadFormat(const ParsedArguments& parsed) {
    const std::optional<std::string> to = parsed.Get("--to");
    if (!to || *to == "jpg" || *to == "jpeg") return OutputFormat::Jpeg;
    if (*to == "webp") return OutputFormat::Webp;
    if (*to == "png") return OutputFormat::Png;
    throw UsageError("--to takes jpg, webp or png, not \"" + *to + "\"");
}

}  // namespace

const char* const SizeOptionNames[6] = {"--percent", "--pixels", "--width", "--height", "--fit", "--fill"};

const std::set<std::string>& MoreCompressValueOptions() {
    static const std::set<std::string> names = {"--width", "--height", "--fit", "--fill", "--strip", "--to"};
    return names;
}

const std::set<std::string>& MoreCompressFlags() {
    static const std::set<std::string> names = {"--no-enlarge", "--never-larger", "--progressive",
                                                "--optimize", "--keep-dates"};
    return names;
}

void CheckOneSizeOption(const ParsedArguments& parsed) {
    const char* first = nullptr;
    for (const char* name : SizeOptionNames) {
        if (!parsed.Get(name)) continue;
        if (first) throw UsageError(std::string("give one size option, not both ") + first + " and " + name);
        first = name;
    }
}

MoreCompressChoices ReadMoreCompressOptions(const ParsedArguments& parsed) {
    CheckOneSizeOption(parsed);
    MoreCompressChoices more;
    if (parsed.Get("--width")) {
        more.SizeMode = Sizing::Width;
        more.BoxWidth = parsed.IntegerIn("--width", 0, 1, MaxBoxSide);
    } else if (parsed.Get("--height")) {
        more.SizeMode = Sizing::Height;
        more.BoxHeight = parsed.IntegerIn("--height", 0, 1, MaxBoxSide);
    } else {
        for (const auto& [option, mode] :
             {std::pair{"--fit", Sizing::Fit}, std::pair{"--fill", Sizing::Fill}}) {
            if (const std::optional<std::string> box = parsed.Get(option)) {
                const Box read = ReadBox(option, *box);
                more.SizeMode = mode;
                more.BoxWidth = read.Width;
                more.BoxHeight = read.Height;
            }
        }
    }
    OutputSettings& output = more.Output;
    output.NoEnlarge = parsed.Has("--no-enlarge");
    output.NeverLarger = parsed.Has("--never-larger");
    output.Progressive = parsed.Has("--progressive");
    output.OptimizeCoding = parsed.Has("--optimize");
    output.Strip = ReadStrip(parsed);
    output.KeepDates = parsed.Has("--keep-dates");
    output.Format = ReadFormat(parsed);
    if (output.Format != OutputFormat::Jpeg && (output.Progressive || output.OptimizeCoding))
        throw UsageError(std::string(output.Progressive ? "--progressive" : "--optimize") +
                         " codes JPEG output; " +
                         (output.Format == OutputFormat::Webp ? "WebP (--to webp)" : "PNG (--to png)") +
                         " has no such choice");
    return more;
}

}  // namespace velquo
