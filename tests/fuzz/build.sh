#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in their own build folder (default
# build-fuzz/); see docs/FUZZING.md. The test run builds them too (into
# build/fuzz/), so that the targets and this script keep building.
# CMAKE_BUILD_PARALLEL_LEVEL sets the jobs of the library build (ninja's
# default otherwise).
#   tests/fuzz/build.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-fuzz}"
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)

# Without clang and its fuzzer runtime nothing can be built; a partial test
# run (ZEMIO_ALLOW_MISSING_TOOLS=1) counts the check as skipped (77).
probe='extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }'
if ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "tests/fuzz/build.sh: clang++ with its fuzzer runtime is missing (apt-get install clang libclang-rt-14-dev)" >&2
  [ "${ZEMIO_ALLOW_MISSING_TOOLS:-}" = 1 ] && exit 77
  exit 1
fi

# The logic libraries the targets link, instrumented for the fuzzer's
# coverage; the link takes them as one group, so their order is free.
libs=(zview3d_lib zeditors_ed zeditors_grd zcharts_lib zpattern_lib ztools_matching_lib zoptimizer_lib
      zhfprop_lib zrun zadapter zmodel zshell_lib zplatform_core zplatform_x11 zplatform_spawn)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="${sanitize[*]} -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target "${libs[@]}"
archives=()
for lib in "${libs[@]}"; do archives+=("$build/lib$lib.a"); done

# The geometry editor's widget-free sources, compiled into its targets.
cad=("$root/editors/geometry/CadOps.cpp" "$root/editors/geometry/CadCore.cpp" "$root/editors/geometry/CadFields.cpp")
for src in "$root"/tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  # The plot composition and the capture arithmetic live beside their
  # windows in export/; their widget-free sources are compiled in.
  extra=()
  if [ "$name" = gplsav_fuzz ]; then extra=("$root/export/GplCompose.cpp" "$root/export/CapMath.cpp"); fi
  # The geometry editor's wire operations live beside its window.
  if [ "$name" = cadpaste_fuzz ]; then extra=("${cad[@]}"); fi
  if [ "$name" = cadkeep_fuzz ]; then extra=("$root/editors/geometry/CadDeck.cpp" "${cad[@]}"); fi
  clang++ -std=c++20 -g -O1 "${sanitize[@]}" -fsanitize=fuzzer -I"$root" "$src" "${extra[@]}" \
    -Wl,--start-group "${archives[@]}" -Wl,--end-group \
    $(pkg-config --cflags --libs Qt6Core xcb xcb-ewmh xcb-icccm xcb-xtest xcb-xkb) -o "$build/$name"
  echo "built $build/$name"
done
