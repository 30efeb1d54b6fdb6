#!/usr/bin/env bash
# Builds Korvel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
korvel_need_packages "${KORVEL_BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF
cmake --build build --target korvel -j"$(nproc)"
exec build/korvel
