#!/usr/bin/env bash
# Every C++ source of the project stands as .clang-format at the root lays it
# out; a file that does not is named with what clang-format would change.
# Format what you change with `git clang-format`, or a whole file with
# `clang-format -i`.
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print | sort)
"$clang_format" --dry-run --Werror "${files[@]}"
