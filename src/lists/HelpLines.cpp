#include "lists/HelpLines.h"

#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

std::vector<std::string> HelpLines(ListKind kind) {
    if (kind == ListKind::Compress)
        return {
            "",
            "⊕使用方法",
            "　先点击“浏览”(按Ctrl+A可全选)，最后点“压缩”。",
            "",
            "⊕实用工具",
            "　IP地址查询 　 (双击使用) ",
            "　拼音/五笔查询 (双击使用) ",
            "",
            "⊕官方网站",
        };
    return {
        "",
        "⊕使用方法",
        "　第一步，单击“水印”输入框，选择水印标志",
        "　第二步，点击“浏览”选择要打上水印的照片，最后点“打水印”",
        "",
        "⊕实用工具",
        "　拼音/五笔查询 (双击使用) ",
        "",
        "⊕官方网站",
    };
}

std::vector<std::string> LinkLines() {
    std::vector<std::string> lines;
    for (const std::string_view text : packed::LinkTexts)
        lines.push_back(IdeographicSpace + UnpackText(text));
    return lines;
}

void ShowStartupLines(ImageList& list) {
    for (std::string& line : HelpLines(list.Kind())) list.Append(std::move(line));
    for (std::string& line : LinkLines()) list.Append(std::move(line));
}

}  // namespace velquo
