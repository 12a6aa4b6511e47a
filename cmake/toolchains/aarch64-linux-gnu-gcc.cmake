# Cross build for 64-bit ARM Linux with Debian's GCC cross compiler (crossbuild-essential-arm64), against
# the arm64 libraries installed beside the host's (multiarch, tools/arm64/packages.txt). The tests and the
# tools the build runs (test discovery, the navmesh baker) go through qemu's user-mode emulator.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu-gcc.cmake
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
include("${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu-common.cmake")
