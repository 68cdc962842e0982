#pragma once
// The watermark tab's settings as the run reads them. The window implements this from its
// controls; the command line and the tests hold fixed values.

#include <string>
#include <utility>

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

private:
    std::string outputFolderText_;
    std::string watermarkPathText_;
    int opacityIndex_;
    int positionIndex_;
};

}  // namespace velquo
