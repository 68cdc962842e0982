# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix thread model: std::thread and
# std::mutex need it) and runs the results under wine, so ctest runs the tests there.
# VELQUO_WINDOWS_PREFIX names the folder of the cross-built libraries and static Qt
# (scripts/windows-build.sh fills it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELQUO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELQUO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELQUO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELQUO_MINGW}-windres)
set(CMAKE_AR ${VELQUO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELQUO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VELQUO_WINDOWS_PREFIX)
  set(VELQUO_WINDOWS_PREFIX "$ENV{VELQUO_WINDOWS_PREFIX}")
endif()
# try_compile projects see only what this list carries into them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELQUO_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${VELQUO_MINGW} ${VELQUO_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${VELQUO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files, never the host's, and names the libraries a static
# library needs in turn (libheif's libde265 and dav1d, libtiff's zlib and libjpeg).
set(ENV{PKG_CONFIG_LIBDIR} "${VELQUO_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Every library in the prefix is static, and so is the C++ runtime: the .exe needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
