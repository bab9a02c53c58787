#!/usr/bin/env bash
# Builds the suite (release) and starts the program through its launcher, which shows the
# splash picture and starts quorvexer from the same folder with these arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_TESTS=OFF >/dev/null
cmake --build build-release
exec build-release/bin/quorvex "$@"
