// The --results lines' strings: any bytes in, and Python's json module gives the same bytes back.

#include <gtest/gtest.h>

#include "cli/ResultsFile.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

TEST(ResultsFile, JsonStringsCarryAnyBytes) {
    VELQUO_REQUIRE_PROGRAM("python3");
    const std::vector<std::string> cases = {
        "plain/path.jpg",
        "quote \" backslash \\ slash /",
        "tab\tnew\nline\rcarriage\x01\x1f\x7f",
        "年/图片_Velquo压缩.jpg",
        "\xf0\x9f\x93\xb7 camera",
        "latin-1 caf\xe9",
        "lone continuation \x80 and lead \xc3",
        "overlong \xc0\xaf and \xe0\x80\xaf",
        "encoded surrogate \xed\xa0\x80",
        "past U+10FFFF \xf4\x90\x80\x80",
        "cut short \xe5\xb9",
        std::string("nul \0 inside", 12),
    };
    std::string lines;
    for (const std::string& bytes : cases) lines += JsonString(bytes) + "\n";
    const char* back = R"(import json, sys
for line in sys.stdin.buffer:
    sys.stdout.buffer.write(json.loads(line).encode("utf-8", "surrogateescape").hex().encode() + b"\n")
)";
    const auto decoded =
        test::RunProgram({"python3", "-c", back}, std::vector<uint8_t>(lines.begin(), lines.end()));
    ASSERT_EQ(decoded.ExitCode, 0) << decoded.Errors << lines;
    std::string expected;
    for (const std::string& bytes : cases) {
        static const char* digits = "0123456789abcdef";
        for (const unsigned char c : bytes) {
            expected += digits[c >> 4];
            expected += digits[c & 15];
        }
        expected += "\n";
    }
    EXPECT_EQ(decoded.Output, expected);
}

TEST(ResultsFile, AFailureLineNamesItsReasonAndNoSize) {
    PictureResult failed{"in/a.jpg", "", PictureResult::Status::Failed, "Gdiplus Error: OutOfMemory", 12.34};
    EXPECT_EQ(
        ResultLine(failed),
        R"({"source":"in/a.jpg","output":null,"status":"failed","reason":"Gdiplus Error: OutOfMemory","ms":12.3})");
}

}  // namespace
}  // namespace velquo
