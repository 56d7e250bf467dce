#!/usr/bin/env bash
# Proves that the byte core reaches no operating-system interface: every header each of its
# sources includes, directly or not, is listed by the compiler and checked for the headers of
# files, descriptors, memory mapping and threads. (The C library's own internals, such as
# sys/cdefs.h, come with any standard header and are no interface of ours.)
#   usage: check-core-portable.sh COMPILER INCLUDE_DIR SOURCE...
set -euo pipefail
compiler=$1
include_dir=$2
shift 2

status=0
for source in "$@"; do
  headers=$("$compiler" -std=c++20 -I "$include_dir" -M "$source" | tr ' \\' '\n\n' | grep -E '\.h(pp)?$' || true)
  found=$(grep -E '(^|/)(unistd|fcntl|windows|io|direct|dirent|pthread|sys/stat|sys/mman|sys/file)\.h$' <<<"$headers" || true)
  if [ -n "$found" ]; then
    echo "$source reaches operating-system headers:"
    sed 's/^/  /' <<<"$found"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the byte core reaches no operating-system header ($# sources)"
exit "$status"
