#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in their own build folder (default
# build-fuzz/). Not part of the normal build or of CI; see docs/FUZZING.md.
#   tests/fuzz/build.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-fuzz}"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

# The logic libraries, instrumented for the fuzzer's coverage.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target zcharts_lib zpattern_lib ztools_matching_lib zoptimizer_lib zhfprop_lib zrun zmodel zshell_lib zplatform_core zplatform_spawn zeditors_grd zeditors_ed zview3d_lib

for src in "$root"/tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  # The plot composition and the capture arithmetic live beside their
  # windows in export/; their widget-free sources are compiled in.
  extra=()
  if [ "$name" = gplsav_fuzz ]; then extra=("$root/export/GplCompose.cpp" "$root/export/CapMath.cpp"); fi
  # The geometry editor's wire operations live beside its window.
  if [ "$name" = cadpaste_fuzz ]; then extra=("$root/editors/geometry/CadOps.cpp" "$root/editors/geometry/CadCore.cpp"); fi
  if [ "$name" = cadkeep_fuzz ]; then extra=("$root/editors/geometry/CadDeck.cpp" "$root/editors/geometry/CadOps.cpp" "$root/editors/geometry/CadCore.cpp"); fi
  clang++ -std=c++20 -g -O1 $sanitize -fsanitize=fuzzer -I"$root" "$src" "${extra[@]}" \
    -Wl,--start-group "$build/libzview3d_lib.a" "$build/libzeditors_ed.a" "$build/libzeditors_grd.a" "$build/libzcharts_lib.a" "$build/libzpattern_lib.a" "$build/libztools_matching_lib.a" "$build/libzoptimizer_lib.a" "$build/libzhfprop_lib.a" "$build/libzrun.a" "$build/libzmodel.a" "$build/libzshell_lib.a" "$build/libzplatform_core.a" "$build/libzplatform_spawn.a" -Wl,--end-group \
    $(pkg-config --cflags --libs Qt6Core) -o "$build/$name"
  echo "built $build/$name"
done
