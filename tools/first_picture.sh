#!/usr/bin/env bash
# How long the game takes to put its first picture in a real window, beside Debian's flare-game started the same
# way: each on a virtual display of its own, from a fresh data folder, the two taking turns. The time is from the
# launch until a capture of the display first finds a pixel that is not black.
#
# usage: tools/first_picture.sh [ROUNDS] [GAME]      (15 rounds and build/release/duskmere by default)
# Needs Xvfb, xwd (x11-apps) and flare-game. Displays :27 and :30, or FIRST_PICTURE_DISPLAYS="N M".
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/..
rounds=${1:-15}
game=$(readlink -f "${2:-$root/build/release/duskmere}")
read -r ours_display flare_display <<<"${FIRST_PICTURE_DISPLAYS:-27 30}"
flare=${FLARE:-/usr/games/flare}
source "$root/tools/virtual_displays.sh"
require_tools first_picture Xvfb xwd python3 "$flare" "$game"
start_displays first_picture "-br" "$ours_display" "$flare_display"

python3 - "$rounds" "$work" "$game" "$flare" "$ours_display" "$flare_display" <<'PY'
import os, shutil, signal, statistics, struct, subprocess, sys, time

rounds, work, game, flare, ours_display, flare_display = sys.argv[1:]
rounds = int(rounds)

def lit(capture):
    # An xwd file: its header's first word is the header's size, and the colour map follows it.
    header, = struct.unpack(">I", capture[:4])
    colours, = struct.unpack(">I", capture[76:80])
    pixels = capture[header + colours * 12:]
    return len(pixels.strip(b"\0")) > 0

def first_picture(command, display, home):
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, DISPLAY=":" + display, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_CACHE_HOME=home + "/cache")
    env.pop("DUSKMERE_VERBOSE", None)
    launched = time.monotonic()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        while time.monotonic() - launched < 60:
            taken = time.monotonic()
            capture = subprocess.run(["xwd", "-root", "-silent", "-display", ":" + display],
                                     capture_output=True).stdout
            if len(capture) > 100 and lit(capture):
                return taken - launched
            if program.poll() is not None:
                raise SystemExit(f"first_picture: {command[0]} ended before it showed anything")
        raise SystemExit(f"first_picture: {command[0]} showed nothing in a minute")
    finally:
        try:
            os.killpg(program.pid, signal.SIGKILL)
        except ProcessLookupError:  # it ended by itself
            pass
        program.wait()
        time.sleep(0.3)

ours, theirs = [], []
for round in range(rounds):
    ours.append(first_picture([game], ours_display, work + "/ours"))
    theirs.append(first_picture([flare], flare_display, work + "/flare"))
    print(f"round {round + 1:2}: ours {ours[-1]:.3f} s, flare {theirs[-1]:.3f} s", flush=True)
a, b = statistics.median(ours), statistics.median(theirs)
print(f"median of {rounds}: ours {a:.3f} s, flare {b:.3f} s = {a / b:.2f} x flare's")
print("load average: " + " ".join(open("/proc/loadavg").read().split()[:3]))
PY
