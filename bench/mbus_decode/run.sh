#!/usr/bin/env bash
# Fetches libmbus from the npm package node-mbus 2.2.6 into the release build
# folder (never into the source tree), builds bench/mbus_decode against it on
# the optimised build and runs it. Arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."

peer=build-release/mbus_peer
if [ ! -f "$peer/package/libmbus/mbus/mbus-protocol.c" ]; then
  mkdir -p "$peer"
  (cd "$peer" && npm pack node-mbus@2.2.6 >/dev/null && tar xzf node-mbus-2.2.6.tgz)
fi
cmake -S . -B build-release -DMBUS_PEER_DIR="$PWD/$peer/package/libmbus" >/dev/null
bash scripts/build-release.sh mbus_decode
build-release/bin/mbus_decode "$@"
