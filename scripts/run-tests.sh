#!/bin/sh
# Installs what is needed, builds, and runs every test.
#
#   run-tests.sh             the ordinary build, in build/
#   run-tests.sh --sanitize  every library and test built under the address,
#                            leak and undefined-behaviour sanitizers, in
#                            build-sanitize/, then by clang under its
#                            function-type check, in build-sanitize-function/;
#                            any report fails its test
#
# $BUILD_DIR overrides the build folder, $BUILD_JOBS the compile jobs.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SANITIZE=0
for t_arg in "$@"; do
  case "$t_arg" in
    --sanitize) SANITIZE=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
if [ "$SANITIZE" = 1 ]; then "$ROOT/scripts/install-deps.sh" --sanitize; else "$ROOT/scripts/install-deps.sh"; fi
if [ "$SANITIZE" = 1 ]; then
  BUILD_DIR=${BUILD_DIR:-$ROOT/build-sanitize}
  export BUILD_DIR
  "$ROOT/scripts/build.sh" -DTS_SANITIZE=ON -DTS_BUILD_BENCHMARKS=OFF
  # Leaks are reported at exit with no suppression list; an error of any of
  # the three sanitizers makes the test program exit with a failure.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  LSAN_OPTIONS=report_objects=0
  export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
else
  BUILD_DIR=${BUILD_DIR:-$ROOT/build}
  export BUILD_DIR
  "$ROOT/scripts/build.sh"
fi
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
if [ "$SANITIZE" = 1 ]; then
  # clang's check of every call through a function pointer: the function
  # must be of the pointer's type.
  BUILD_DIR=$ROOT/build-sanitize-function
  export BUILD_DIR
  "$ROOT/scripts/build.sh" -DTS_SANITIZE_FUNCTION=ON -DTS_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  (cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
fi
