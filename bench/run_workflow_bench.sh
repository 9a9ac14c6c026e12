#!/bin/sh
# Builds Datewell in Release and runs the workflow benchmark headless.
# Options are passed on to the benchmark, for example:
#   bench/run_workflow_bench.sh --files 300 --rows 5000 --rounds 3
# Build folder: $DATEWELL_BENCH_BUILD (default build-bench); parallel jobs:
# $DATEWELL_BENCH_JOBS (default 2).
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${DATEWELL_BENCH_BUILD:-$source_dir/build-bench}
jobs=${DATEWELL_BENCH_JOBS:-2}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDATEWELL_BUILD_TESTS=OFF -DDATEWELL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" --target workflow_bench

QT_QPA_PLATFORM=offscreen exec "$build_dir/bench/workflow_bench" "$@"
