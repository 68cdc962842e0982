// The completion report: the file's lines and bytes, the steps around it, and the result lines.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/FileIo.h"
#include "files/Paths.h"
#include "lists/ImageList.h"
#include "lists/ListLock.h"
#include "report/CompletionReport.h"
#include "report/FakeServices.h"
#include "report/GbkText.h"
#include "report/HtmlText.h"
#include "report/ReportPaths.h"
#include "report/ReportTemplate.h"
#include "report/ResultLineDoubleClick.h"
#include "support/CliSupport.h"
#include "support/TestSupport.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// Tests the completion report a finished job writes. FillReportTemplate fills a 64-line template,
// OutcomeLines adds lines naming failed and damaged pictures, and GbkForHtml turns the UTF-8 text
// into GBK bytes, writing what GBK cannot hold as numeric character references.
// WriteCompletionReport writes the file, has the shell open it, runs pump steps, disables the
// items and replaces the list with result lines. The Services struct gathers a recording shell, a
// recording pump and a fixed clock, so each test can inspect those calls. DecodedLines reads the
// file back through the system's GBK decoder, and OpenReportFromResultLine reopens a report from a
// result line.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The report file read back through the system's GBK converter, the outside oracle, split at
// CR LF. Fails the test when a line ends in anything but CR LF.
std::vector<std::string> DecodedLines(const fs::path& file) {
    std::vector<std::string> lines;
    const std::string text = test::DecodedGbk(file);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << text.substr(start);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A CR or LF inside a line would mean a line break not written as the pair.
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos)
            << "a bare line break in " << lines.back();
        // The two bytes of the CR LF are skipped, so the next line starts after them.
        start = end + 2;
    }
    return lines;
}

struct Services {
    test::RecordingShell shell;
    test::RecordingPump pump;
    test::FixedClock clock{"2010-08-08 11:11:11"};
    ReportServices Get() { return {shell, pump, clock}; }
};

