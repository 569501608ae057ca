#!/bin/sh
# The editor's program itself on a virtual display: a data folder that cannot be used ends it at
# once with code 1; the content kit's data folder opens the main dialog, still up two seconds on.
set -u
program=$1
data=$2
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
if "$program" --data=/nonexistent/folder --user="$user"; then
  echo "the editor started without a data folder"
  exit 1
fi
"$program" --data="$data" --user="$user" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the editor ended on its own at start (code $?)"
  exit 1
fi
kill "$pid"
wait "$pid" 2>/dev/null
echo "the editor's main dialog was up"
exit 0
