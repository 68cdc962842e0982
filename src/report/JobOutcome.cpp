#include "report/JobOutcome.h"

namespace velquo {

std::string_view ChineseReason(Status status) {
    switch (status) {
        case Status::FileNotFound: return "找不到文件";
        case Status::AccessDenied: return "没有读取文件的权限";
        case Status::UnknownImageFormat: return "无法识别的图片格式";
        case Status::GenericError: return "图片数据已损坏，无法解码";
        case Status::OutOfMemory: return "图片太大，内存不足";
        case Status::Win32Error: return "无法写入输出文件";
        case Status::InvalidParameter: return "图片尺寸无法处理";
        case Status::ValueOverflow: return "目标尺寸超出范围";
        case Status::Aborted: return "未能开始处理";
        default: return "处理失败";
    }
}

}  // namespace velquo
