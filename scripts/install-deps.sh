#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that
# are missing; runs apt-get update once before installing. With --sanitize,
# also what the sanitizer run builds with.
set -e
PACKAGES="build-essential cmake ninja-build ccache pkg-config python3 python3-pil
  libicu-dev libpcre2-dev zlib1g-dev libgtest-dev googletest libgmock-dev libbenchmark-dev
  unicode-data libcairo2-dev libpixman-1-dev libfreetype-dev libharfbuzz-dev
  libfontconfig-dev fonts-dejavu-core libharfbuzz-bin libssl-dev openssl libx11-dev xvfb xauth
  libgtk-3-dev xdotool xclip x11-utils libxtst-dev liblcms2-dev zip unzip bsdiff gzip
  libpng-dev libjpeg62-turbo-dev libgif-dev python3-pil libjpeg-turbo-progs python3-gi"
# The screen-change tests resize an Xephyr screen inside Xvfb with xrandr.
PACKAGES="$PACKAGES x11-xserver-utils xserver-xephyr"
# Sound through GStreamer (the media module); the sound tests read what was
# played with sox.
PACKAGES="$PACKAGES libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-tools sox"
# The browser helper (WebKit's web-process extension), its test host and the
# script environment over JavaScriptCore.
PACKAGES="$PACKAGES libwebkit2gtk-4.1-dev libjavascriptcoregtk-4.1-dev libsoup-3.0-dev"
# The playLoudness tests start a sound server of their own (a null sink)
# and read its volume with pactl.
PACKAGES="$PACKAGES pulseaudio pulseaudio-utils"
# The printing tests read the engine's PDF files with poppler's tools.
PACKAGES="$PACKAGES poppler-utils"
# The system printer is built over CUPS's headers (the library is loaded at
# run time); its test starts a scheduler of its own with cups-pdf queues and
# reads the jobs back with ipptool.
PACKAGES="$PACKAGES libcups2-dev cups cups-client cups-ipp-utils printer-driver-cups-pdf"
# The text exchange tests read the engine's RTF and HTML with LibreOffice.
PACKAGES="$PACKAGES libreoffice-writer-nogui"
# The locale sources localedef compiles, for the decimal-comma window test.
PACKAGES="$PACKAGES locales"
# The sanitizer run's second build is clang's check of calls through
# function pointers.
[ "${1:-}" = "--sanitize" ] && PACKAGES="$PACKAGES clang-14 libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
