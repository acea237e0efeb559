#!/bin/sh
# Installs what is needed, builds what the sample needs (the engine, the
# security library and the window system module it loads, and the stack
# writer; not the tests and benchmarks, which scripts/run-tests.sh builds),
# makes the bundled sample installer (samples/installer) with
# tools/make_installer.py and runs it headless. It installs into the folder
# given as the argument (the installer makes it when missing), or into a
# fresh temporary folder.
set -e
usage() {
  echo "usage: sh scripts/run-sample.sh [FOLDER]"
  echo "  builds the sample installer and installs its payload into FOLDER"
  echo "  (made when missing), or into a fresh temporary folder"
}
case "$1" in
  -h|--help) usage; exit 0 ;;
  --) shift ;;
  -*) echo "run-sample.sh: unknown option: $1" >&2; usage >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then
  echo "run-sample.sh: one folder at most" >&2
  usage >&2
  exit 2
fi
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
BUILD_TARGETS="engine zotsecurity ts_platform_gtk_module make-stack" "$ROOT/scripts/build.sh"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
OUT="$BUILD_DIR/sample-installer"
# The build makes it too (samples/CMakeLists.txt); made here again so that a
# changed sample runs as it now is.
python3 "$ROOT/tools/make_installer.py" "$ROOT/samples/installer" "$OUT" "$BUILD_DIR"
if [ -n "$1" ]; then
  DEST=$1
else
  DEST=$(mktemp -d "${TMPDIR:-/tmp}/sample-install-XXXXXX")
fi
exec "$OUT/installer" -ui "$DEST"