TEST(CompletionReport, WritesTheTemplateFilledInGbkWithCrLf) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::TempDir dir;
    const std::string folder = Utf8FromPath(dir / PathFromUtf8("输出"));
    fs::create_directory(dir / PathFromUtf8("输出"));
    const std::string file = ReportFileIn(folder);
    // The report name is fixed and is joined to the folder with the platform separator.
    EXPECT_EQ(file, folder + PathSeparator + "图片说明.html");

    ImageList list(ListKind::Compress);
    Services services;
    WriteCompletionReport(list, folder, 7, file, services.Get());

    const std::vector<uint8_t> bytes = test::ReadBytes(PathFromUtf8(file));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_NE(Text(bytes).substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark
    EXPECT_EQ(Text(bytes).substr(0, 9), "<!DOCTYPE");
    // "日志文件" in code page 936.
    EXPECT_NE(Text(bytes).find("<title>Velquo - \xC8\xD5\xD6\xBE\xCE\xC4\xBC\xFE</title>\r\n"),
              std::string::npos);

    const std::vector<std::string> lines = DecodedLines(PathFromUtf8(file));
    // The template has 64 lines. The expected entries below number them from 1.
    ASSERT_EQ(lines.size(), 64u);
    const std::string site = "https://" + std::string("velquo.example");
    const std::pair<int, std::string> expected[] = {
        {1,
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"},
        {2, "<html xmlns=\"http://www.w3.org/1999/xhtml\" >"},
        {4, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\" />"},
        {6, ""},
        {9, "\tfont-family: \"宋体\";"},
        {30, "\tbackground-color:#F2F2F2;"},
        {44, "\tfont-family: Arial, Helvetica, sans-serif;"},
        {49, "</style>"},
        {50, "   "},
        {54, "<b>Velquo恭喜您，共7张图片处理成功！</b>"},
        {57, "已保存到 " + folder + " 【<a href=\".\">点此查看</a>】<br/>"},
        {58,
         "<span id=\"copy\">&copy;</span>  <a href=\"" + site +
             "\" target=\"_blank\"><span id=\"www\" title=\"访问Velquo官方网站\">velquo.example</span></a> "
             "2010-08-08 11:11:11</div>"},
        {61, "<iframe id=\"ifr\" src=\"" + site +
                 "/inc/help.html?V=2.7&T=2009.12.16\" scrolling=\"no\" frameborder=\"0\"></iframe>"},
        {64, "</html>"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(lines[static_cast<size_t>(number - 1)], text) << number;
}

TEST(CompletionReport, ReplacesPlaceholdersInOrderAndEscapesTheFolder) {
    const struct {
        std::string folder, time, line53, line56, line57tail;
    } cases[] = {
        // "$num$" in the folder is filled after "$path$", "$time$" too; a "$path$" in the time is not.
        {"/out/$num$", "t $path$", "共3张", "/out/3", "</a> t $path$</div>"},
        {"/out/$time$x", "12:00", "共3张", "/out/12:00x", "</a> 12:00</div>"},
        {"/a&b/<script>\"q\"", "now", "共3张", "/a&amp;b/&lt;script&gt;&quot;q&quot;", "</a> now</div>"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = FillReportTemplate(c.folder, 3, c.time);
        ASSERT_EQ(lines.size(), 64u);
        // Indices are 0-based here: index 53 is the summary line, 56 the folder line and 57 the
        // footer.
        EXPECT_NE(lines[53].find(c.line53), std::string::npos) << c.folder;
        EXPECT_EQ(lines[56], "已保存到 " + c.line56 + " 【<a href=\".\">点此查看</a>】<br/>");
        // Only the tail of the footer line is compared, from the closing link tag through the
        // time.
        EXPECT_EQ(lines[57].substr(lines[57].size() - c.line57tail.size()), c.line57tail) << c.folder;
    }
}

TEST(CompletionReport, StepsAroundTheFile) {
    test::TempDir dir;
    const std::string file = ReportFileIn(Utf8FromPath(dir.Path()));
    // A larger file already at the report path checks that the new report replaces it rather than
    // writing over its start.
    test::WriteBytes(PathFromUtf8(file), std::vector<uint8_t>(100000, 'x'));  // an older, longer report

    ImageList list(ListKind::Watermark);
    list.SetPopupItemsEnabled(true);
    ListLock lock(list);  // the job's own step runs on its locked list
    Services services;
    WriteCompletionReport(list, "/somewhere", 2, file, services.Get());

    // A smaller size shows the old contents were not kept past the new ones.
    EXPECT_LT(fs::file_size(PathFromUtf8(file)), 100000u);
    EXPECT_FALSE(list.PopupItemsEnabled());
    EXPECT_EQ(services.shell.Files, (std::vector<std::string>{file}));
    // The exact sequence of handle and wait steps is pinned, so any reordering of the pump calls
    // fails here.
    EXPECT_EQ(services.pump.Steps,
              (std::vector<std::string>{"handle", "wait 20", "handle", "handle", "wait 20", "handle"}));
    // Seven result lines replace whatever the list held. The report path line is led by a
    // full-width space and ends with the double-click hint.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"", "⊕处理完毕，详情请查看日志文件！",
                                                      "　" + file + " (双击这里查看)", "", "", "⊕官方网站",
                                                      UnpackText(packed::SiteEntryText)}));
    // Only the report should be left in the folder, with no temporary file.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), fs::path(PathFromUtf8("图片说明.html")));  // no temporary left
}

TEST(CompletionReport, AFileThatCannotBeWrittenStopsBeforeTheList) {
    test::TempDir dir;
    ImageList list(ListKind::Compress);
    list.SetPopupItemsEnabled(true);
    Services services;
    const std::string file = Utf8FromPath(dir / "missing" / PathFromUtf8("图片说明.html"));
    // A missing folder makes the write throw FileError before the list, the items or the shell are
    // touched.
    EXPECT_THROW(WriteCompletionReport(list, "/x", 1, file, services.Get()), FileError);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.PopupItemsEnabled());
    EXPECT_TRUE(services.shell.Files.empty());
}

