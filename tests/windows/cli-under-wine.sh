#!/usr/bin/env bash
# The CLI suite (tests/cli, the Linux build's trd2html_test) against trd2html.exe under Wine,
# through tests/windows/trd2html-under-wine.sh, in shards run side by side. Run inside
# scripts/with-wine.sh.
#   usage: tests/windows/cli-under-wine.sh LINUX-BUILD WINDOWS-BUILD [SHARDS]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
suite=$(realpath "$1")/tests/cli/trd2html_test
export TRD2HTML_EXE
TRD2HTML_EXE=$(realpath "$2")/src/cli/trd2html.exe
export TRD2HTML_PROGRAM=$here/trd2html-under-wine.sh
# The paths that trd2html.exe joins (a document found in a folder, an output in -d's folder) are
# joined with Windows's separator: "out\letter.html".
export TRD2HTML_SEPARATOR='\'
shards=${3:-$(nproc)}

# The tests that cannot hold on Windows or under Wine, each for a reason of the system, not of
# trd2html.exe.
left_out=(
  # A child that drops root to the user nobody: Wine refuses a prefix that another user owns,
  # and Windows keeps no POSIX permission bits.
  Trd2HtmlOutput.TemplateReadOnceIsStillAnInput
  Trd2HtmlFolder.UnreadableFolderIsNamedAndTheRestConverted
  # RLIMIT_NOFILE, which Windows programs do not have, and which Wine's own descriptors share.
  Trd2HtmlBatch.ManyJobsKeepWithinTheOpenFileLimit
  # Names and arguments that Windows cannot hold: its names and command line are UTF-16, so a
  # byte that is not UTF-8 arrives as U+FFFD, and no name holds a line break.
  Trd2HtmlMessages.ControlCharactersInNamesAreEscaped
  Trd2HtmlMessages.C1ControlsInNamesAreEscaped
  Trd2HtmlMessages.RefusedValuesAreEscaped
  Trd2HtmlFolder.FolderWithoutDocumentsIsNamed
  All/Trd2HtmlUsageError.ExitsWithTwoAndWritesNothing/font_not_utf8
  Trd2HtmlReport.JsonLinesHoldEveryDocumentInOrder
  Trd2HtmlReport.CsvOpensInASpreadsheet
  # A terminal made by forkpty: Wine's console draws on it with escapes of its own (the cursor
  # hidden and shown, "\r\r\n"); the differential reads the console's lines instead.
  Trd2HtmlCommandLine.BinaryFormatsAreNotWrittenOntoATerminal
  Trd2HtmlFolder.ProgressBarCountsTheDocumentsFound
  Trd2HtmlProgress.BarIsErasedBeforeEachMessageOnATerminal
  Trd2HtmlProgress.OneDocumentGetsNoBar
  Trd2HtmlProgress.QuietLeavesOnlyTheFailures
  # Unix links, which Wine shows as what they lead to, or as nothing when they are broken.
  Trd2HtmlOutput.OutputDirThatIsNoFolderIsNamedForWhatItIs
  # Wine takes one letter case for the other in every folder, as NTFS does.
  All/Trd2HtmlCaseFold.OneFileIsOneOutput/two_cases_where_they_are_two_files
  Trd2HtmlFolder.DocumentsComeInTheOrderOfTheirNames
)
filter=-$(IFS=:; echo "${left_out[*]}")

logs=$(mktemp -d "${TMPDIR:-/tmp}/parsetta-cli-under-wine.XXXXXX")
trap 'rm -rf "$logs"' EXIT
pids=()
for ((shard = 0; shard < shards; shard++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
    "$suite" --gtest_filter="$filter" > "$logs/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((shard = 0; shard < shards; shard++)); do
  if ! wait "${pids[$shard]}"; then
    cat "$logs/$shard.log"
    failed=1
  fi
done
passed=$(grep -ho '^\[  PASSED  \] [0-9]*' "$logs"/*.log | awk '{n += $4} END {print n + 0}')
echo "The CLI suite under Wine: $passed tests passed, ${#left_out[@]} left out"
exit $failed
