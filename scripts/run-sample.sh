#!/bin/sh
# Installs what is needed, builds, and runs the engine on the bundled sample
# project: samples/hello becomes a stack file, the stack file a project
# capsule, and the capsule is written into a copy of the engine, which then
# runs headless and ends with the sample's exit status.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
OUT="$BUILD_DIR/sample"
mkdir -p "$OUT"
"$BUILD_DIR/tools/make-stack" "$ROOT/samples/hello" "$OUT/hello.stack"
python3 "$ROOT/tools/make_capsule.py" "$OUT/hello.stack" "$OUT/hello.capsule"
python3 "$ROOT/tools/embed_project.py" "$BUILD_DIR/engine/engine" "$OUT/hello" "$OUT/hello.capsule"
exec "$OUT/hello" -ui