TEST(CompletionReport, NamesFailedAndDamagedPicturesAfterTheSummary) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::TempDir dir;
    const std::string file = ReportFileIn(Utf8FromPath(dir.Path()));
    JobOutcome outcome;
    outcome.Failed = {{"/in/a&b<c>.jpg", Status::UnknownImageFormat, 0, {}},
                      {"/in/gone\n.jpg", Status::FileNotFound, 2, {}}};
    outcome.Damaged = {"/in/cut.jpg"};
    ImageList list(ListKind::Compress);
    Services services;
    WriteCompletionReport(list, "/out", 5, file, services.Get(), outcome);

    const std::vector<std::string> lines = DecodedLines(PathFromUtf8(file));
    // The failure block adds six lines: a break, the heading, one line per failure, a break and
    // the damaged picture.
    ASSERT_EQ(lines.size(), 64u + 6u);
    const std::vector<std::string> around(lines.begin() + 53, lines.begin() + 61);
    EXPECT_EQ(around, (std::vector<std::string>{
                          "<b>Velquo恭喜您，共5张图片处理成功！</b>",
                          "<br/>",
                          "<b>共2张图片未能处理：</b><br/>",
                          "/in/a&amp;b&lt;c&gt;.jpg　无法识别的图片格式 (UnknownImageFormat)<br/>",
                          "/in/gone&#10;.jpg　找不到文件 (FileNotFound)<br/>",
                          "<br/>",
                          "/in/cut.jpg　图片已损坏，已尽量处理<br/>",
                          "<br/>",
                      }));
    EXPECT_EQ(lines.back(), "</html>");

    // The result lines gain the count of failures after their heading; it reopens the report.
    const std::vector<std::string> expected = {"",
                                               "⊕处理完毕，详情请查看日志文件！",
                                               "⊕2张图片未能处理，详情请查看日志文件！",
                                               "　" + file + " (双击这里查看)",
                                               "",
                                               "",
                                               "⊕官方网站",
                                               UnpackText(packed::SiteEntryText)};
    EXPECT_EQ(list.Lines(), expected);
    // Index 2 is the added failures line, and double-clicking it opens the same report a second
    // time.
    list.SetCurrentLine(2);
    ReportPaths reports{file, ""};
    EXPECT_TRUE(OpenReportFromResultLine(list, reports, services.shell));
    EXPECT_EQ(services.shell.Files, (std::vector<std::string>{file, file}));
}

TEST(CompletionReport, OnlyDamagedPicturesAddNoResultLine) {
    JobOutcome outcome;
    outcome.Damaged = {"/in/cut.jpg"};
    // With zero failures ResultLines has no failures line, leaving 7 lines.
    EXPECT_EQ(ResultLines("/r.html", 0).size(), 7u);
    const std::vector<std::string> lines = OutcomeLines(outcome);
    EXPECT_EQ(lines, (std::vector<std::string>{"<br/>", "/in/cut.jpg　图片已损坏，已尽量处理<br/>"}));
    EXPECT_TRUE(OutcomeLines(JobOutcome{}).empty());
    // With nothing to name, the report is the filled template.
    std::string plain;
    for (const std::string& line : FillReportTemplate("/out", 3, "now")) plain += line + "\r\n";
    // With an empty outcome, ReportBytes equals the template lines joined with CR LF and
    // converted.
    EXPECT_EQ(ReportBytes("/out", 3, "now", JobOutcome{}), GbkForHtml(plain));
}

TEST(GbkForHtml, KeepsWhatGbkCannotHoldAsCharacterReferences) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain <b>&amp;</b>\r\n", "plain <b>&amp;</b>\r\n"},
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"　⊕", "\xA1\xA1\xA8\x92"},
        {"a🎨b", "a&#127912;b"},            // outside the basic plane
        {"한", "&#54620;"},                // Hangul: not in GBK
        {"x\xFFy", "x&#65533;y"},          // not UTF-8 at all
        {"\xE4\xB8", "&#65533;&#65533;"},  // a cut-off sequence at the end
        {"\xC0\xAF", "&#65533;&#65533;"},  // an overlong form
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GbkForHtml(c.in), c.out) << c.in;

    // Long texts go through in pieces without losing or doubling anything.
    std::string longText, expected;
    // Six thousand characters, so piece boundaries fall inside the text. The expected GBK is built
    // in the same loop.
    for (int i = 0; i < 3000; ++i) longText += "文🎨", expected += "\xCE\xC4&#127912;";
    EXPECT_EQ(GbkForHtml(longText), expected);
}

