#!/bin/sh
# Writes the golden images under golden/ from the scenes of
# tests/graphics/golden_test.cpp, drawn by the engine built in $BUILD_DIR
# (default build/). Run after an intended change to drawing, then look at
# the images before checking them in.
set -e
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
TS_GRAPHICS_WRITE_GOLDEN=1 "$BUILD_DIR/tests/test_graphics" --gtest_filter='GraphicsGolden.*'
