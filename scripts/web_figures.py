#!/usr/bin/python3
"""Figures of the browser build, measured in one run on this machine
(--only picks some, A,B):

  weight   the page's files as a server that compresses nothing sends
           them, and what of them the first frame needs;
  visit    a first visit with 4x CPU throttling and 150 ms / 1.6 Mbit/s:
           time to the first frame against a page that fetches the same
           bytes (the two alternating) and against the floor, and every
           byte fetched until the worker kept the build, the worker's
           included;
  load     navigation to the first drawn frame on a local server; the
           same with 100,000 unrelated keys in the origin's localStorage,
           loads with and without them alternating;
  frame    the busiest frame in the browser against the same frame
           natively, the runs alternating (bench/frame_cost), warm (V8's
           optimised code) and cold (its baseline code, which the bench's
           half second runs);
  idle     CPU of the game's tab idle (pointer still) against a page that
           wakes every 500 ms to change a square, alternating: the tab's
           renderer alone, with the GPU process, and all of Chromium;
  pointer  the pointer moving over the apartment every 16 ms: the game's
           tab against a page that does nothing with the moves and one
           that paints a box at each, alternating, the same three ways;
           beside them the desktop game with its X server and the page
           made to use WebGL (--pointer-alone leaves those two out).

    make web && cmake --build --preset default --target frame_cost crunchtime
    scripts/web_figures.py [--loads 7] [--rounds 3] [--idle 10] [--settle 15]
        [--pointer 30] [--pointer-alone] [--only visit,pointer] [--web DIR]
        [--against DIR]
"""
import argparse
import base64
import glob
import json
import http.server
import os
import re
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "build", "web")
BENCH = os.path.join(ROOT, "build", "web-bench")
NATIVE = os.path.join(ROOT, "build", "default", "frame_cost")


def serve(directory):
    handler = lambda *a, **kw: Quiet(*a, directory=directory, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a):
        pass


def browser(extra=()):
    opts = webdriver.ChromeOptions()
    opts.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,760",
                "--disable-dev-shm-usage", "--no-first-run") + tuple(extra):
        opts.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)


