#!/usr/bin/env bash
# Sets everything up and starts ZemioX on the bundled example model.
# Extra arguments replace the model path; ZEMIO_PROGRAM=Zemio starts the
# build without the 3D view.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
model=${1:-$PWD/examples/dipole.nec}
exec "build/root/exe/${ZEMIO_PROGRAM:-ZemioX}" "$model"
