# Sourced by the Wine scripts: `text_as_on_linux WHAT LINUX-RUN WINDOWS-PROGRAM ARGUMENT...`
# runs LINUX-RUN (a command or function) and WINDOWS-PROGRAM under Wine with the same arguments
# and fails unless the exit statuses are the same and standard output and error are the Linux
# bytes with each line end CR LF, as Windows writes text. WHAT names the Windows program and
# its Linux twin in the message.
text_as_on_linux() {
  local what=$1 linux_run=$2 windows_program=$3 want=0 got=0
  shift 3
  "$linux_run" "$@" > linux.out 2> linux.err || want=$?
  wine "$windows_program" "$@" > windows.out 2> windows.err || got=$?
  if [ "$want" != "$got" ]; then
    echo "$what $*: exit status $got, the Linux one's $want" >&2
    exit 1
  fi
  sed 's/$/\r/' linux.out | cmp - windows.out
  sed 's/$/\r/' linux.err | cmp - windows.err
}
