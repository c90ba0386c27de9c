# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler against a sysroot of arm64
# Debian packages (scripts/cross-arm64.sh makes one and passes GRIMHALDE_ARM64_SYSROOT).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT GRIMHALDE_ARM64_SYSROOT)
  set(GRIMHALDE_ARM64_SYSROOT "$ENV{GRIMHALDE_ARM64_SYSROOT}")
endif()
if(NOT IS_DIRECTORY "${GRIMHALDE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "GRIMHALDE_ARM64_SYSROOT (${GRIMHALDE_ARM64_SYSROOT}) is not an arm64 sysroot: "
                      "scripts/cross-arm64.sh makes one")
endif()
# Try-compiles see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIMHALDE_ARM64_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${GRIMHALDE_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GRIMHALDE_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${GRIMHALDE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${GRIMHALDE_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test binaries, the game and the asset generators run on this machine through qemu-user.
find_program(GRIMHALDE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GRIMHALDE_QEMU_AARCH64};-L;${GRIMHALDE_ARM64_SYSROOT}")
