#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in their own build folder (default
# build-fuzz/); see docs/FUZZING.md. The test run builds them too (into
# build/fuzz/), so that the targets and this script keep building.
# The targets are targets of that build (tests/fuzz/CMakeLists.txt): they
# and the libraries they link are built side by side, with a job per core
# (CMAKE_BUILD_PARALLEL_LEVEL sets another count), and a later run builds
# only what changed. ccache, where installed, keeps the compiler's results.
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

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The logic libraries are instrumented for the fuzzer's coverage; the
# targets add libFuzzer's main.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="${sanitize[*]} -fsanitize=fuzzer-no-link" -DZEMIO_FUZZ_TARGETS=ON >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --build "$build" --target fuzz_targets
for src in "$root"/tests/fuzz/*_fuzz.cpp; do
  target="$build/$(basename "$src" .cpp)"
  [ -x "$target" ] || { echo "tests/fuzz/build.sh: $target was not built" >&2; exit 1; }
  echo "built $target"
done
