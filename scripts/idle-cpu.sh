#!/usr/bin/env bash
# Measures the share of one core the game takes on its idle title screen in a real window:
# starts an Xvfb display (the xvfb package; not part of the set-up), runs the Release game
# there, waits for the loading and samples its CPU time for ten seconds.
#   scripts/idle-cpu.sh [GAME [DATA]] [-- game options]    e.g. scripts/idle-cpu.sh -- --fullscreen
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/quindaraveth}
data=${2:-build/release/data}
shift $(( $# < 2 ? $# : 2 )) || true
[ "${1:-}" = "--" ] && shift
command -v Xvfb >/dev/null || { echo "idle-cpu.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
[ -x "$game" ] || { echo "idle-cpu.sh: no game at $game (./play.sh builds build/release)" >&2; exit 2; }
display=:$((70 + RANDOM % 20))
user=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game_pid $xvfb 2>/dev/null || true; rm -rf "$user"' EXIT
sleep 1
DISPLAY=$display "$game" --data "$data" --user-dir "$user" "$@" >/dev/null 2>&1 &
game_pid=$!
sleep 8
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
echo "idle title screen: $(( (after - before) * 100 / (10 * $(getconf CLK_TCK)) )) % of a core"
