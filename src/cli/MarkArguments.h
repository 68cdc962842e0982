#pragma once
// The watermark command's options for what its mark is beyond a picture at its own size: a text,
// its font and colour, a size that follows each picture's, a margin, tiles.

#include "cli/Arguments.h"
#include "watermark/MarkOptions.h"

namespace velquo {

// The options of ReadMarkOptions that take a value, and its flags.
const std::set<std::string>& MarkOptionNames();
const std::set<std::string>& MarkFlagNames();

// Reads them: --text TEXT (its "\n" a line break, "\\" a backslash) or a picture (--mark, read by
// the caller), --font, --colour/--color #RRGGBB, --no-outline, --mark-size N%, --margin N%, --tile,
// --angle DEG, --gap N%. UsageError for a bad value, for --mark and --text together, for a text's
// options without --text, for --angle and --gap without --tile and --margin with it.
MarkOptions ReadMarkOptions(const ParsedArguments& parsed);

// text with its escapes read: "\n" a line break, "\\" a backslash; any other backslash stays.
std::string UnescapedText(std::string_view text);

}  // namespace velquo
