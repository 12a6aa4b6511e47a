#!/usr/bin/env bash
# Builds the whole tree for 64-bit ARM with Debian's cross toolchain and runs every test under qemu's
# user-mode emulator. Installs what is missing first (the arm64 architecture in dpkg, the cross
# compiler, qemu-user-static and the game's libraries as :arm64; as root, or through sudo).
#   tools/arm64/build-and-test.sh [gcc|clang]     (default gcc; the build folder is build-arm64/)
# Environment: JOBS (parallel compile and test jobs, default: the processor count), BUILD_DIR.
# Exits with ctest's status and prints how long the whole run took.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
started=$SECONDS

compiler="${1:-gcc}"
case "$compiler" in
  gcc|clang) ;;
  *) echo "arm64: unknown compiler '$compiler' (gcc or clang)" >&2; exit 2 ;;
esac
build_dir="${BUILD_DIR:-build-arm64}"
jobs="${JOBS:-$(nproc)}"

# Multiarch: arm64 packages install beside the amd64 ones once dpkg knows the architecture. The
# package installer below refreshes apt's lists before it installs anything.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "arm64: adding the arm64 architecture to dpkg"
  if [[ $(id -u) -eq 0 ]]; then
    dpkg --add-architecture arm64
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    sudo dpkg --add-architecture arm64
  else
    echo "arm64: not root and sudo is unavailable. Run as root: dpkg --add-architecture arm64" >&2
    exit 1
  fi
fi
tools/setup/ensure-packages.sh tools/setup/packages.txt
tools/setup/ensure-packages.sh tools/arm64/packages.txt
if [[ "$compiler" == clang ]]; then
  tools/setup/ensure-packages.sh tools/setup/packages-ci.txt
  tools/setup/ensure-packages.sh tools/arm64/packages-clang.txt
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# A folder configured for the other compiler is configured again from scratch.
if [[ -f "$build_dir/CMakeCache.txt" ]] && ! grep -q "aarch64-linux-gnu-${compiler}.cmake" "$build_dir/CMakeCache.txt"; then
  rm -rf "$build_dir"
fi
# Release, as phones ship it; the sanitizers do not run under qemu's user-mode emulator (their shadow
# memory layout), and the host's sanitizer build already covers what they find.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/aarch64-linux-gnu-${compiler}.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKELVORA_SANITIZE=OFF "${launcher[@]}"
cmake --build "$build_dir" -j "$jobs"

status=0
(cd "$build_dir" && ctest --output-on-failure -j "$jobs") || status=$?
elapsed=$((SECONDS - started))
printf 'arm64: %s build and tests under qemu took %dm%02ds (exit status %d)\n' \
  "$compiler" $((elapsed / 60)) $((elapsed % 60)) "$status"
exit "$status"
