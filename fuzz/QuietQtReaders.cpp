// Linked into the targets that feed Qt's image readers: they warn about every damaged file, and at
// thousands of files a second that is only noise.

#include <QtGlobal>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}
