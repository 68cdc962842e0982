#pragma once
// The program's packed texts. Only the packed form is stored; callers unpack with UnpackText each
// time they use one. To change a wording, run `velquo-pack "new text"` and paste its output here.

#include <array>
#include <string_view>

namespace velquo::packed {

// "Velquo 图片批量压缩与水印"
inline constexpr std::string_view TitleText = R"(EVE\LGE_8>FK_^N9QnJ9^NV7SnF>RnNlZNBhS^J`]>F=\0)";

// "★ 访问 velquo.example 获取最新版本", "★ Ondrel培训系统：图片处理技巧在线学习"
inline constexpr std::array<std::string_view, 2> LinkTexts = {
    R"(hYR58>R^_nVG[R1fIFaaMFl^IGQQKG1\IB3XS[OUSiKVW83VU[3WRHSVW:`)",
    R"(hYR584m^I79UK>FO^NR^[NNc^nNkWnnlV^FK_^N9QnFTQ>N@Q^J:P>FgYnFLZ>Nj_nF]Y^BiX0)",
};

// "velquo.example": marks link and result lines, and keys the latest-version link.
inline constexpr std::string_view SiteMarker = R"(MVE\LGE_;VEhHFe`K6D)";

// "https://velquo.example/download"
inline constexpr std::string_view LatestVersionUrl = R"(J7AdL7<j;bmfIFaaMFl^IGQQKG1\IBmTKgM^K6mQI0)";
// "https://velquo.example/ip"
inline constexpr std::string_view IpLookupUrl = R"(J7AdL7<j;bmfIFaaMFl^IGQQKG1\IBmYL0)";
// "https://velquo.example/pinyin"
inline constexpr std::string_view PinyinLookupUrl = R"(J7AdL7<j;bmfIFaaMFl^IGQQKG1\IBm`JFiiJFh)";
// "https://velquo.example/training"
inline constexpr std::string_view TrainingSiteUrl = R"(J7AdL7<j;bmfIFaaMFl^IGQQKG1\IBmdLV5YKVU^I`)";

// "★ 更多图片处理技巧请访问 velquo.example"
inline constexpr std::string_view SiteEntryText =
    R"(hYR58>JK]>FTV^FK_^N9QnFTQ>N@Q^J:P>FgYnR_]nR^_nVG[R1fIFaaMFl^IGQQKG1\I@)";

// "_Velquo压缩"
inline constexpr std::string_view CompressSuffix = R"(GeIUK75eKnF>RnNlZ@)";

}  // namespace velquo::packed
