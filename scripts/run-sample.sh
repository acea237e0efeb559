#!/bin/sh
# Installs what is needed, builds the engine and the stack writer, makes the
# bundled sample installer (samples/installer) with tools/make_installer.py
# and runs it headless. It installs into the folder given as the first
# argument (made when missing), or into a fresh temporary folder.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
OUT="$BUILD_DIR/sample-installer"
# The build makes it too (samples/CMakeLists.txt); made here again so that a
# changed sample runs as it now is.
python3 "$ROOT/tools/make_installer.py" "$ROOT/samples/installer" "$OUT" "$BUILD_DIR"
if [ -n "$1" ]; then
  DEST=$1
  mkdir -p "$DEST"
else
  DEST=$(mktemp -d "${TMPDIR:-/tmp}/sample-install-XXXXXX")
fi
exec "$OUT/installer" -ui "$DEST"
