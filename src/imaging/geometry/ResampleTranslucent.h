#pragma once
// Resizing a picture with alpha, such as a watermark or a transparent logo, to any size.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "imaging/Raster.h"
#include "imaging/geometry/Translucent.h"

namespace velquo {

// How a direction that grows is filled in (a shrinking one is always area-averaged).
enum class Growing : uint8_t {
    Cubic,     // Mitchell–Netravali, B = C = 1/3: smooth, neither ringing visibly nor blurring much
    Coverage,  // each target pixel the coverage-weighted mean under it, as AreaAverager grows opaque
               // pictures, so that a picture with alpha grows as the same picture without it does
};

// Resampling with alpha fed one source row at a time, each direction on its own: where it shrinks,
// every target pixel is the coverage-weighted mean of the source pixels under it (area averaging,
// as AreaAverager does for opaque pictures); where it grows, as growing says. Channels are weighed
// premultiplied by their alpha, so a transparent pixel's colour never tints its neighbours' edges;
// the rows that come out hold straight alpha. Only the source rows still being weighed are held,
// averaged across to the target's width.
class TranslucentResampler {
public:
    // Receives each finished target row, from the top, targetWidth words.
    using RowSink = std::function<void(const uint32_t* row)>;

    TranslucentResampler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, RowSink sink,
                         Growing growing = Growing::Cubic);

    // The next source row, from the top, sourceWidth words of straight alpha. Finished target rows
    // go to the sink before this returns; after the last source row every target row has gone.
    void PushRow(const uint32_t* row);

    // The source pixels one target pixel is made of, with weights adding up to one.
    struct Contribution {
        int First = 0;
        std::vector<float> Weights;
        int Last() const { return First + static_cast<int>(Weights.size()) - 1; }
    };

private:
    int sourceWidth_, sourceHeight_, targetWidth_, targetHeight_;
    RowSink sink_;
    std::vector<Contribution> across_, down_;
    std::vector<PremultipliedPixel> premultiplied_;     // the current source row
    std::deque<std::vector<PremultipliedPixel>> held_;  // source rows averaged across, from heldFirst_ on
    std::vector<std::vector<PremultipliedPixel>> spare_;
    std::vector<uint32_t> out_;
    int heldFirst_ = 0;
    int sourceRow_ = 0;
    int nextRow_ = 0;  // the first target row not yet finished
};

// raster (straight alpha) at width × height through a TranslucentResampler.
Raster ResampleTranslucent(const Raster& raster, int width, int height, Growing growing = Growing::Cubic);

}  // namespace velquo
