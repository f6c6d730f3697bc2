#!/usr/bin/env bash
# Runs every benchmark and prints one table: the study screen, exam and
# viewer statements at banks of 400, 20,000 and 200,000 questions against the
# naive way, the question switch, the practice sheet's recalculation, and
# start-up and memory against a bare Qt program. Writes the table into bench/RESULTS.md. Not part of the tests.
#
#   bench/run.sh                         (after ./test.sh has set up the machine)
#   VELMORA_BENCH_SIZES="400" bench/run.sh   a quick look at one size
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
started=$(date +%s)
build=build
sizes=${VELMORA_BENCH_SIZES:-400 20000 200000}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
echo "Building the program and the benchmarks ..."
cmake --build "$build" -j"$(nproc)" --target stage bench_all velmora-demobank >/dev/null

# The banks, rebuilt only when the builder has changed. Benchmarks copy them.
banks=$build/bench-banks
builder=$build/tools/demobank/velmora-demobank
mkdir -p "$banks"
for n in $sizes; do
  if [ ! -f "$banks/$n/data/crvbank.db" ] || [ "$builder" -nt "$banks/$n/data/crvbank.db" ]; then
    echo "Building a bank of $n questions ..."
    "$builder" --out "$banks/$n" --size "$n" --no-programs --force
  fi
done
rm -rf "$banks"/work-*

results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"

echo "Data layer and lists (offscreen) ..."
QT_QPA_PLATFORM=offscreen VELMORA_BENCH_BANKS="$root/$banks" VELMORA_BENCH_SIZES="$sizes" \
  "$build/bench/bench_data" --benchmark_out="$results/data.json" --benchmark_out_format=json \
  >"$results/data.log" 2>&1 || { tail -20 "$results/data.log"; exit 1; }

echo "Practice sheet's recalculation ..."
"$build/bench/bench_sim_recalc" --benchmark_out="$results/sim_recalc.json" --benchmark_out_format=json \
  >"$results/sim_recalc.log" 2>&1 || { tail -20 "$results/sim_recalc.log"; exit 1; }

echo "Practice sheet's steps over whole columns ..."
"$build/bench/bench_sim_blocks" --benchmark_out="$results/sim_blocks.json" --benchmark_out_format=json \
  >"$results/sim_blocks.log" 2>&1 || { tail -20 "$results/sim_blocks.log"; exit 1; }

echo "Question switch, start-up and memory (Xvfb) ..."
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  set -e
  for program in bench_question_launch bench_viewer_page bench_startup bench_sim_grid; do
    "$1/bench/$program" --benchmark_out="$2/$program.json" --benchmark_out_format=json
  done
' sh "$build" "$results" >"$results/x11.log" 2>&1 || { tail -20 "$results/x11.log"; exit 1; }

model=$(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -1)
cores=$(nproc)
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
command="bench/run.sh"
[ -n "${VELMORA_BENCH_SIZES:-}" ] && command="VELMORA_BENCH_SIZES=\"$sizes\" bench/run.sh"
echo
"$build/bench/velmora-bench-report" --out bench/RESULTS.md \
  --machine "$model, $cores cores, $memory RAM, $(uname -sr), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)" \
  --command "$command" --seconds "$(( $(date +%s) - started ))" \
  "$results"/*.json
echo
echo "Written to bench/RESULTS.md (raw results and logs in $results/)."