def wait_for(driver, expr, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = driver.execute_script("return " + expr)
        if value is not None:
            return value
        time.sleep(0.02)
    raise SystemExit("web_figures: gave up waiting for " + expr)


FIRST_FRAME = ("index.html", "crunchtime.wasm.gz", "crunchtime.js.gz", "crunchtime.data.gz")


def page_weight(directory):
    # Every file of the page as a server that compresses nothing sends
    # them (the program, its script and the pictures are gzipped at build
    # time): what the first frame needs, and the rest, which the browser
    # and the worker fetch after it (the worker's script, the manifest and
    # the icons). What a first visit truly fetches: --only visit.
    sizes = {os.path.basename(p): os.path.getsize(p)
             for p in sorted(glob.glob(os.path.join(directory, "*")))}
    first_frame = FIRST_FRAME + ("crunchtime.wasm", "crunchtime.js")  # or a build before packing
    first = sum(n for f, n in sizes.items() if f in first_frame)
    print("page weight: %d bytes (%.3f MB) in all; the first frame needs %d (%.3f MB), the "
          "rest is %d" % (sum(sizes.values()), sum(sizes.values()) / 1e6, first, first / 1e6,
                          sum(sizes.values()) - first))
    for f, n in sizes.items():
        print("    %-22s %9d bytes%s" % (f, n, ", first frame" if f in first_frame else ""))


def first_frame(driver, url, loads):
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(url)
        times.append(wait_for(driver, "window.crunchtime && window.crunchtime.firstFrameMs"))
    print("navigation to first frame: median %.0f ms of %d loads (min %.0f, max %.0f)" %
          (statistics.median(times), loads, min(times), max(times)))


def stray_keys(driver, directory, loads, keys=100000):
    # Keys another page of the origin keeps must not slow the start. Two
    # servers are two origins: one holds the keys, the other none, and
    # loads of the two alternate.
    full_server, full = serve(directory)
    empty_server, empty = serve(directory)
    times = {full: [], empty: []}
    try:
        driver.get(full)
        driver.execute_script("""
            localStorage.clear();
            for (var i = 0; i < arguments[0]; i++) localStorage.setItem('other:' + i, 'x');
        """, keys)
        for _ in range(loads):
            for url in (full, empty):
                driver.get("about:blank")
                driver.get(url)
                times[url].append(
                    wait_for(driver, "window.crunchtime && window.crunchtime.firstFrameMs"))
        driver.get(full)
        driver.execute_script("localStorage.clear()")
    finally:
        full_server.shutdown()
        empty_server.shutdown()
    print("first frame with %d unrelated keys in storage: median %.0f ms, without %.0f ms "
          "(%d loads each, alternating)" %
          (keys, statistics.median(times[full]), statistics.median(times[empty]), loads))


def frame_cost(driver, url, rounds):
    # Cold: V8 runs a page's WebAssembly first in its quickly made baseline
    # code, and the bench's half second of frames is over before much of it
    # is optimised; warm: the same rounds in a browser told to compile it
    # optimised from the start (--js-flags=--no-liftoff), what a page runs
    # once it has warmed up. The scene and the rounds are the same.
    opt = browser(["--js-flags=--no-liftoff"])
    web, native = {"cold": [], "warm": []}, []
    try:
        for _ in range(rounds):
            out = subprocess.run([NATIVE], cwd=ROOT, capture_output=True, text=True,
                                 check=True).stdout
            native.append(float(out.split(":")[1].split()[0]))
            for kind, d in (("cold", driver), ("warm", opt)):
                d.get("about:blank")
                d.get(url)
                web[kind].append(wait_for(d, "window.frameCostUs", 120))
    finally:
        opt.quit()
    n = statistics.median(native)
    for kind in ("warm", "cold"):
        w = statistics.median(web[kind])
        print("busiest frame, %s: browser %.0f us, native %.0f us: %.2f times (medians of %d "
              "alternating runs; browser %s, native %s)" %
              (kind, w, n, w / n, rounds, " ".join("%.0f" % v for v in web[kind]),
               " ".join("%.0f" % v for v in native)))


def cpu_tasks(pid):
    """CPU nanoseconds of every thread of a process's descendants, by
    (pid, tid), from the kernel's per-task counts (/proc/PID/task/TID/
    schedstat): clock ticks of 10 ms say little of a page that sleeps."""
    children = {}
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            f = open(stat).read()
        except OSError:
            continue
        rest = f[f.rindex(")") + 2:].split()
        children.setdefault(int(rest[1]), []).append(int(f.split()[0]))
    out, todo = {}, [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            todo.append(child)
            for task in glob.glob("/proc/%d/task/*/schedstat" % child):
                try:
                    out[task] = int(open(task).read().split()[0])
                except (OSError, ValueError, IndexError):
                    pass
    return out


class Cdp:
    """A DevTools session on the browser itself (chromedriver speaks only
    to the page), over a bare WebSocket: enough to ask which renderer
    process shows the tab."""

    def __init__(self, address):
        url = json.load(urllib.request.urlopen("http://%s/json/version" % address))
        path = url["webSocketDebuggerUrl"].split(address, 1)[1]
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n" % (path, address, key)).encode())
        head = b""
        while not head.endswith(b"\r\n\r\n"):
            head += self._read(1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise SystemExit("web_figures: DevTools refused: " + head.decode(errors="replace"))
        self.last_id = 0

    def _read(self, n):
        data = b""
        while len(data) < n:
            got = self.sock.recv(n - len(data))
            if not got:
                raise SystemExit("web_figures: DevTools closed the connection")
            data += got
        return data

    def message(self):
        data = b""
        while True:
            head = self._read(2)
            n = head[1] & 127
            if n >= 126:
                n = int.from_bytes(self._read(2 if n == 126 else 8), "big")
            data += self._read(n)
            if head[0] & 0x80:  # the last fragment
                return json.loads(data)

    def send(self, method, session=None, **params):
        self.last_id += 1
        msg = {"id": self.last_id, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        body = json.dumps(msg).encode()
        n = len(body)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + n.to_bytes(2, "big") if n < 65536 else
                                bytes([0x80 | 127]) + n.to_bytes(8, "big"))
        mask = os.urandom(4)  # a client masks what it sends
        self.sock.sendall(head + mask + bytes(c ^ mask[i % 4] for i, c in enumerate(body)))
        while True:
            m = self.message()
            if m.get("id") == self.last_id:
                if "error" in m:
                    raise SystemExit("web_figures: %s: %s" % (method, m["error"]))
                return m["result"]

    def tab_renderer(self):
        """The id of the renderer process that shows the one tab: a trace of
        the tab starts with its frames and the processes they run in. The
        trace is over before any measurement starts."""
        pages = [t for t in self.send("Target.getTargets")["targetInfos"] if t["type"] == "page"]
        if len(pages) != 1:
            raise SystemExit("web_figures: %d tabs open, one expected" % len(pages))
        session = self.send("Target.attachToTarget", targetId=pages[0]["targetId"],
                            flatten=True)["sessionId"]
        self.send("Tracing.start", session, categories="disabled-by-default-devtools.timeline",
                  transferMode="ReportEvents")
        self.send("Tracing.end", session)
        pids = set()
        while True:
            m = self.message()
            if m.get("method") == "Tracing.dataCollected":
                for e in m["params"]["value"]:
                    for f in e.get("args", {}).get("data", {}).get("frames", []):
                        if f.get("isOutermostMainFrame") and f.get("processId"):
                            pids.add(f["processId"])
            elif m.get("method") == "Tracing.tracingComplete":
                break
        self.send("Target.detachFromTarget", sessionId=session)
        # A page kept for going back would be listed too, in its own
        # renderer: the browser here keeps none.
        if len(pids) != 1:
            raise SystemExit("web_figures: the tab's trace named renderers %s, one expected" %
                             sorted(pids))
        return pids.pop()


def devtools(driver):
    return Cdp(driver.capabilities["goog:chromeOptions"]["debuggerAddress"])


def cpu_split(root, renderer, before, after):
    """Seconds of CPU between two cpu_tasks() snapshots of the browser
    started here: the tab's renderer, the GPU process, and all."""
    kinds = chromium_kinds(root)
    out = {"renderer": 0.0, "gpu": 0.0, "all": 0.0}
    for task, ns in after.items():
        pid, s = int(task.split("/")[2]), (ns - before.get(task, 0)) / 1e9
        out["all"] += s
        if pid == renderer:
            out["renderer"] += s
        elif kinds.get(pid) == "gpu-process":
            out["gpu"] += s
    return out


def load_game(driver, url, query=""):
    driver.get("about:blank")
    driver.get(url + query)
    wait_for(driver, "window.crunchtime && window.crunchtime.firstFrameMs")


# A page that wakes every 500 ms to change a few canvas pixels, as the
# portrait's blink does: what an idle page that sleeps costs at best.
TIMER_PAGE = ("data:text/html,<canvas id=c width=640 height=480></canvas><script>"
              "var x = document.getElementById('c').getContext('2d'), n = 0;"
              "setInterval(function () { x.fillStyle = n++ %25 2 ? '%23fff' : '%23000';"
              " x.fillRect(570, 320, 30, 30); }, 500)</script>")


def idle(driver, url, seconds, rounds, settle):
    """The game's tab idle with the pointer still against the 500 ms timer
    page, alternating for `rounds` rounds (every other round the timer page
    first), each measured `settle` seconds after it loaded: the tab's
    renderer alone, with the GPU process, and all of Chromium's processes.
    Settled less than some 15 s, the game's side still holds start-up work:
    V8 compiles the program's busy functions again, optimised, in the
    background (some 45 ms of CPU between 2 and 12 s after the load)."""
    root, cdp = driver.service.process.pid, devtools(driver)
    sides = {"game": [], "timer": []}
    for r in range(rounds):
        for name in (("game", "timer") if r % 2 == 0 else ("timer", "game")):
            if name == "game":
                load_game(driver, url)
                a = ActionBuilder(driver)
                a.pointer_action.move_to_location(700, 40)  # over the panel
                a.perform()
            else:
                driver.get("about:blank")
                driver.get(TIMER_PAGE)
            renderer = cdp.tab_renderer()
            time.sleep(settle)
            t0, c0 = time.monotonic(), cpu_tasks(root)
            time.sleep(seconds)
            cpu = cpu_split(root, renderer, c0, cpu_tasks(root))
            t = time.monotonic() - t0
            sides[name].append({k: 100 * v / t for k, v in cpu.items()})
            print("  round %d, %s: renderer %.2f %% of a core, with GPU %.2f %%, all %.2f %%" %
                  (r + 1, name, sides[name][-1]["renderer"],
                   sides[name][-1]["renderer"] + sides[name][-1]["gpu"], sides[name][-1]["all"]))
    med = {name: {k: statistics.median(v[k] for v in runs) for k in ("renderer", "gpu", "all")}
           for name, runs in sides.items()}
    g, w = med["game"], med["timer"]
    print("idle, pointer still, %d s from %d s after the load, medians of %d alternating rounds "
          "(load %s): the game's tab "
          "against the 500 ms timer page: renderer alone %.2f / %.2f %% of a core = %.2f "
          "(target at most 1.2); renderer + GPU %.2f / %.2f = %.2f; all of Chromium's "
          "processes %.2f / %.2f = %.2f" %
          (seconds, settle, rounds, load(), g["renderer"], w["renderer"], g["renderer"] / w["renderer"],
           g["renderer"] + g["gpu"], w["renderer"] + w["gpu"],
           (g["renderer"] + g["gpu"]) / (w["renderer"] + w["gpu"]), g["all"], w["all"],
           g["all"] / w["all"]))


def load():
    return ", ".join("%.2f" % v for v in os.getloadavg())


# The pointer's path, in canvas pixels: back and forth over the apartment,
# a few pixels a move, so the hover tint and label change as a hand makes
# them change.
def pointer_path(i):
    n = i % 160
    x = 40 + 4 * (n if n < 80 else 160 - n)
    return x, 90 + (i // 160 % 4) * 80


def chromium_kinds(root):
    """The Chromium processes under root by kind: renderer, gpu-process, the
    rest ("browser")."""
    kinds = {}
    for task in cpu_tasks(root):
        pid = int(task.split("/")[2])
        if pid not in kinds:
            try:
                cmd = open("/proc/%d/cmdline" % pid, "rb").read()
            except OSError:
                continue
            # Children write their arguments over as one line.
            kind = re.search(rb"--type=([\w-]+)", cmd)
            kind = kind.group(1).decode() if kind else "browser"
            kinds[pid] = kind if kind in ("renderer", "gpu-process") else "browser"
    return kinds


def move_every(seconds, period, move):
    """Calls move(i) every `period` seconds for `seconds`, on a fixed
    schedule (a late move does not push the later ones back)."""
    t0, i = time.monotonic(), 0
    while True:
        due = t0 + i * period
        if due - t0 >= seconds:
            return i
        wait = due - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        move(i)
        i += 1


def pointer_moves(driver, cdp, seconds, box):
    """CPU of the browser while the pointer moves over the tab every 16 ms
    (box: the canvas's left, top and CSS pixels a pixel): the tab's
    renderer, the GPU process and all."""
    root = driver.service.process.pid
    renderer = cdp.tab_renderer()
    time.sleep(2)

    def move(i):
        x, y = pointer_path(i)
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseMoved", "x": box[0] + (x + 0.5) * box[2], "y": box[1] + (y + 0.5) * box[2]})

    t0, c0 = time.monotonic(), cpu_tasks(root)
    moves = move_every(seconds, 0.016, move)
    cpu = cpu_split(root, renderer, c0, cpu_tasks(root))
    return cpu, time.monotonic() - t0, moves


def pointer_browser(driver, cdp, url, seconds, screen=None):
    """The game's tab while the pointer moves; `screen` ("webgl", "2d")
    overrides the page's choice of how to show frames."""
    load_game(driver, url, "?screen=" + screen if screen else "")
    kind = driver.execute_script("return Module.screen && Module.screen.kind")
    box = driver.execute_script("var r = document.getElementById('canvas').getBoundingClientRect();"
                                "return [r.left, r.top, r.width / 640];")
    shown0 = driver.execute_script("return window.crunchtime.framesShown")
    cpu, t, moves = pointer_moves(driver, cdp, seconds, box)
    shown = driver.execute_script("return window.crunchtime.framesShown") - shown0
    return kind, cpu, t, moves, shown, box


def pointer_floor(driver, cdp, seconds, box):
    """The same moves sent to a page that does nothing with them (a canvas
    the game's size where the game's canvas is, its listener empty): what
    the browser spends on the moves alone."""
    driver.get("about:blank")
    driver.get("data:text/html,<body style='margin:0'><canvas width=640 height=480 "
               "style='position:absolute;left:%fpx;top:%fpx;width:%fpx;height:%fpx'></canvas>"
               "<script>document.querySelector('canvas').addEventListener('pointermove', "
               "function () {})</script>" %
               (box[0], box[1], 640 * box[2], 480 * box[2]))
    return pointer_moves(driver, cdp, seconds, box)


def pointer_paint(driver, cdp, seconds, box):
    """The same moves sent to a page that paints a small box at each on its
    canvas, as the game's name beside the pointer changes: what the browser
    spends showing any change a move."""
    driver.get("about:blank")
    driver.get("data:text/html,<body style='margin:0'><canvas width=640 height=480 "
               "style='position:absolute;left:%fpx;top:%fpx;width:%fpx;height:%fpx'></canvas>"
               "<script>var c = document.querySelector('canvas'), x = c.getContext('2d', "
               "{ alpha: false }), n = 0; c.addEventListener('pointermove', function (e) { "
               "x.fillStyle = n++ %%25 2 ? '%%23fff' : '%%23000'; "
               "x.fillRect(e.offsetX / %f, e.offsetY / %f, 40, 12); })</script>" %
               (box[0], box[1], 640 * box[2], 480 * box[2], box[2], box[2]))
    return pointer_moves(driver, cdp, seconds, box)


def pointer_desktop(seconds):
    """CPU of the desktop game and its X server (Xvfb) while the pointer
    moves every 16 ms, through XTest as a hand's would."""
    import ctypes
    import shutil
    import tempfile
    game = os.path.join(ROOT, "build", "default", "crunchtime")
    scratch = tempfile.mkdtemp(prefix="web-figures.")
    os.symlink(os.path.join(ROOT, "gfx"), os.path.join(scratch, "gfx"))
    proc = xvfb = None
    try:
        # Xvfb writes the number of the display it found free into a file.
        number = open(os.path.join(scratch, "display"), "w+")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                pass_fds=(number.fileno(),),
                                stderr=open(os.path.join(scratch, "xvfb.log"), "w"))
        end = time.monotonic() + 20
        while not open(number.name).read().strip():
            if time.monotonic() > end or xvfb.poll() is not None:
                raise SystemExit("web_figures: Xvfb did not start: " +
                                 open(os.path.join(scratch, "xvfb.log")).read()[-500:])
            time.sleep(0.05)
        display = ":" + open(number.name).read().strip()
        number.close()
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        # The server answers before the game is started.
        end = time.monotonic() + 20
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                             ).returncode != 0:
            if time.monotonic() > end or xvfb.poll() is not None:
                raise SystemExit("web_figures: Xvfb on %s does not answer: %s" % (
                    display, open(os.path.join(scratch, "xvfb.log")).read()[-500:]))
            time.sleep(0.05)
        proc = subprocess.Popen([game], cwd=scratch, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        geo = None
        end = time.monotonic() + 20
        while time.monotonic() < end and not geo:
            if proc.poll() is not None:
                raise SystemExit("web_figures: the desktop game ended at its start: " +
                                 proc.stderr.read().decode(errors="replace"))
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "^Halvorin Application$"],
                                 env=env, capture_output=True, text=True).stdout.split()
            if out:
                g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", out[0]], env=env,
                                   capture_output=True, text=True).stdout
                geo = dict(line.split("=") for line in g.split())
            else:
                time.sleep(0.05)
        if not geo:
            raise SystemExit("web_figures: the desktop game showed no window")
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        dpy = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
        wx, wy = int(geo["X"]), int(geo["Y"])

        def move(i):
            x, y = pointer_path(i)
            xtst.XTestFakeMotionEvent(dpy, -1, wx + x, wy + y, 0)
            x11.XFlush(dpy)

        move(0)
        time.sleep(2)
        game0, x0 = cpu_tasks_of(proc.pid), cpu_tasks_of(xvfb.pid)
        t0 = time.monotonic()
        moves = move_every(seconds, 0.016, move)
        t = time.monotonic() - t0
        game_s = (cpu_tasks_of(proc.pid) - game0) / 1e9
        x_s = (cpu_tasks_of(xvfb.pid) - x0) / 1e9
        x11.XCloseDisplay(dpy)
        return game_s, x_s, t, moves
    finally:
        for p in (proc, xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(scratch, ignore_errors=True)


def cpu_tasks_of(pid):
    total = 0
    for task in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            total += int(open(task).read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def pointer(driver, url, seconds, rounds, others):
    """The pointer moving over the apartment, one move each 16 ms: the
    game's tab against the page that does nothing with the moves, the tab's
    renderer alone, with the GPU process, and all of Chromium's processes;
    with `others`, the desktop game with its X server and the page made to
    use WebGL (here drawn by the CPU, SwiftShader, which the page does not
    choose) beside them. The sides take turns, each round in another
    order."""
    cdp = devtools(driver)
    load_game(driver, url)
    box = driver.execute_script("var r = document.getElementById('canvas').getBoundingClientRect();"
                                "return [r.left, r.top, r.width / 640];")
    names = ["floor", "game", "paint"] + (["desktop", "webgl"] if others else [])
    runs = {name: [] for name in names}
    for r in range(rounds):
        for name in names[r % len(names):] + names[:r % len(names)]:
            if name == "desktop":
                game_s, x_s, t, moves = pointer_desktop(seconds)
                runs[name].append({"all": game_s + x_s, "t": t})
                print("  round %d, desktop: game %.2f s + X server %.2f s of CPU in %.1f s "
                      "(%d moves)" % (r + 1, game_s, x_s, t, moves))
                continue
            if name == "floor":
                cpu, t, moves = pointer_floor(driver, cdp, seconds, box)
                what = "page doing nothing"
            elif name == "paint":
                cpu, t, moves = pointer_paint(driver, cdp, seconds, box)
                what = "page painting a box a move"
            else:
                kind, cpu, t, moves, shown, _ = pointer_browser(
                    driver, cdp, url, seconds, "webgl" if name == "webgl" else None)
                what = "game (%s, %d frames shown)" % (kind, shown)
            runs[name].append(dict(cpu, t=t))
            print("  round %d, %s: renderer %.2f s, GPU %.2f s, all %.2f s of CPU in %.1f s, "
                  "%d moves" % (r + 1, what, cpu["renderer"], cpu["gpu"], cpu["all"], t, moves))

    # The sides get the same moves, which take longer where the browser
    # answers them later: the ratios are of CPU seconds for those moves.
    def med(name, *keys):
        return statistics.median(sum(v[k] for k in keys) for v in runs[name])

    def core(name, *keys):
        return 100 * statistics.median(sum(v[k] for k in keys) / v["t"] for v in runs[name])

    def row(what, *keys):
        return "%s %.2f / %.2f s of CPU (%.1f / %.1f %% of a core) = %.2f" % (
            what, med("game", *keys), med("floor", *keys), core("game", *keys),
            core("floor", *keys), med("game", *keys) / med("floor", *keys))

    print("pointer moving (%d moves, one each 16 ms, medians of %d alternating rounds, load %s): "
          "the game's tab against the page doing nothing with the moves: %s (target at most "
          "1.3); %s; %s" % (moves, rounds, load(), row("renderer + GPU", "renderer", "gpu"),
                            row("renderer alone", "renderer"),
                            row("all of Chromium's processes", "all")))
    g, f, p = (med(n, "renderer", "gpu") for n in ("game", "floor", "paint"))
    print("  the page painting a 40 x 12 box at each move, renderer + GPU: %.2f s, %.2f times the "
          "page doing nothing; the game's tab %.2f times it" % (p, p / f, g / p))
    if others:
        d = med("desktop", "all")
        print("  against the desktop game with its X server (%.2f s): the game's tab (renderer + "
              "GPU) %.2f times, the page doing nothing %.2f, made to use WebGL %.2f" %
              (d, g / d, f / d, med("webgl", "renderer", "gpu") / d))


class Counting(http.server.SimpleHTTPRequestHandler):
    """Serves a folder as any static server does, counting what it sends:
    self.server.sent gets (path, body bytes) for each answer. /fetch.html
    is the yardstick page (yardstick_page)."""

    def log_message(self, *a):
        pass

    def do_GET(self):
        if self.path.split("?")[0] != "/fetch.html":
            return super().do_GET()
        body = self.server.yardstick
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.server.sent.append((self.path, len(body)))

    def copyfile(self, source, dest):
        data = source.read()
        dest.write(data)
        self.server.sent.append((self.path, len(data)))


def yardstick_page(directory, need):
    """A page that fetches the same bytes as the game's page and does
    nothing with them: its own HTML as long as index.html, then the same
    packed files, asked for at once as the game's page asks (preloaded,
    tagged), each read to its end. window.fetchedMs is when the last is in."""
    files = [f for f in need if f != "index.html"]
    head = ("<!doctype html><html><head><meta charset=utf-8><link rel=icon href='data:,'>" +
            "".join("<link rel=preload href='%s?v=1' as=fetch crossorigin>" % f for f in files) +
            "</head><body><script>Promise.all(%s.map(function (f) { return fetch(f + '?v=1')"
            ".then(function (r) { return r.arrayBuffer(); }); })).then(function () {"
            " window.fetchedMs = performance.now(); });</script>" % repr(files).replace("'", '"'))
    size = os.path.getsize(os.path.join(directory, "index.html"))
    pad = max(0, size - len(head) - len("<!---->"))
    return (head + "<!--" + "x" * pad + "-->").encode()


def visit(directory, page, expr, latency_ms, rate, cpu, yardstick):
    """One first visit to `page`, a new origin and profile: when `expr`
    came true (ms from the navigation), the last byte of the packed files,
    whether the worker kept the build whole, and what the server sent."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a, **kw: Counting(*a, directory=directory, **kw))
    server.sent, server.yardstick = [], yardstick
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], page)
    driver = browser()
    whole = None
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency_ms, "downloadThroughput": rate,
            "uploadThroughput": rate})
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu})
        driver.get(url)
        t = wait_for(driver, expr, 120)
        last_byte = driver.execute_script(
            "return Math.max.apply(null, performance.getEntriesByType('resource').filter("
            "function (e) { return /crunchtime\\./.test(e.name); }).map("
            "function (e) { return e.responseEnd; }))")
        if page == "":
            driver.set_script_timeout(120)
            whole = driver.execute_async_script("""
                var done = arguments[arguments.length - 1], scope = new URL('./', location.href).href;
                if (!navigator.serviceWorker) return done(false);
                var t0 = Date.now();
                (function poll() {
                    caches.keys().then(function (names) {
                        return Promise.all(names.filter(function (n) {
                            return n.indexOf('crunchtime ' + scope + ' ') === 0;
                        }).map(function (n) { return caches.open(n).then(function (c) { return c.match('whole'); }); }));
                    }).then(function (hits) {
                        if (hits.some(Boolean)) done(true);
                        else if (Date.now() - t0 > 60000) done(false);
                        else setTimeout(poll, 100);
                    });
                })();
            """)
            time.sleep(0.5)  # anything the worker still sends after its cache
    finally:
        driver.quit()
        server.shutdown()
        server.server_close()
    return t, last_byte, whole, list(server.sent)


def first_visit(directories, loads, latency_ms=150, kbit=1600, cpu=4):
    """A first visit on a phone-class link: 4x CPU throttling, 150 ms and
    1.6 Mbit/s (DevTools' emulation), a new origin and profile each time.
    Time to the first frame against a page of our own that fetches the
    same bytes over the same link and does nothing with them (the loads of
    the two alternating), and against the floor (the bytes the first
    frame needs over the bandwidth, plus a round trip for the page and one
    for the files it asks for at once); and every byte the server sent
    until the worker kept the build whole (the worker's own fetches
    included). Several builds' pages (--against) take turns in each round,
    so a before and an after see the same load."""
    rate = kbit * 1000 / 8  # bytes a second
    runs = []
    for directory in directories:
        need = list(FIRST_FRAME)
        if not os.path.exists(os.path.join(directory, need[1])):  # a build before packing
            need = ["index.html", "crunchtime.wasm", "crunchtime.js", "crunchtime.data.gz"]
        runs.append({"dir": directory, "need": need, "yardstick": yardstick_page(directory, need),
                     "bytes": sum(os.path.getsize(os.path.join(directory, f)) for f in need),
                     "times": [], "fetched": [], "kept": [], "last_byte": [], "fetch_times": []})
    for _ in range(loads):
        for r in runs:
            t, b, whole, sent = visit(r["dir"], "", "window.crunchtime && window.crunchtime.firstFrameMs",
                                      latency_ms, rate, cpu, r["yardstick"])
            r["times"].append(t)
            r["last_byte"].append(b)
            r["kept"].append(whole)
            r["fetched"].append(sent)
            r["fetch_times"].append(visit(r["dir"], "fetch.html", "window.fetchedMs", latency_ms,
                                          rate, cpu, r["yardstick"])[0])
    for r in runs:
        times, fetch_times, frame_bytes = r["times"], r["fetch_times"], r["bytes"]
        floor = 2 * latency_ms + 1000 * frame_bytes / rate
        sent = [sum(n for _, n in f) for f in r["fetched"]]
        t, y = statistics.median(times), statistics.median(fetch_times)
        if len(runs) > 1:
            print(r["dir"] + ":")
        print("first visit (%dx CPU, %d ms, %.1f Mbit/s; %d loads of each page alternating, each "
              "a new origin and profile): first frame after median %.0f ms (min %.0f, max %.0f); "
              "the page that fetches the same bytes has them after %.0f ms (min %.0f, max %.0f): "
              "%.2f times that page (target at most 1.2); each load against the fetching page's "
              "next to it: median %.2f" %
              (cpu, latency_ms, kbit / 1000, loads, t, min(times), max(times), y,
               min(fetch_times), max(fetch_times), t / y,
               statistics.median(a / b for a, b in zip(times, fetch_times))))
        print("  the floor %.0f ms (%d bytes the first frame needs, 2 round trips): the first "
              "frame %.2f times the floor, the fetching page %.2f times" %
              (floor, frame_bytes, t / floor, y / floor))
        print("  the last byte of the program, script and pictures after median %.0f ms; the "
              "first frame %.0f ms after it" %
              (statistics.median(r["last_byte"]),
               statistics.median(t - b for t, b in zip(times, r["last_byte"]))))
        print("  bytes fetched on a first visit, the worker's included: median %d, %.2f times the "
              "first frame's %d (target at most 1.1); the worker kept the build whole: %s" %
              (statistics.median(sent), statistics.median(sent) / frame_bytes, frame_bytes,
               "yes" if all(r["kept"]) else "no (%d of %d)" % (sum(r["kept"]), len(r["kept"]))))
        counts = {}
        for path, n in r["fetched"][0]:
            name = path.split("?")[0].lstrip("/") or "index.html"
            counts.setdefault(name, []).append(n)
        print("  the first load's requests: " + ", ".join(
            "%s %s" % (name, "+".join(str(n) for n in ns)) for name, ns in counts.items()))


MEASURES = ("weight", "visit", "load", "frame", "idle", "pointer")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--loads", type=int, default=7)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--idle", type=int, default=10)
    ap.add_argument("--settle", type=int, default=15,
                    help="seconds from a page's load to its idle measurement")
    ap.add_argument("--pointer", type=int, default=30, help="seconds of pointer moves")
    ap.add_argument("--pointer-alone", action="store_true",
                    help="the pointer's game and floor only, no desktop or WebGL sides")
    ap.add_argument("--only", help="measure only these, A,B: " + ", ".join(MEASURES))
    ap.add_argument("--web", default=WEB, help="the page's folder (default build/web)")
    ap.add_argument("--against", help="visit: another build's page folder too (a copy of build/web "
                    "from before a change), its loads taking turns with the first's")
    args = ap.parse_args()
    only = args.only.split(",") if args.only else MEASURES
    if set(only) - set(MEASURES):
        sys.exit("web_figures: --only takes " + ", ".join(MEASURES))
    needs = [os.path.join(args.web, "index.html")]
    if "frame" in only:
        needs += [os.path.join(BENCH, "frame_cost.wasm"), NATIVE]
    if "pointer" in only:
        needs += [os.path.join(ROOT, "build", "default", "crunchtime")]
    for need in needs:
        if not os.path.exists(need):
            sys.exit("web_figures: %s is missing (make web; cmake --build --preset default)" % need)
    if "weight" in only:
        page_weight(args.web)
    if "visit" in only:
        first_visit([args.web] + ([args.against] if args.against else []), args.loads)
    web_server, web_url = serve(args.web)
    bench_server, bench_url = serve(BENCH)
    driver = browser()
    try:
        if "load" in only:
            first_frame(driver, web_url, args.loads)
            stray_keys(driver, args.web, args.loads)
        if "frame" in only:
            frame_cost(driver, bench_url, args.rounds)
        if "idle" in only or "pointer" in only:
            # No page left running for going back: one renderer is the tab's.
            driver.quit()
            driver = browser(["--disable-back-forward-cache"])
        if "idle" in only:
            idle(driver, web_url, args.idle, args.rounds, args.settle)
        if "pointer" in only:
            pointer(driver, web_url, args.pointer, args.rounds, not args.pointer_alone)
    finally:
        driver.quit()
        web_server.shutdown()
        bench_server.shutdown()


if __name__ == "__main__":
    main()
