#!/usr/bin/env bash
# What the game costs drawn by Mesa's software renderer, as on a machine without graphics drivers, beside
# Debian's flare-game: each on a virtual display of its own (Xvfb) at 1280x720, from a fresh data folder, the
# two taking turns. Each round measures the processor time of our title, of flare's title and of our first
# level while the hero walks to and fro, over the same span, in cores (1 is one core kept busy), and our frames
# a second, run and painted, from the game's own count in its log.
#
# usage: tools/software_render.sh [ROUNDS] [SECONDS] [GAME]   (3 rounds of 20 s and build/release/duskmere)
# Needs Xvfb, xdotool, xwd (x11-apps) and flare-game. Displays :33 and :36, or SOFTWARE_RENDER_DISPLAYS="N M".
# SOFTWARE_RENDER_SHOTS=DIR keeps a picture of each scene as it was measured.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/..
rounds=${1:-3}
seconds=${2:-20}
game=$(readlink -f "${3:-$root/build/release/duskmere}")
read -r ours_display flare_display <<<"${SOFTWARE_RENDER_DISPLAYS:-33 36}"
flare=${FLARE:-/usr/games/flare}
source "$root/tools/virtual_displays.sh"
require_tools software_render Xvfb xdotool xwd python3 "$flare" "$game"
start_displays software_render "" "$ours_display" "$flare_display"

python3 - "$rounds" "$seconds" "$work" "$game" "$flare" "$ours_display" "$flare_display" \
  "${SOFTWARE_RENDER_SHOTS:-}" <<'PY'
import hashlib, os, re, shutil, signal, statistics, subprocess, sys, threading, time

rounds, seconds, work, game, flare, ours_display, flare_display, shots = sys.argv[1:]
rounds, seconds = int(rounds), float(seconds)
ticks = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    try:
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    except FileNotFoundError:
        sys.exit(f"software_render: the program {pid} ended before it was measured")
    return (int(fields[11]) + int(fields[12])) / ticks  # user and system time of all its threads

def picture(display):
    capture = subprocess.run(["xwd", "-root", "-silent", "-display", ":" + display], capture_output=True,
                             timeout=30).stdout
    return hashlib.sha1(capture).digest()

# A menu that is still paints nothing: the picture it settles on, once two looks a moment apart agree.
def settled(display, timeout=60):
    deadline, last = time.monotonic() + timeout, picture(display)
    while time.monotonic() < deadline:
        time.sleep(0.4)
        now = picture(display)
        if now == last:
            return now
        last = now
    sys.exit(f"software_render: the screen of :{display} did not settle in {timeout:.0f} s")

def lines(log):
    return open(log).read().splitlines()

def wait_for_line(log, pattern, since, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(re.search(pattern, line) for line in lines(log)[since:]):
            return
        time.sleep(0.3)
    sys.exit(f"software_render: the game did not log {pattern!r} within {timeout:.0f} s")

# Each key waits for the screen before it to hold still, and counts once the game has answered it by a change
# of the picture. A press that lands while a menu is still coming, or while it holds its input a moment, is given
# again.
def press(display, key):
    env = dict(os.environ, DISPLAY=":" + display)
    before = settled(display)
    for _ in range(4):
        subprocess.run(["xdotool", "key", key], env=env, check=False, timeout=10)
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline:
            if picture(display) != before:
                return
            time.sleep(0.2)
    sys.exit(f"software_render: the game on :{display} did not answer the key {key}")

# The first screen is up once the window has drawn something and then holds still: the picture of the empty
# display is what the window covers.
def first_screen(display, timeout):
    deadline, empty = time.monotonic() + timeout, picture(display)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        if picture(display) != empty:
            return settled(display)
    sys.exit(f"software_render: the game on :{display} showed nothing within {timeout:.0f} s")

def walk(display, until):
    env = dict(os.environ, DISPLAY=":" + display)
    while not until.is_set():
        for key in ("d", "a"):
            subprocess.run(["xdotool", "keydown", key], env=env, check=False, timeout=10)
            until.wait(1.2)
            subprocess.run(["xdotool", "keyup", key], env=env, check=False, timeout=10)

def shoot(display, name):
    if not shots:
        return
    os.makedirs(shots, exist_ok=True)
    capture = subprocess.run(["xwd", "-root", "-silent", "-display", ":" + display], capture_output=True,
                             timeout=30).stdout
    with open(os.path.join(shots, name + ".xwd"), "wb") as out:
        out.write(capture)

def launch(command, display, home, log):
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, DISPLAY=":" + display, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_CACHE_HOME=home + "/cache", DUSKMERE_VERBOSE="1")
    if command[0] == flare:
        # Its window at the same size as ours, and straight to its title.
        os.makedirs(home + "/config/flare")
        with open(home + "/config/flare/settings.txt", "w") as settings:
            settings.write("resolution_w=1280\nresolution_h=720\nmove_type_dimissed=1\n")
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=open(log, "w"),
                            start_new_session=True)

