#!/usr/bin/env bash
# Builds the fuzzers (the "fuzz" preset) and runs each of them for SECONDS seconds.
# Fails when any fuzzer finds a crash, a leak, a timeout or a broken invariant; the input that
# shows it is kept under build/fuzz/findings/<fuzzer>/. The differential fuzzer runs once on each
# of the decoder's paths that this processor has (findings/differential_fuzzer-<path>/).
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

# The decoder's paths (PARSETTA_DECODER) that this processor has, by the flags that each needs;
# the differential fuzzer runs on each of them.
decoder_paths=(scalar)
flags=$(grep -m1 '^flags' /proc/cpuinfo 2>/dev/null || true)
has_flags() {
  local flag
  for flag in "$@"; do
    [[ " $flags " == *" $flag "* ]] || return 1
  done
}
has_flags avx2 bmi1 popcnt && decoder_paths+=(avx2)
has_flags avx512f avx512bw avx512vbmi avx512_vbmi2 bmi1 bmi2 popcnt && decoder_paths+=(avx512)
# Said before and after the run, so that a run here is never taken for one that covered them all.
missing_paths=()
for path in avx2 avx512; do
  if [[ " ${decoder_paths[*]} " != *" $path "* ]]; then
    echo "== differential_fuzzer-$path: skipped, this processor lacks the path"
    missing_paths+=("$path")
  fi
done
decoder_line="the differential fuzzer runs on the decoder's paths: ${decoder_paths[*]}"
if [ ${#missing_paths[@]} -gt 0 ]; then
  decoder_line+="; not on ${missing_paths[*]}, which this processor lacks"
fi
echo "== $decoder_line"

failed=()
# run_fuzzer FUZZER NAME: one run of FUZZER, its findings kept under NAME.
run_fuzzer() {
  local fuzzer=$1 name=$2
  shift 2
  local corpus=$build/corpus/$fuzzer findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  echo "== $name: $seconds s"
  if ! "$build/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="${dictionaries[$fuzzer]}" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$@" "$corpus" "$build/fuzz/seeds/${seeds[$fuzzer]}"; then
    failed+=("$name")
  fi
}
for fuzzer in convert_bytes_fuzzer scanner_fuzzer differential_fuzzer read_tag_fuzzer; do
  if [ ! -x "$build/fuzz/$fuzzer" ]; then
    echo "== $fuzzer: not built" >&2
    failed+=("$fuzzer")
  elif [ "$fuzzer" = differential_fuzzer ]; then
    for path in "${decoder_paths[@]}"; do
      PARSETTA_DECODER=$path run_fuzzer "$fuzzer" "$fuzzer-$path" "$@"
    done
  else
    run_fuzzer "$fuzzer" "$fuzzer" "$@"
  fi
done

echo "== ${decoder_line/ runs / ran }"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs under $build/findings/)" >&2
  exit 1
fi
echo "fuzzing: no findings"
