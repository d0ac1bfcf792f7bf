#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs each on its seeds, taken from
# the generated media and fuzz/seeds/, for the given number of seconds (default 3). The corpus
# each run grows is kept in build/fuzz/corpus/ for the next one; findings land in
# build/fuzz/findings/. Exit 1 when a target found a crash, a leak or a hang.
#   scripts/fuzz.sh [SECONDS [TARGET...]]     e.g. scripts/fuzz.sh 600 table map
# Jobs per target: FUZZ_JOBS (default 1). The readers' own messages on stderr are dropped; the
# fuzzer's and the sanitizers' reports are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
shift || true
root=$PWD
dir=$root/build/fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j "$(nproc)"

data=$dir/data
# Seeds of each target: globs under the generated data folder (d:) or the sources (s:).
declare -A seeds=(
  [table]="d:media/properties/*.csv"
  [ini]="d:version"
  [map]="d:media/maps/*.map"
  [particle]="d:media/particles/*.psi"
  [profile]=""
  [settings]=""
  [manifest]="d:media/properties/resources.xml"
  [font_descriptor]="d:media/fonts/*.txt"
  [script]=""
  [command_line]=""
  [image]="d:media/images/border_*.png d:media/images/particle*.png d:media/images/b_*.png"
  [sound]="d:media/sounds/click*.ogg d:media/sounds/take.ogg d:media/sounds/shoot_ground*.ogg"
  [song]="d:media/sounds/click*.ogg d:media/sounds/take.ogg"
  [map_source]="s:media/maps/*.txt"
  [particle_source]="s:media/particles/*.txt s:tools/psic/example.txt"
  [score_answer]=""
)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(table ini map particle profile settings manifest font_descriptor script
  command_line image sound song map_source particle_source score_answer)

jobs=()
[ "${FUZZ_JOBS:-1}" -gt 1 ] && jobs=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
mkdir -p "$dir/findings"
failed=()
for target in "${targets[@]}"; do
  [ -v "seeds[$target]" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  corpus=$dir/corpus/$target
  seed=$dir/seeds/$target
  rm -rf "$seed"
  mkdir -p "$corpus" "$seed"
  [ -d "fuzz/seeds/$target" ] && cp fuzz/seeds/$target/* "$seed/"
  for pattern in ${seeds[$target]}; do
    base=$data
    [ "${pattern%%:*}" = s ] && base=$root
    for file in $base/${pattern#*:}; do
      # Large files only slow every run; the small ones hold the same structure.
      [ -f "$file" ] && [ "$(stat -c %s "$file")" -le 262144 ] && cp "$file" "$seed/" || true
    done
  done
  echo "== $target: $seconds s, $(ls "$seed" | wc -l) seeds, $(ls "$corpus" | wc -l) in the corpus"
  log=$dir/findings/$target.log
  if ! (cd "$dir/findings" && TMPDIR=$dir/findings LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
        "$dir/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=262144 \
        -print_final_stats=1 -close_fd_mask=2 "${jobs[@]}" "$corpus" "$seed" >"$log" 2>&1); then
    failed+=("$target")
    tail -40 "$log"
  fi
  rm -f "$dir/findings"/fuzz-*
  grep -E "^stat::number_of_executed_units" "$log" | tail -1 || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (see $dir/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: no finding"
