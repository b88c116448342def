#!/usr/bin/env bash
# Times the parallel scan side by side with the floor walker, gdu, ncdu and du on one tree, in one run,
# with a warm cache (or a cold one), and prints one table.
#
#   bench/compare.sh [TREE]
#
# Without TREE, a synthetic tree of 1,000,000 files in 50,000 folders is generated in a temporary folder
# (FILES, FOLDERS and FANOUT override the shape) and removed at the end. ROUNDS and RUNS (default 3
# each) set how often every tool is timed; BUILD (default build-bench) is the build folder, configured in
# Release when missing. COLD=1 empties the system's file caches before every run instead of warming up
# (as root only: it writes /proc/sys/vm/drop_caches).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$repo/build-bench}"
rounds="${ROUNDS:-3}"
runs="${RUNS:-3}"

# The tools compared against come from Debian.
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v gdu >/dev/null || need+=(gdu)
command -v ncdu >/dev/null || need+=(ncdu)
command -v jq >/dev/null || need+=(jq)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$repo" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DQUARROW_BUILD_APP=OFF \
    -DQUARROW_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target scan_bench floor_walk make_tree -j 8 >/dev/null
bin="$build/bench"

workdir="$(mktemp -d "${TMPDIR:-/tmp}/quarrow-compare.XXXXXX")"
cleanup() { rm -rf "$workdir"; }
trap cleanup EXIT

tree="${1:-}"
if [ -z "$tree" ]; then
  tree="$workdir/tree"
  echo "generating ${FILES:-1000000} files in ${FOLDERS:-50000} folders under $tree"
  "$bin/make_tree" "$tree" --files "${FILES:-1000000}" --folders "${FOLDERS:-50000}" --fanout "${FANOUT:-8}" >/dev/null
  sync
fi

# The scanner runs max(4, 2 × processors of this process's affinity) workers; the floor is also timed
# with that many threads so that the comparison does not hinge on the thread count alone.
processors="$(nproc)"
scanner_threads=$(( 2 * processors > 4 ? 2 * processors : 4 ))

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); processors: $processors"
echo "scan_bench:   $("$bin/scan_bench" "$tree")"
echo "floor_walk 8: $("$bin/floor_walk" "$tree" 8)"

# Other work on the machine comes and goes, so the tools take turns: ROUNDS rounds, each timing every
# tool RUNS times after one warm-up, and the table gives the median and the best of all runs.
cache=(--warmup 1)
if [ "${COLD:-0}" = 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then echo "COLD=1 needs root" >&2; exit 1; fi
  cache=(--prepare "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'")
fi
for round in $(seq 1 "$rounds"); do
  hyperfine -N --style none "${cache[@]}" --runs "$runs" --export-json "$workdir/round$round.json" \
    -n scan_bench "$bin/scan_bench '$tree'" \
    -n "floor_walk 8" "$bin/floor_walk '$tree' 8" \
    -n "floor_walk $scanner_threads" "$bin/floor_walk '$tree' $scanner_threads" \
    -n gdu "gdu -n -p -c -s '$tree'" \
    -n ncdu "ncdu -0 -o /dev/null '$tree'" \
    -n "du -s" "du -s '$tree'" >/dev/null 2>"$workdir/hyperfine.log" || { cat "$workdir/hyperfine.log" >&2; exit 1; }
done

echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-16s %9s %9s %9s %12s %12s\n' tool median_s min_s "gdu/tool" "tool/floor8" "tool/floor$scanner_threads"
jq -rs --arg wide "floor_walk $scanner_threads" '
  def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;
  [.[].results[]] | group_by(.command)
  | map({key: .[0].command, value: (map(.times) | add)}) | from_entries as $t
  | ($t | map_values({median: median, min: min})) as $s
  | ["scan_bench", "floor_walk 8", $wide, "gdu", "ncdu", "du -s"][] as $name
  | [$name, $s[$name].median, $s[$name].min, ($s["gdu"].median / $s[$name].median),
     ($s[$name].median / $s["floor_walk 8"].median), ($s[$name].median / $s[$wide].median)]
  | @tsv' "$workdir"/round*.json |
  while IFS=$'\t' read -r name median min vs_gdu vs_floor vs_wide; do
    printf '%-16s %9.3f %9.3f %9.2f %12.2f %12.2f\n' "$name" "$median" "$min" "$vs_gdu" "$vs_floor" "$vs_wide"
  done
