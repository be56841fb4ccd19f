#!/usr/bin/env bash
# Configures and builds into build/ (programs in build/root/exe): the given
# CMake targets, or every target (tests and benchmarks too) when none is
# given.
#   bash scripts/build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
if [ $# -gt 0 ]; then
  cmake --build build --parallel "$(nproc)" --target "$@"
else
  cmake --build build --parallel "$(nproc)"
fi
