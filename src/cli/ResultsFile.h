#pragma once
// --results: one JSON object a line for every picture, appended as the picture ends, so that a
// scheduler or a script can read what a run did, even one that was stopped.
//
// {"source":"in/a.jpg","output":"out/a_…压缩.jpg","status":"written","width":1280,"height":800,
//  "bytes":183220,"ms":41.7}
// A picture whose source was written in its stead (--never-larger) says so after its status:
// ..."status":"written","note":"kept the original: smaller",...
// Under --max-size a written picture's line adds the quality chosen and whether the picture was
// made smaller than the scale options say: ..."bytes":101877,"quality":71,"shrunk":false,"ms":52.0}
// status is "written", "failed" (with "reason") or "skipped" (its output was there already; the
// size and bytes are that file's). A picture written from a damaged source (cut short or corrupt,
// decoded as far as it went) has "damaged":true after its status. Paths are bytes: valid UTF-8 stays as it
// is, any other byte b is written as the escape \udcXX (0xDC00 + b), which Python reads back with
// json.loads(line)["source"].encode("utf-8", "surrogateescape").

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace velquo {

struct PictureResult {
    std::string Source;
    std::string Output;  // empty when no output path was reached
    enum class Status { Written, Failed, Skipped } State = Status::Written;
    std::string Reason;        // for Failed
    double Milliseconds = -1;  // left out when below 0
    // For a picture written under a size budget: the quality chosen, and whether it was made
    // smaller than the scale options say ("quality" and "shrunk"; its size is "width" and "height").
    struct BudgetMet {
        int Quality = 0;
        bool MadeSmaller = false;
    };
    std::optional<BudgetMet> Budget{};
    bool Damaged = false;       // for Written: the source was cut short or corrupt
    bool NeverLargerKept = false;  // for Written: the source's own bytes, being smaller
};

// The note of a written picture that is its source's own bytes.
inline constexpr const char* NeverLargerResultsNote = "kept the original: smaller";

class ResultsFile {
public:
    // Opens file for appending; without a file, Record does nothing. Throws UsageError when the file
    // cannot be opened.
    explicit ResultsFile(const std::optional<std::string>& file);
    void Record(const PictureResult& result);

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_;
};

// The line Record writes, without its line break.
std::string ResultLine(const PictureResult& result);

// A JSON string literal for bytes, as above.
std::string JsonString(const std::string& bytes);

// The pixel size in a JPEG file's frame header, or nothing.
struct PixelSize {
    int Width = 0;
    int Height = 0;
};
std::optional<PixelSize> JpegPixelSize(const std::string& path);
// The pixel size of a JPEG or WebP output file, or nothing.
std::optional<PixelSize> OutputPixelSize(const std::string& path);

}  // namespace velquo
