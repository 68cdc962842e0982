#include "imaging/formats/JpegErrorTrap.h"

namespace velquo {

namespace {

extern "C" void TrapErrorExit(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->Message);
    std::longjmp(trap->Jump, 1);
}

extern "C" void IgnoreMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallJpegErrorTrap(JpegErrorTrap& trap) {
    jpeg_error_mgr* manager = jpeg_std_error(&trap.Manager);
    manager->error_exit = TrapErrorExit;
    manager->output_message = IgnoreMessage;
    trap.Message[0] = '\0';
    return manager;
}

}  // namespace velquo
