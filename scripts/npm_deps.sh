#!/usr/bin/env bash
# Installs the test-only npm packages into folders of the build, exactly as
# the lock file beside each package.json pins them: the independent JPZ
# parser that reads what "oquilane-make --export jpz" writes (tests/make/jpz),
# and puppeteer-core, which drives Debian's Chromium through the pages of
# "oquilane-make --export html" (tests/make/web). Where node or npm is
# missing, or the registry cannot be reached, it says so and the test that
# needs the packages skips with that reason; nothing else depends on them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: npm_deps.sh BUILD_DIR}
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "node or npm not found: the JPZ parser test and the browser test will be skipped"
  exit 0
fi
# install SOURCE TARGET WHAT
install() {
  local source=$1 target=$2 what=$3
  if [ -d "$target/node_modules" ] && cmp -s "$source/package-lock.json" "$target/package-lock.json"; then
    return 0
  fi
  mkdir -p "$target"
  rm -rf "$target/node_modules"
  cp "$source/package.json" "$source/package-lock.json" "$target/"
  if ! (cd "$target" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >npm.log 2>&1); then
    echo "npm could not install $what (see $target/npm.log): its test will be skipped"
    rm -rf "$target/node_modules" "$target/package-lock.json"
  fi
}
install tests/make/jpz "$build/jpz-check" "the JPZ parser"
install tests/make/web "$build/web-check" "puppeteer-core"
