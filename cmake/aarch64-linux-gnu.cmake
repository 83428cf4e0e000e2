# Cross building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, against the arm64
# libraries of a sysroot (tools/cross/arm64_test.sh makes one with debootstrap). Programs the
# build or its tests start run under qemu-aarch64 with the sysroot's loader and libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(FUNYAMO_ARM64_SYSROOT /var/cache/funyamo-arm64-sysroot CACHE PATH
    "Folder holding the arm64 libraries (a debootstrapped Debian 12)")
# try_compile projects read the toolchain file again: they are given the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FUNYAMO_ARM64_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT ${FUNYAMO_ARM64_SYSROOT})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${FUNYAMO_ARM64_SYSROOT})

# Libraries and headers come from the sysroot only, programs (python3, the compiler) from the
# host.
set(CMAKE_FIND_ROOT_PATH ${FUNYAMO_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${FUNYAMO_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${FUNYAMO_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${FUNYAMO_ARM64_SYSROOT}/usr/share/pkgconfig")
