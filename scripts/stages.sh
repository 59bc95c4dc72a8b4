# The stages of scripts/test: each stage is a shell function; stages given
# together run side by side, and each one's output is printed whole, in
# order, once all have ended. Sourced; needs LOGS (a folder for the output)
# and sets status=1 when a stage failed.

# Runs the given stages side by side; prints each one's output whole, in
# order; fails when any failed. Every stage runs with -e in force, so it
# fails at its first failing command, wherever that stands in it.
parallel() {
  local name pids=() names=() rc=0
  for name in "$@"; do
    ( set -euo pipefail; "$name" ) >"$LOGS/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      rc=1
      echo "FAILED stage: ${names[$i]}" >>"$LOGS/${names[$i]}.log"
    fi
    cat "$LOGS/${names[$i]}.log"
  done
  return $rc
}

stage() { # name: runs the stages given after it side by side, and says how long they took
  local t=$SECONDS name=$1 rc
  shift
  # Not "parallel || status=1": bash ignores -e in all that a command of such
  # a list runs, subshells included, and a stage's failed step would pass.
  set +e
  parallel "$@"
  rc=$?
  set -e
  [ $rc -eq 0 ] || status=1
  echo "== $name took $((SECONDS - t)) s"
}
