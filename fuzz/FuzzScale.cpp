// Fuzzes the row pipeline (decode, scaled decode, area averaging, encoding) at small targets.

#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "PictureChecks.h"

// Qt's readers warn about every damaged file; at thousands of files a second that is only noise.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::ScaleAnything({data, size});
    return 0;
}
