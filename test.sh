#!/usr/bin/env bash
# Installs what is missing, builds both editions with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; then replays the fuzzers' seeds and runs each fuzzer for a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)
for edition in developer publisher; do
  dir=build/test-$edition
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DQUINDARAVETH_EDITION=$edition
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
done
scripts/fuzz.sh 3
