#include "compress/FailureOf.h"

#include <new>

#include "compress/CompressImage.h"
#include "compress/CompressToBudget.h"
#include "compress/FitSize.h"
#include "files/FileIo.h"

namespace velquo {

PictureFailure FailureOf(std::string sourcePath, std::exception_ptr error) {
    PictureFailure failure;
    failure.SourcePath = std::move(sourcePath);
    try {
        std::rethrow_exception(error);
    } catch (const ImagingError& e) {
        failure.Reason = e.status();
        failure.SystemError = e.SystemError();
        failure.Detail = e.SystemText();
    } catch (const FileError& e) {
        failure.Reason = Status::Win32Error;
        failure.Detail = e.what();
    } catch (const FloatingPointError& e) {
        failure.Reason = Status::ValueOverflow;
        failure.Detail = e.what();
    } catch (const EmptyTargetError& e) {
        failure.Reason = Status::InvalidParameter;
        failure.Detail = e.what();
    } catch (const BudgetUnreachableError& e) {
        failure.Reason = Status::InvalidParameter;
        failure.Detail = e.what();
        failure.ReportReason = "大小上限" + std::to_string(e.Budget()) +
                               "字节小于文件头、颜色配置和元数据所需的" + std::to_string(e.Smallest()) +
                               "字节";
    } catch (const std::bad_alloc&) {
        failure.Reason = Status::OutOfMemory;
    } catch (const std::exception& e) {
        failure.Reason = Status::GenericError;
        failure.Detail = e.what();
    } catch (...) {
        failure.Reason = Status::GenericError;
    }
    return failure;
}

}  // namespace velquo
