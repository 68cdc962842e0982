#include "text/WindowTitle.h"

#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

std::string WindowTitle(const std::optional<std::string>& editionName) {
    std::string title = UnpackText(packed::TitleText);
    if (editionName) title += "  [" + *editionName + "专用版]";
    return title;
}

}  // namespace velquo
