#include "lists/LinkRules.h"

#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

std::optional<std::string> LinkAddressFor(std::string_view line) {
    const auto holds = [line](std::string_view text) { return line.find(text) != std::string_view::npos; };
    if (holds(UnpackText(packed::SiteMarker)) || holds("Velquo最新版本"))
        return UnpackText(packed::LatestVersionUrl);
    if (holds("IP地址查询")) return UnpackText(packed::IpLookupUrl);
    if (holds("拼音/五笔查询")) return UnpackText(packed::PinyinLookupUrl);
    if (holds("Ondrel培训系统")) return UnpackText(packed::TrainingSiteUrl);
    return std::nullopt;
}

bool OpenLinkFromLine(const ImageList& list, Shell& shell) {
    if (list.CurrentLine() == ImageList::NoLine) return false;
    const std::optional<std::string> address = LinkAddressFor(list.Line(list.CurrentLine()));
    if (!address) return false;
    shell.OpenAddress(*address);
    return true;
}

}  // namespace velquo
