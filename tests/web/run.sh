#!/usr/bin/env bash
# The browser test's runner for CTest: brings the web build up to date when there is one,
# installs the pinned playwright-core and plays the page in headless Chromium.
# Exit status 77 (skipped) when there is no web build, no node or no Chromium.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build-web"

skip() { echo "skipped: $*"; exit 77; }

[ -f "$build/CMakeCache.txt" ] || skip "no web build (scripts/web-build makes one)"
command -v node >/dev/null || skip "no node"
command -v npm >/dev/null || skip "no npm"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [ -n "${PUPPYDAY_CHROMIUM:-}" ] ||
  skip "no Chromium (apt-get install chromium)"

# The page under test is built from this checkout, not whatever an older build left.
if command -v emcc >/dev/null; then
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  cmake --build "$build" -j "${PUPPYDAY_JOBS:-6}" >"$build/web-test-build.log" 2>&1 || {
    tail -20 "$build/web-test-build.log"; echo "FAILED: the web build does not build"; exit 1; }
fi

cd "$here" || exit 1
npm ci --no-audit --no-fund --loglevel=error >/dev/null || { echo "FAILED: npm ci"; exit 1; }
exec node "$here/web_test.mjs" "$build/site" "$root/tests/golden"
