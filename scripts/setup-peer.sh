#!/usr/bin/env bash
# Installs what bench_harvest --peer needs beside the build: Debian's Chromium
# and Playwright's driver from the npm registry (no browser download: the
# walk starts /usr/bin/chromium). Only what is missing; a Node.js that is
# there already, with its own npm, is kept.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed'; then missing+=(chromium); fi
if ! command -v node >/dev/null; then missing+=(nodejs); fi
if ! command -v npm >/dev/null; then missing+=(npm); fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -d bench/peer/node_modules/playwright-core ]; then
  (cd bench/peer && if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi)
fi
