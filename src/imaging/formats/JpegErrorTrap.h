#pragma once
// jpeglib reports errors by calling error_exit, which must not return. We make it longjmp back to
// a setjmp in a short guarded function that holds no C++ object, so no destructor is ever skipped.
// Warnings (damaged data that still yields a picture) are counted, not printed.

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace velquo {

struct JpegErrorTrap {
    jpeg_error_mgr Manager;  // first member: jpeglib sees a pointer to it
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Points cinfo's error handler at trap. Call before jpeg_create_*.
jpeg_error_mgr* InstallJpegErrorTrap(JpegErrorTrap& trap);

}  // namespace velquo
