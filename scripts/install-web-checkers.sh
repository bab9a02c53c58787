#!/usr/bin/env bash
# Installs the checkers of generated survey pages that the tests use, from the npm registry, into a
# folder of the build tree (never into the repository): the Nu HTML Checker (vnu-jar, run with the
# Java runtime of scripts/install-deps.sh; CTest label `vnu`) and axe-core (injected into the page
# by the browser tests, label `browser`). The versions are those of scripts/web-checkers/.
# Usage: install-web-checkers.sh [folder]   (default: build-asan/web-checkers)
# Idempotent: returns at once when both are present. The tests that need a checker skip with a
# message when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
dest="${1:-${QUORVEX_TEST_BUILD:-$(pwd)/build-asan}/web-checkers}"

if [ -f "$dest/node_modules/vnu-jar/build/dist/vnu.jar" ] && [ -f "$dest/node_modules/axe-core/axe.min.js" ] \
  && cmp -s scripts/web-checkers/package-lock.json "$dest/package-lock.json"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm
fi
mkdir -p "$dest"
cp scripts/web-checkers/package.json scripts/web-checkers/package-lock.json "$dest/"
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
