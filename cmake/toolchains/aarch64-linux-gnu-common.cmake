# What both aarch64 toolchain files share: the target, where its libraries live, and how its programs run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Debian's multiarch layout: arm64 headers and libraries sit in the host's tree under
# aarch64-linux-gnu folders, so the root is / and find_* must never pick a host program's
# library. Programs (pkg-config, python3) are the host's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the arm64 .pc files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test discovery, ctest and any program the build runs are ARM64 binaries: qemu's user-mode emulator runs
# them. No -L prefix: the arm64 C library installed beside the host's (libc6:arm64, the host's glibc
# version) provides the dynamic loader at /lib/ld-linux-aarch64.so.1, so both architectures' runs use
# the same glibc release and its maths.
# The command also tells the programs that they run emulated (KELVORA_EMULATOR, read by the tests in
# tests/Emulation.h: the few that cannot run there skip with their reason).
find_program(KELVORA_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR env "KELVORA_EMULATOR=${KELVORA_QEMU_AARCH64}" "${KELVORA_QEMU_AARCH64}")
