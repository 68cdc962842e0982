#include "app/ShareText.h"

#include "report/ReportTemplate.h"

namespace velquo {

std::string ShareText() {
    return "给你介绍个软件：Velquo图片批量压缩器，可\n"
           "以很方便地将图片尺寸和体积变小。下载地\n"
           "址  " +
           WebsiteAddress() + "/TuPian\n";
}

}  // namespace velquo
