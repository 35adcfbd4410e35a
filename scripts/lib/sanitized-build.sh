# Sourced by scripts/sanitize and scripts/fuzz, which share build-fuzz/: every target built with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer (and libFuzzer's coverage), configured
# alike so that neither makes the other build everything again.
#   sanitized_build [TARGET...]   all targets when none is named
sanitized_build() {
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUOR_FUZZ=ON \
    -DVELQUOR_BUILD_BENCH=OFF >/dev/null
  if (($# == 0)); then
    cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)"
  else
    cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target "$@"
  fi
}
