#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install-missing.sh

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  libcpp-httplib-dev libsimpleini-dev libxlsxwriter-dev
  qt6-base-private-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3-openpyxl
  fonts-ipafont-gothic qt6-translations-l10n
  xvfb xauth
  dpkg-dev file librsvg2-bin desktop-file-utils
  clang-format lintian
  ccache
)

install_missing "${packages[@]}"

build_type=${PERMORE_BUILD_TYPE:-RelWithDebInfo}
# A second build of the same sources comes from the compiler cache.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" >/dev/null
fi
cmake --build build -j"$(nproc)"
