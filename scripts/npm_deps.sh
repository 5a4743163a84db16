#!/usr/bin/env bash
# Installs the test-only npm packages into a folder of the build, exactly as
# the lock file beside their package.json pins them: the independent JPZ
# parser that reads what "oquilane-make --export jpz" writes. Where node or
# npm is missing, or the registry cannot be reached, it says so and the test
# that needs the parser skips with that reason; nothing else depends on it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: npm_deps.sh BUILD_DIR}
source=tests/make/jpz
target=$build/jpz-check
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "node or npm not found: the JPZ parser test will be skipped"
  exit 0
fi
if [ -d "$target/node_modules" ] && cmp -s "$source/package-lock.json" "$target/package-lock.json"; then
  exit 0
fi
mkdir -p "$target"
rm -rf "$target/node_modules"
cp "$source/package.json" "$source/package-lock.json" "$target/"
if ! (cd "$target" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >npm.log 2>&1); then
  echo "npm could not install the JPZ parser (see $target/npm.log): its test will be skipped"
  rm -rf "$target/node_modules" "$target/package-lock.json"
fi
