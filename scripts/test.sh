#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test.
# With --sanitize the same suite runs under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh "$@"

build_dir=build
[ "${1:-}" = "--sanitize" ] && build_dir=build-sanitize

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
real_display_parts="real_display real_display_road real_display_gestures real_display_slow_desktop"
for part in $real_display_parts; do rm -f "$build_dir/${part}_summary.txt"; done
# Some entries mostly wait (the real display's person at a person's pace, a
# child program): two entries more than cores keep every core busy. The
# longest entries start first (their COST).
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(($(nproc) + 2))"
# The main road's windows also ran on a real X display; say so.
for part in $real_display_parts; do
  if [ -f "$build_dir/${part}_summary.txt" ]; then
    cat "$build_dir/${part}_summary.txt"
  else
    echo "real-display tests ($part): did not run" >&2
    exit 1
  fi
done
