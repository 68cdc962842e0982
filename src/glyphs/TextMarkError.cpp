#include "glyphs/TextMarkError.h"

#include <cstdio>

#include "text/Utf8.h"

namespace velquo {

TextMarkError FontNotFound(const std::string& family) {
    return {"no installed font is named \"" + family + "\"", "没有找到名为“" + family + "”的字体"};
}

TextMarkError FontFileUnreadable(const std::string& path) {
    return {"\"" + path + "\" is no font file that can be read (OpenType or TrueType)",
            "无法读取字体文件“" + path + "”（须为 OpenType 或 TrueType 字体）"};
}

TextMarkError NoDefaultFont() {
    return {"no installed font holds Chinese characters; name one with --font",
            "系统中没有含中文字符的字体，请选择一种字体"};
}

TextMarkError MissingCharacter(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string shown;
    AppendUtf8(shown, c);
    return {"no installed font has the character \"" + shown + "\" (" + code + ")",
            "已安装的字体中都没有字符“" + shown + "”（" + code + "），无法绘制"};
}

TextMarkError NothingToDraw() {
    return {"the text has nothing to draw", "水印文字为空"};
}

TextMarkError TextNotUtf8() {
    return {"the text is not valid UTF-8", "水印文字不是有效的 UTF-8 文字"};
}

}  // namespace velquo
