#include "report/ReportTemplate.h"

#include "report/HtmlText.h"
#include "text/Numbers.h"
#include "text/SiteDomain.h"

namespace velquo {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Lines as a string list reads a text: broken at CR LF, a lone CR or a lone LF; a break at the
// very end starts no further line.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> ReplaceAll(const std::vector<std::string>& lines, std::string_view placeholder,
                                    std::string_view value) {
    const std::string text = Join(lines);
    std::string out;
    size_t start = 0;
    for (size_t found; (found = text.find(placeholder, start)) != std::string::npos;
         start = found + placeholder.size()) {
        out.append(text, start, found - start);
        out += value;
    }
    out.append(text, start, std::string::npos);
    return Split(out);
}

}  // namespace

std::string WebsiteAddress() {
    return "https://" + std::string(SiteDomain);
}

std::string WebsiteName() {
    return std::string(SiteDomain);
}

std::vector<std::string> MemoHtml() {
    const std::string site = WebsiteAddress();
    return {
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" >",
        "<head>",
        std::string(CharsetDeclaration),
        "<title>Velquo - 日志文件</title>",
        "",
        "<style type=\"text/css\">",
        "body {",
        "\tfont-family: \"宋体\";",
        "\tfont-size: 12px;",
        "\tline-height: 140%;",
        "\tcolor: #666666;",
        "}",
        "a:link {",
        "\tcolor: #FF6600;",
        "\ttext-decoration: none;",
        "}",
        "a:visited {",
        "\tcolor: #FF6600;",
        "\ttext-decoration: none;",
        "}",
        "a:hover {",
        "\tcolor: #66CC00;",
        "\ttext-decoration: none;",
        "}",
        "#info{",
        "\tpadding:10px;",
        "\twidth:480px;",
        "\tborder:1px solid #CCCCCC;",
        "\tbackground-color:#F2F2F2;",
        "\tmargin:auto;",
        "\tmargin-top:30px;",
        "}",
        "#help{",
        "\twidth:500px;",
        "\tborder:1px solid #CCCCCC;",
        "\tmargin:auto;",
        "}",
        "#ifr{",
        "\twidth:100%;",
        "\theight:200px;",
        "}",
        "#copy{",
        "\tfont-family: Arial, Helvetica, sans-serif;",
        "}",
        "#www{",
        "\tcolor: #666666;",
        "}",
        "</style>",
        "   ",
        "</head>",
        "<body>",
        "<div id=\"info\">",
        "<b>Velquo恭喜您，共$num$张图片处理成功！</b>",
        "<br/>",
        "<br/>",
        "已保存到 $path$ 【<a href=\".\">点此查看</a>】<br/>",
        "<span id=\"copy\">&copy;</span>  <a href=\"" + site +
            "\" target=\"_blank\"><span id=\"www\" title=\"访问Velquo官方网站\">" + WebsiteName() +
            "</span></a> $time$</div>",
        "<br/>",
        "<div id=\"help\">",
        "<iframe id=\"ifr\" src=\"" + site +
            "/inc/help.html?V=2.7&T=2009.12.16\" scrolling=\"no\" frameborder=\"0\"></iframe>",
        "</div>",
        "</body>",
        "</html>",
    };
}

std::vector<std::string> FillReportTemplate(std::string_view pathText, int32_t count,
                                            std::string_view timeText) {
    std::vector<std::string> lines = ReplaceAll(MemoHtml(), "$path$", EscapeHtml(pathText));
    lines = ReplaceAll(lines, "$num$", FormatNumber(count));
    return ReplaceAll(lines, "$time$", timeText);
}

}  // namespace velquo