// The report is written in GBK by glibc's converter on Linux and by Windows' code page 936 on
// Windows; the two agree on every character but the private-use ones Windows maps to its
// user-defined areas, which are written as references everywhere. The whole basic plane's bytes are
// pinned by their FNV-1a hash, as glibc's GBK gives them, so either system's build checks itself.
TEST(GbkForHtml, EveryCharacterOfTheBasicPlaneTheSameOnEverySystem) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"\u20AC", "\x80"},      // the euro sign, in both
        {"\uE000", "&#57344;"},  // user-defined areas of code page 936: not GBK here
        {"\uE864\uF8F5", "&#59492;&#63733;"},
        {"\uE865", "&#59493;"},  // private use, in neither
        {"\uFE10", "&#65040;"},  // a vertical form GBK lacks
    };
    for (const auto& c : cases) EXPECT_EQ(GbkForHtml(c.in), c.out) << c.out;

    std::string plane;
    // UTF-8 is built by hand for every code point from 0x80 to 0xFFFF, skipping the surrogates.
    // Points below 0x800 take two bytes and the rest take three, for example 0x4E2D → E4 B8 AD.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x800) {
            plane += static_cast<char>(0xC0 | c >> 6);
        } else {
            plane += static_cast<char>(0xE0 | c >> 12);
            plane += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        }
        // The low six bits close every form, whether two or three bytes.
        plane += static_cast<char>(0x80 | (c & 0x3F));
    }
    const std::string gbk = GbkForHtml(plane);
    // This is 64-bit FNV-1a: the standard offset basis, then XOR each byte and multiply by the FNV
    // prime.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : gbk) hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001b3ull;
    // Both the length and the hash are pinned, so a change in any character's bytes or in how many
    // bytes are written fails.
    EXPECT_EQ(gbk.size(), 365921u);
    EXPECT_EQ(hash, 0xb3d36b3f0fa7941cull);
}

TEST(EscapeHtml, TheFourMarkupCharacters) {
    // Only &, <, > and the double quote change. The apostrophe, the backslash and the Chinese text
    // pass through.
    EXPECT_EQ(EscapeHtml("C:\\a&b <i>\"x\"</i> '压缩'"),
              "C:\\a&amp;b &lt;i&gt;&quot;x&quot;&lt;/i&gt; '压缩'");
}

TEST(ResultLineDoubleClick, OpensTheReportOfTheListsOwnJob) {
    ReportPaths reports{"/c/图片说明.html", "/w/图片说明.html"};
    const struct {
        ListKind kind;
        int line;  // in the result lines; NoLine for none
        bool opens;
    } cases[] = {
        {ListKind::Compress, 1, true},
        {ListKind::Compress, 2, true},
        {ListKind::Watermark, 1, true},
        {ListKind::Watermark, 2, true},
        {ListKind::Compress, 0, false},
        {ListKind::Compress, 3, false},
        {ListKind::Watermark, 5, false},
        {ListKind::Watermark, 6, false},
        {ListKind::Compress, ImageList::NoLine, false},
    };
    for (const auto& c : cases) {
        ImageList list(c.kind);
        for (std::string& line : ResultLines("/elsewhere/图片说明.html")) list.Append(std::move(line));
        list.SetCurrentLine(c.line);
        test::RecordingShell shell;
        EXPECT_EQ(OpenReportFromResultLine(list, reports, shell), c.opens) << c.line;
        const std::vector<std::string> opened =
            c.opens ? std::vector<std::string>{reports.For(c.kind)} : std::vector<std::string>{};
        EXPECT_EQ(shell.Files, opened) << c.line;
    }
}

}  // namespace
}  // namespace velquo
