#!/usr/bin/env bash
# Builds the fuzzers (the "fuzz" preset) and runs each of them for SECONDS seconds.
# Fails when any fuzzer finds a crash, a leak, a timeout or a broken invariant; the input that
# shows it is kept under build/fuzz/findings/<fuzzer>/.
#
#   fuzz/run.sh SECONDS [EXTRA LIBFUZZER FLAGS...]
#
# Each fuzzer's corpus grows in build/fuzz/corpus/<fuzzer>/ from one run to the next, starting
# from the seeds that the build writes into build/fuzz/fuzz/seeds/<fuzzer>/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [EXTRA LIBFUZZER FLAGS...]" >&2
  exit 2
fi
seconds=$1
shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
declare -A dictionaries=(
  [convert_bytes_fuzzer]=fuzz/trd.dict
  [scanner_fuzzer]=fuzz/trd.dict
  [differential_fuzzer]=fuzz/trd.dict
  [read_tag_fuzzer]=fuzz/settings.dict
)
# The differential fuzzer reads the job fuzzer's inputs, and starts from its seeds.
declare -A seeds=(
  [convert_bytes_fuzzer]=convert_bytes_fuzzer
  [scanner_fuzzer]=scanner_fuzzer
  [differential_fuzzer]=convert_bytes_fuzzer
  [read_tag_fuzzer]=read_tag_fuzzer
)

failed=()
for fuzzer in convert_bytes_fuzzer scanner_fuzzer differential_fuzzer read_tag_fuzzer; do
  binary=$build/fuzz/$fuzzer
  if [ ! -x "$binary" ]; then
    echo "== $fuzzer: not built" >&2
    failed+=("$fuzzer")
    continue
  fi
  corpus=$build/corpus/$fuzzer
  findings=$build/findings/$fuzzer
  mkdir -p "$corpus" "$findings"
  echo "== $fuzzer: $seconds s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="${dictionaries[$fuzzer]}" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$@" "$corpus" "$build/fuzz/seeds/${seeds[$fuzzer]}"; then
    failed+=("$fuzzer")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs under $build/findings/)" >&2
  exit 1
fi
echo "fuzzing: no findings"
