#!/usr/bin/env bash
# Builds Korvel with its tests and runs them all (GUI tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
korvel_need_packages "${KORVEL_BUILD_PACKAGES[@]}" "${KORVEL_TEST_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
