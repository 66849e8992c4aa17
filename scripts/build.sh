#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
args=(-DCMAKE_BUILD_TYPE=Debug)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  args+=(-DCONFIGURATOR_SANITIZE=ON)
  # clang compiles the sanitized build in little more than half the time g++
  # takes for it (a compiler is chosen when a build folder is first made).
  if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v clang++ >/dev/null 2>&1; then
    export CC=clang CXX=clang++
  fi
fi
# Ninja keeps every core busy to the last link; an existing build folder
# keeps the generator it was made with.
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  args+=(-G Ninja)
fi
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
