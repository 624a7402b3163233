#!/usr/bin/env bash
# Builds and runs every test: once normally, once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
export SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

bash "$root/scripts/build.sh" "$root/build" -DQUENDRA_BENCH=ON -DQUENDRA_WERROR=ON
(cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 300)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash "$root/scripts/build.sh" "$root/build-asan" -DQUENDRA_SANITIZE=ON -DQUENDRA_BENCH=OFF -DQUENDRA_WERROR=ON
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs" --timeout 600)
