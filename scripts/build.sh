#!/bin/sh
# Configures and builds the project into build/ (or $BUILD_DIR) with Ninja.
# Extra arguments are passed to CMake's configure step (for example
# -DTS_SANITIZE=ON).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"
