#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Window tests run on Qt's
# offscreen platform; the OpenGL tests need an X display, which xvfb-run gives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 300
