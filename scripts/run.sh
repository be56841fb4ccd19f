#!/usr/bin/env bash
# Sets everything up and starts ZemioX on the given model, or on the
# example dipole. The arguments are the program's own (a model path,
# relative to the folder this script was started in); ZEMIO_PROGRAM=Zemio
# starts the build without the 3D view.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# Only what the program needs: both programs, the engine adapter and the
# root folder's layout (the tests and benchmarks are built by scripts/test.sh).
(cd "$repo" && bash scripts/install-deps.sh && bash scripts/build.sh ZemioX Zemio ZemioNec zemio_root)
[ $# -gt 0 ] || set -- "$repo/build/root/examples/dipole.nec"
exec "$repo/build/root/exe/${ZEMIO_PROGRAM:-ZemioX}" "$@"
