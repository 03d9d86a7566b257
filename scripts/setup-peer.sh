#!/usr/bin/env bash
# Installs what bench_harvest --peer needs beside the build: Debian's Chromium
# and Playwright's driver from the npm registry (no browser download: the
# walk starts /usr/bin/chromium). Only what is missing; a Node.js that is
# there already, with its own npm, is kept.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install-missing.sh

packages=(chromium)
if ! command -v node >/dev/null; then packages+=(nodejs); fi
if ! command -v npm >/dev/null; then packages+=(npm); fi
install_missing "${packages[@]}"
if [ ! -d bench/peer/node_modules/playwright-core ]; then
  (cd bench/peer && if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi)
fi
