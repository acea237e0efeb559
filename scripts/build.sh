#!/bin/sh
# Configures and builds the project into build/ (or $BUILD_DIR) with Ninja.
# Extra arguments are passed to CMake's configure step (for example
# -DTS_SANITIZE=ON). $BUILD_TARGETS, when set, names the targets to build
# (separated by spaces) in place of all of them.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
if [ -n "${BUILD_TARGETS:-}" ]; then
  # One word a target.
  cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}" --target $BUILD_TARGETS
else
  cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"
fi
