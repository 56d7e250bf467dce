#!/usr/bin/env bash
# Proves that the byte core reaches no operating-system interface: every header each of its
# sources includes, directly or not, is listed by the compiler and checked for the headers of
# files, descriptors, memory mapping and threads, and the engine's own files among them are
# read for the C library's file functions, which <cstdio> declares along with harmless ones.
# (The C library's own internals, such as sys/cdefs.h, come with any standard header and are
# no interface of ours.)
#   usage: check-core-portable.sh COMPILER INCLUDE_DIR GENERATED_DIR SOURCE...
# (GENERATED_DIR: the headers the build makes for the core.)
set -euo pipefail
compiler=$1
include_dir=$2
generated_dir=$3
shift 3
engine_dir=$(cd "$include_dir/.." && pwd)

os_headers='(^|/)((unistd|fcntl|windows|io|direct|dirent|pthread|sys/stat|sys/mman|sys/file)\.h|fstream|thread|filesystem)$'
file_functions='(^|[^[:alnum:]_.>])(std::)?(fopen|freopen|fdopen|fclose|fread|fwrite|fflush|fseeko?|ftello?|fgetc|fgets|fputc|fputs|fprintf|fscanf|tmpfile|tmpnam|rename|popen|pclose)[[:space:]]*\('

status=0
for source in "$@"; do
  # A source the compiler cannot read proves nothing: that fails the check.
  if ! dependencies=$("$compiler" -std=c++20 -I "$include_dir" -I "$generated_dir" -M "$source"); then
    echo "$source: the compiler could not list its headers"
    status=1
    continue
  fi
  files=$(tr ' \\' '\n\n' <<<"$dependencies" | grep -v -e '^$' -e ':$' || true)
  found=$(grep -E "$os_headers" <<<"$files" || true)
  if [ -n "$found" ]; then
    echo "$source reaches operating-system headers:"
    sed 's/^/  /' <<<"$found"
    status=1
  fi
  ours=$(while read -r file; do
           path=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
           case $path in "$engine_dir"/*) echo "$path" ;; esac
         done <<<"$files")
  calls=$(xargs -r grep -HnE "$file_functions" <<<"$ours" || true)
  if [ -n "$calls" ]; then
    echo "$source reaches the C library's file functions:"
    sed 's/^/  /' <<<"$calls"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the byte core reaches no operating-system header or file function ($# sources)"
exit "$status"
