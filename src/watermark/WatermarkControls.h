#pragma once
// The watermark tab's settings as the run reads them. The window implements this from its
// controls; the command line and the tests hold fixed values.

#include <memory>
#include <string>
#include <utility>

#include "watermark/Mark.h"
#include "watermark/MarkOptions.h"

namespace velquo {

class WatermarkControls {
public:
    virtual ~WatermarkControls() = default;
    // sEdit1 and sEdit2 as they stand; the run reads them once, at its start.
    virtual std::string OutputFolderText() = 0;
    virtual std::string WatermarkPathText() = 0;
    // The item indexes of sComboBox1 (0 = "100" … 9 = "10") and sComboBox3 (0 = "右下", 1 = "右上",
    // 2 = "左下", 3 = "左上", 4 = "居中"); the run reads them afresh for every picture, so a change
    // made while it runs applies to the pictures that follow.
    virtual int OpacityIndex() = 0;
    virtual int PositionIndex() = 0;
    // What the mark is beyond those controls (a text, its size, tiles); read once, at the start.
    // The default is the plain watermark picture.
    virtual MarkOptions Options() { return {}; }
    // A mark made already from Options() and the watermark path, for a caller that checked it
    // before the run; none to have the run make it.
    virtual std::shared_ptr<Mark> PreparedMark() { return nullptr; }
};

class FixedWatermarkControls : public WatermarkControls {
public:
    FixedWatermarkControls(std::string outputFolderText, std::string watermarkPathText, int opacityIndex = 0,
                           int positionIndex = 0)
        : outputFolderText_(std::move(outputFolderText)),
          watermarkPathText_(std::move(watermarkPathText)),
          opacityIndex_(opacityIndex),
          positionIndex_(positionIndex) {}

    std::string OutputFolderText() override { return outputFolderText_; }
    std::string WatermarkPathText() override { return watermarkPathText_; }
    int OpacityIndex() override { return opacityIndex_; }
    int PositionIndex() override { return positionIndex_; }
    MarkOptions Options() override { return options_; }
    std::shared_ptr<Mark> PreparedMark() override { return prepared_; }

    void SetOptions(MarkOptions options, std::shared_ptr<Mark> prepared = nullptr) {
        options_ = std::move(options);
        prepared_ = std::move(prepared);
    }

private:
    std::string outputFolderText_;
    std::string watermarkPathText_;
    int opacityIndex_;
    int positionIndex_;
    MarkOptions options_;
    std::shared_ptr<Mark> prepared_;
};

}  // namespace velquo
