# Cross build for 64-bit ARM Linux with the host's Clang (--target=aarch64-linux-gnu), using the GCC cross
# toolchain's binutils, libstdc++ and C runtime and the arm64 libraries installed beside the host's
# (multiarch, tools/arm64/packages.txt). Phones build with Clang, so this is the closer of the two.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu-clang.cmake
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu-common.cmake")
