#!/usr/bin/env bash
# Fails when a tracked .cpp or .h file differs from the layout of the repository's .clang-format.
# Fix with: clang-format -i <file> (hand-aligned tables sit between "// clang-format off" and
# "// clang-format on").
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check-format: every file keeps the layout"