def measure(program, log, display, name, moving=False):
    shoot(display, name)
    told = len(open(log).read().splitlines())
    stop = threading.Event()
    walker = threading.Thread(target=walk, args=(display, stop)) if moving else None
    if walker:
        walker.start()
    before, started = cpu_seconds(program.pid), time.monotonic()
    time.sleep(seconds)
    cores = (cpu_seconds(program.pid) - before) / (time.monotonic() - started)
    stop.set()
    if walker:
        walker.join()
    counts = [tuple(map(float, found.groups())) for line in open(log).read().splitlines()[told:]
              if (found := re.search(r"([\d.]+) a second run, ([\d.]+) painted", line))]
    return cores, counts

def end(program):
    try:
        os.killpg(program.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    program.wait(timeout=30)
    time.sleep(0.5)

def ours(level):
    log = work + "/ours.log"
    program = launch([game], ours_display, work + "/ours", log)
    first_screen(ours_display, 120)
    press(ours_display, "r")  # the controls are asked for at the first start
    settled(ours_display)
    if level:
        # A new run without the tutorial, Halden leading Vessa, the first depth; the heroes' film plays out,
        # and the level has begun once its map is drawn.
        for key in ("Return", "r", "Return", "Right", "Return", "Return"):
            press(ours_display, key)
        told = len(lines(log))
        press(ours_display, "Return")
        wait_for_line(log, r"\[MiniMap\] Set MiniCamera", told, 300)
        time.sleep(2)
    result = measure(program, log, ours_display, "level" if level else "title", moving=level)
    end(program)
    return result

def theirs():
    log = work + "/flare.log"
    program = launch([flare], flare_display, work + "/flare", log)
    time.sleep(8)
    result = measure(program, log, flare_display, "flare-title")
    end(program)
    return result

def rate(counts, which):
    return f"{statistics.median(c[which] for c in counts):.0f}" if counts else "?"

print("load average: " + " ".join(open("/proc/loadavg").read().split()[:3]), flush=True)
title, flare_title, level = [], [], []
for round in range(rounds):
    cores, counts = ours(level=False)
    title.append(cores)
    theirs_cores, _ = theirs()
    flare_title.append(theirs_cores)
    level_cores, level_counts = ours(level=True)
    level.append(level_cores)
    print(f"round {round + 1}: title {cores:.2f} cores ({rate(counts, 1)} painted a second), "
          f"flare's title {theirs_cores:.2f}; level {level_cores:.2f} cores at {rate(level_counts, 1)} "
          f"painted a second ({rate(level_counts, 0)} run)", flush=True)
print(f"medians of {rounds}: title {statistics.median(title):.2f} cores, flare's title "
      f"{statistics.median(flare_title):.2f}, level {statistics.median(level):.2f}")
print("load average: " + " ".join(open("/proc/loadavg").read().split()[:3]))
PY
