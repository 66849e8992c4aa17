#!/usr/bin/env bash
# Builds bench/aes on the optimised build and runs it. Arguments go to the
# benchmark (a round count).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-release -j2 --target aes_bench
build-release/bin/aes_bench "$@"
