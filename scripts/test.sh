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
rm -f "$build_dir/real_display_summary.txt"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
# The main road's windows also ran on a real X display; say so.
if [ -f "$build_dir/real_display_summary.txt" ]; then
  cat "$build_dir/real_display_summary.txt"
else
  echo "real-display tests: did not run" >&2
  exit 1
fi
