#!/usr/bin/env bash
# Start-up against the floor of SDL2 itself, under Xvfb: the game and a bare
# SDL2 program (tests/window/bare_sdl.cpp: the same 640 x 480 unaccelerated
# window, filled and shown once) run in turn, RUNS times each, both ended by
# a preloaded library the moment their first frame is on the screen
# (tests/window/first_frame_exit.cpp). Each run's wall time, CPU time (user
# and system) and page faults are the kernel's figures for the process.
# Both run with the settings the game gives itself (the compose file, the
# D-Bus address, the x11 driver), so the bare program is not held to work
# the game skips.
#   scripts/startup_floor.sh [RUNS]      (default 20)
# GAME=path runs another build of the game (for a before and after).
# Prints the medians (with min and max) and the game's medians over the
# bare program's. Wanted: at most 1 in wall time and in CPU.
set -euo pipefail
runs=${1:-20}
game=${GAME:-build/default/crunchtime}
bare=build/default/bare_sdl
preload=build/default/libfirst_frame_exit.so
for p in "$game" "$bare" "$preload"; do
  [[ -e $p ]] || { echo "$p is missing: build first (cmake --build --preset default)" >&2; exit 1; }
done
bare=$(realpath "$bare") preload=$(realpath "$preload") game=$(realpath "$game")
set -- "$game"
source "$(dirname "$0")/../tests/window/lib.bash"

wt_enter_scratch
wt_start_display
python3 - "$runs" "$preload" "$game" "$bare" <<'PY'
import os, statistics, subprocess, sys, time

runs, preload, game, bare = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
env = dict(os.environ, LD_PRELOAD=preload)
# What the game sets for itself before SDL starts (no compose table, no
# D-Bus daemon, X's driver asked for by name), given to both so that
# neither is measured with work the other skips.
env.update(XCOMPOSEFILE="/dev/null", DBUS_SESSION_BUS_ADDRESS="disabled:", SDL_VIDEODRIVER="x11")


def once(path):
    t0 = time.perf_counter()
    p = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("%s did not reach its first frame: %s" % (path, p.stderr.read().decode()))
    return wall * 1000, (ru.ru_utime + ru.ru_stime) * 1000, ru.ru_minflt + ru.ru_majflt


once(game), once(bare)  # both start from warm file caches
got = {"game": [], "bare SDL": []}
for _ in range(runs):
    got["game"].append(once(game))
    got["bare SDL"].append(once(bare))
med = {}
for who, rows in got.items():
    cols = list(zip(*rows))
    med[who] = [statistics.median(c) for c in cols]
    print("%-8s: first frame %.1f ms (%.1f to %.1f), CPU %.1f ms (%.1f to %.1f), %d page faults, %d runs"
          % (who, med[who][0], min(cols[0]), max(cols[0]), med[who][1], min(cols[1]), max(cols[1]),
             med[who][2], len(rows)))
g, b = med["game"], med["bare SDL"]
print("game / bare SDL (medians): wall %.2f, CPU %.2f, page faults %.2f"
      % (g[0] / b[0], g[1] / b[1], g[2] / b[2]))
PY
