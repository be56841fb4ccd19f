#!/usr/bin/env bash
# Configures and builds everything into build/ (programs in build/root/exe).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build --parallel "$(nproc)"
