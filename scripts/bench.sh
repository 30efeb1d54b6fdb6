#!/usr/bin/env bash
# Builds the benchmark in its own folder (build-bench, optimised) and prints its table:
# start-up, handler latency and peak memory of Korvel against a bare window; then
# `korvel --generate` of each example against `korvel --version`.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
korvel_need_packages "${KORVEL_BUILD_PACKAGES[@]}"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target korvel_bench korvel_generate_bench -j"$(nproc)" >/dev/null
build-bench/bench/korvel_bench "$@"
echo
exec build-bench/bench/korvel_generate_bench "$@"
