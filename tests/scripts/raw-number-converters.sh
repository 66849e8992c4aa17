#!/bin/bash
# Fails when a file of the program turns a text into a number with a raw
# converter and is not named, with its reason, in raw-number-converters.allow:
# every number a person writes is read by the one reader of numbers.
set -euo pipefail
root=${1:?source folder}
allow="$(dirname "$0")/raw-number-converters.allow"
pattern='(\b(StrToInt(64)?(Def)?|TryStrTo(?!Shown|Locale)[A-Za-z0-9]*|StrToFloat[A-Za-z]*|std::sto(i|l|ll|ul|ull|f|d|ld)|strto(l|ll|ul|ull|d|f|ld|imax|umax)|(std::)?from_chars|s?scanf|ato(i|l|ll|f))\s*\(|\.to(Int|UInt|Long|ULong|LongLong|ULongLong|Short|UShort|Double|Float)\s*\()'
allowed=$(grep -v '^\s*#' "$allow" | grep -v '^\s*$' | awk '{print $1}' | sort -u)
# an entry without its reason is no entry
missing=$(grep -v '^\s*#' "$allow" | grep -v '^\s*$' | grep -v '#' || true)
if [ -n "$missing" ]; then
    echo "entries without a reason:"; echo "$missing"; exit 1
fi
cd "$root"
found=$(grep -rlP "$pattern" --include='*.cpp' --include='*.h' app grid platform | sort -u)
unlisted=$(comm -23 <(echo "$found") <(echo "$allowed"))
if [ -n "$unlisted" ]; then
    echo "raw number converters outside the one reader of numbers:"
    for f in $unlisted; do grep -nHP "$pattern" "$f"; done
    exit 1
fi
stale=$(comm -13 <(echo "$found") <(echo "$allowed"))
if [ -n "$stale" ]; then
    echo "entries that convert nothing any more (remove them):"; echo "$stale"; exit 1
fi
