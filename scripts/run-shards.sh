#!/usr/bin/env bash
# Usage: scripts/run-shards.sh LOG PROGRAM [ARGS...]
# Runs a GoogleTest program split into shards (GoogleTest's own sharding: every test runs exactly
# once, in one of them), one per core at a time, each shard's output in LOG.N. The sanitizers slow
# a test program several times over and it runs on one core; its shards share the machine's cores.
# There are two shards per core, since a few slow tests (whole runs of velquo) would otherwise
# leave one shard running long after the others. Exits non-zero when a shard fails, after printing
# the end of its output.
set -euo pipefail
log=$1
shift
cores=$(nproc)
shards=$((2 * cores))
declare -A shard_of  # process id -> shard
running=0
status=0
finish_one() {
  local pid
  if ! wait -n -p pid; then
    tail -n 60 "$log.${shard_of[$pid]}" >&2
    status=1
  fi
  running=$((running - 1))
}
for ((i = 0; i < shards; i++)); do
  [ "$running" -lt "$cores" ] || finish_one
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i timeout 1800 "$@" >"$log.$i" 2>&1 &
  shard_of[$!]=$i
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do finish_one; done
exit $status
