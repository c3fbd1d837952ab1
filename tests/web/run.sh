#!/usr/bin/env bash
# The browser tests' runner for CTest. Installs the pinned playwright-core and runs one test
# in headless Chromium:
#   run.sh page    the web build's page (brought up to date first when Emscripten is here)
#   run.sh family  the web build as families meet it: two tabs, storage that lets them down,
#                  phones, a strict policy, a slow line (the build brought up to date too)
#   run.sh library the page side of the web host: sound and downloads (needs no web build)
# Exit status 77 (skipped) when what the test needs is missing: the web build, node or Chromium.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build-web"
what="${1:-page}"

skip() { echo "skipped: $*"; exit 77; }

case "$what" in
  page|family|library) ;;
  *) echo "usage: run.sh page|family|library" >&2; exit 2 ;;
esac
if [ "$what" != library ] && [ ! -f "$build/CMakeCache.txt" ]; then
  skip "no web build (scripts/web-build makes one)"
fi
command -v node >/dev/null || skip "no node"
command -v npm >/dev/null || skip "no npm"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [ -n "${PUPPYDAY_CHROMIUM:-}" ] ||
  skip "no Chromium (apt-get install chromium)"

# The page under test is built from this checkout, not whatever an older build left.
if [ "$what" != library ] && command -v emcc >/dev/null; then
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  cmake --build "$build" -j "${PUPPYDAY_JOBS:-6}" >"$build/web-test-build.log" 2>&1 || {
    tail -20 "$build/web-test-build.log"; echo "FAILED: the web build does not build"; exit 1; }
fi

cd "$here" || exit 1
# Both tests may run at once; the one that installs first leaves the other nothing to do.
exec 9>"$here/.npm-install.lock"
flock 9
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.puppyday-lock; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null || { echo "FAILED: npm ci"; exit 1; }
  cp package-lock.json node_modules/.puppyday-lock
fi
flock -u 9

if [ "$what" = library ]; then
  exec node "$here/library_test.mjs" "$root/assets"
fi
if [ "$what" = family ]; then
  exec node "$here/family_test.mjs" "$build/site"
fi
exec node "$here/web_test.mjs" "$build/site" "$root/tests/golden" "$build/web-out"
