#!/usr/bin/env bash
# Installs the built program, with the database reader program it starts
# beside itself (configurator-mdb-reader), into the user's program folder and
# prints the folder.
#
#   scripts/install.sh [BUILD_FOLDER]        (default build-release)
#
# The folder is $CONFIGURATOR_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/configurator.
# The program keeps MASTER, PROJECTS, LANGUAGE and "Marquell.xml" beside its
# executable, so they live in that folder, away from every build folder. Only
# the program's own files are replaced, each by a rename, so a running copy
# keeps working; the user's folders and files, and an "Ethernet_Update" put
# there, are never touched.
#
# The installed programs are stripped: their debug information is split off
# into BUILD_FOLDER/debug/<name>.debug (linked by name, for a debugger pointed
# at that folder) and stays with the build.
set -euo pipefail

build=$(realpath -m "${1:-$(dirname "$0")/../build-release}")
home=${CONFIGURATOR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/configurator}
home=$(realpath -m "$home")

if [ ! -f "$build/cmake_install.cmake" ]; then
  echo "install: $build is not a configured build folder" >&2
  exit 1
fi

mkdir -p "$home"
staging=$(mktemp -d "$home/.install.XXXXXX")
trap 'rm -rf "$staging"' EXIT
cmake --install "$build" --prefix "$staging" >&2

# Splits the debug information of every program in the staging folder off into
# the build folder and strips the program.
split_debug_information() {
  local file debug
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$staging/$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    debug=$build/debug/$file.debug
    mkdir -p "$(dirname "$debug")"
    objcopy --only-keep-debug "$staging/$file" "$debug"
    objcopy --strip-unneeded --add-gnu-debuglink="$debug" "$staging/$file"
  done < <(cd "$staging" && find . -type f -perm -u+x -printf '%P\0')
}
split_debug_information
(
  cd "$staging"
  find . -mindepth 1 -type d -printf '%P\0' | xargs -0 -r -I{} mkdir -p "$home/{}"
  find . -type f -printf '%P\0' | xargs -0 -r -I{} mv -f "{}" "$home/{}"
)
echo "$home"
