#!/usr/bin/env bash
# Installs every Debian package Blob Road needs to build, test, benchmark and run.
# Idempotent: packages already present are skipped, and `apt-get update` runs once,
# only when something is missing. Quiet unless something fails.
set -euo pipefail

PACKAGES=(
  # toolchain; clang with its sanitizer and libFuzzer runtimes for the fuzz targets (make fuzz),
  # llvm for llvm-symbolizer (source lines in their reports)
  build-essential cmake pkg-config clang-format clang libclang-rt-14-dev llvm
  # platform, rendering (headless through SDL's offscreen driver, EGL and llvmpipe)
  libsdl2-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgles-dev libpng-dev
  # physics, math, data, persistence, logging
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libfmt-dev
  # text, audio, developer panel
  libfreetype-dev libfontconfig-dev libopenal-dev libsndfile1-dev libstb-dev libimgui-dev
  # fonts: Latin (DejaVu, the UI's rounded Comfortaa) and CJK
  fonts-dejavu-core fonts-noto-cjk fonts-comfortaa
  # tests and benchmarks; a real X display for the windowed test (Xvfb, xdotool, xwininfo)
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils
  # the soaks' checks of a store and a trace (make soak)
  sqlite3 jq
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: apt-get update failed" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
