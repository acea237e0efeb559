#!/bin/sh
# Installs what is needed, builds, and runs the engine on the bundled sample.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
exec "$BUILD_DIR/engine/engine" -ui "$ROOT/samples/hello.txt"
