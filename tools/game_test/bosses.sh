#!/usr/bin/env bash
# Sets the test bot on each boss, alone, over many seeds and tallies how long each fight lasted and how much
# of the hero's health the boss took, by hero. The bot only presses on and never dodges, and it cannot die
# (its hero still staggers when hit), so a share above 100 % is a fight that a player who does not dodge
# would lose.
# usage: tools/game_test/bosses.sh [-j JOBS] [-d DIFFICULTY] [-l 'LEVELS'] [-c 'HEROES'] [-g GAME] [-r] [-w] RUNS [OUT_DIR]
# RUNS seeds are shared out among the heroes (default 1 to 4) of each boss level (default 104 204 304 407),
# on the difficulty the menu offers a new player (200). Each run keeps its folder in OUT_DIR (default
# /tmp/duskmere-bosses); a run with no line for its fight counts as unfinished. With -r a hero with a bow or
# an orb keeps a few paces off and circles the boss, as a person would, which dodges most aimed blows.
# A run that jumps to a boss level plays it on the first difficulty, or the last one the profile chose, whatever
# -d says; with -w each run starts at the beginning instead and plays its way to the boss on the difficulty asked
# for, as a fresh hero would.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
jobs=4 difficulty=200 levels="104 204 304 407" heroes="1 2 3 4" game=$root/build/release/duskmere range=false
whole=false
while getopts "j:d:l:c:g:rw" option; do
  case $option in
    j) jobs=$OPTARG ;;
    d) difficulty=$OPTARG ;;
    l) levels=$OPTARG ;;
    c) heroes=$OPTARG ;;
    g) game=$(readlink -f "$OPTARG") ;;
    r) range=true ;;
    w) whole=true ;;
    *) sed -n 6p "$0" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# >= 1)) || { sed -n 6p "$0" >&2 && exit 2; }
runs=$1 out=${2:-/tmp/duskmere-bosses}
mkdir -p "$out"

play() {
  local level=$1 hero=$2 seed=$3 dir=$out/$1-$2-$3
  rm -rf "$dir" && mkdir -p "$dir"
  local start=$level
  [[ $whole == true ]] && start=-1
  # Ten minutes of play without a kill ends the run as stuck well within this, headless.
  timeout -k 5 "$([[ $whole == true ]] && echo 900 || echo 300)" "$game" --headless --seed "$seed" --data-dir "$dir/data" \
    "testArgs:{\"working_directory\":\"$dir/test\",\"start_level_id\":$start,\"end_level_id\":$level,\
\"character_id\":$hero,\"partner_id\":0,\"difficulty_id\":$difficulty,\"enable_boss_spec\":false,\
\"test_game_save\":false,\"keep_range\":$range,\"clear_the_way\":true,\"play_the_pair\":true,\"report_boss_fights\":true}" >"$dir/stdout" 2>&1 || true
  grep -ah "Boss fight: monster" "$dir/test/log.txt" "$dir/stdout" 2>/dev/null | head -1 >"$dir/fight" || true
}
export -f play
export out game difficulty range whole

read -ra heroList <<<"$heroes"
for level in $levels; do
  for ((i = 0; i < runs; ++i)); do echo "$level ${heroList[i % ${#heroList[@]}]} $((1000 + i))"; done
done | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _

# Tabulates: boss level, hero, runs, unfinished, then the time to kill, the share of health taken and the
# share taken in the boss's worst 7 seconds and when all of the hero's health had been taken, each as median
# (least-most).
for level in $levels; do
  for dir in "$out/$level"-*; do
    line=$(cat "$dir/fight" 2>/dev/null || true)
    hero=${dir#"$out/$level-"} hero=${hero%%-*}
    if [[ $line =~ down\ after\ ([0-9.]+)\ s,\ hero\ [0-9]+\ took\ ([0-9]+)\ of\ ([0-9]+).*at\ most\ ([0-9]+)\ in ]]; then
      fell=-
      [[ $line =~ taken\ after\ ([0-9.]+)\ s ]] && fell=${BASH_REMATCH[1]}
      [[ $line =~ down\ after\ ([0-9.]+)\ s,\ hero\ [0-9]+\ took\ ([0-9]+)\ of\ ([0-9]+).*at\ most\ ([0-9]+)\ in ]]
      echo "$level $hero ${BASH_REMATCH[1]} $((100 * BASH_REMATCH[2] / BASH_REMATCH[3]))" \
        "$((100 * BASH_REMATCH[4] / BASH_REMATCH[3])) $fell"
    else
      echo "$level $hero - - - -"
    fi
  done
done | python3 -c '
import sys, statistics
rows = {}
for level, hero, time, share, burst, fell in (line.split() for line in sys.stdin):
    rows.setdefault((level, hero), []).append(
        None if time == "-" else (float(time), int(share), int(burst), None if fell == "-" else float(fell)))
def spread(values):
    return f"{statistics.median(values):.0f} ({min(values):.0f}-{max(values):.0f})" if values else "-"
print("%5s %4s %4s %10s  %16s  %16s  %16s  %16s" % ("boss", "hero", "runs", "unfinished", "time to kill s",
                                                  "health taken %", "worst 7 s %", "all taken at s"))
for (level, hero), fights in sorted(rows.items()):
    done = [f for f in fights if f]
    print(f"{level:>5} {hero:>4} {len(fights):>4} {len(fights) - len(done):>10}  "
          f"{spread([f[0] for f in done]):>16}  {spread([f[1] for f in done]):>16}  "
          f"{spread([f[2] for f in done]):>16}  "
          f"{spread([f[3] for f in done if f[3] is not None]):>16} ({sum(f[3] is None for f in done)} never)")
'
