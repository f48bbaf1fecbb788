#!/usr/bin/python3
"""Figures of the browser build, measured in one run on this machine:

  - the page's weight, raw and gzip-compressed (what a server sends with
    compression on);
  - navigation to the first drawn frame on a local server, headless Chromium;
    the same with 100,000 unrelated keys in the origin's localStorage,
    loads with and without them alternating;
  - the busiest frame in the browser against the same frame natively, the
    two runs alternating (bench/frame_cost);
  - CPU of the browser with the game's tab idle (pointer still), against
    the same browser running an empty animation loop, a page that wakes
    every 500 ms, and on a blank page.

    make web && cmake --build --preset default --target frame_cost
    scripts/web_figures.py [--loads 7] [--rounds 3] [--idle 10] [--only idle]
"""
import argparse
import glob
import gzip
import http.server
import os
import statistics
import subprocess
import sys
import threading
import time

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


def browser():
    opts = webdriver.ChromeOptions()
    opts.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,760",
                "--disable-dev-shm-usage", "--no-first-run"):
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


def page_weight():
    # Every file the page and its worker fetch, as a server that compresses
    # nothing sends them (the pictures' bundle is gzipped at build time).
    raw = packed = 0
    rows = []
    for path in sorted(glob.glob(os.path.join(WEB, "*"))):
        data = open(path, "rb").read()
        z = len(gzip.compress(data, 9))
        raw += len(data)
        packed += z
        rows.append("    %-18s %9d bytes, gzip %8d" % (os.path.basename(path), len(data), z))
    print("page weight: %d bytes raw (%.2f MB), %d gzip -9 (%.2f MB)" %
          (raw, raw / 1e6, packed, packed / 1e6))
    print("\n".join(rows))


def first_frame(driver, url, loads):
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(url)
        times.append(wait_for(driver, "window.crunchtime && window.crunchtime.firstFrameMs"))
    print("navigation to first frame: median %.0f ms of %d loads (min %.0f, max %.0f)" %
          (statistics.median(times), loads, min(times), max(times)))


def stray_keys(driver, loads, keys=100000):
    # Keys another page of the origin keeps must not slow the start. Two
    # servers are two origins: one holds the keys, the other none, and
    # loads of the two alternate.
    full_server, full = serve(WEB)
    empty_server, empty = serve(WEB)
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
    web, native = [], []
    for _ in range(rounds):
        out = subprocess.run([NATIVE], cwd=ROOT, capture_output=True, text=True, check=True).stdout
        native.append(float(out.split(":")[1].split()[0]))
        driver.get("about:blank")
        driver.get(url)
        web.append(wait_for(driver, "window.frameCostUs", 120))
    w, n = statistics.median(web), statistics.median(native)
    print("busiest frame: browser %.0f us, native %.0f us: %.2f times (medians of %d "
          "alternating runs)" % (w, n, w / n, rounds))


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


def cpu_between(before, after):
    """Seconds of CPU between two cpu_tasks() snapshots: threads that ended
    meanwhile (the last page's renderer) are left out, new ones counted
    whole."""
    return sum(ns - before.get(task, 0) for task, ns in after.items()) / 1e9


def idle(driver, url, seconds):
    root = driver.service.process.pid
    results = {}
    raf = ("data:text/html,<canvas width=640 height=480></canvas><script>"
           "(function f() { requestAnimationFrame(f); })()</script>")
    # A page that wakes every 500 ms to change a few canvas pixels, as the
    # portrait's blink does: what an idle page that sleeps costs at best.
    timer = ("data:text/html,<canvas id=c width=640 height=480></canvas><script>"
             "var x = document.getElementById('c').getContext('2d'), n = 0;"
             "setInterval(function () { x.fillStyle = n++ %25 2 ? '%23fff' : '%23000';"
             " x.fillRect(570, 320, 30, 30); }, 500)</script>")
    for name, target in (("blank page", "about:blank"), ("bare animation loop", raf),
                         ("500 ms timer", timer), ("game, pointer still", url)):
        driver.get(target)
        if target == url:
            wait_for(driver, "window.crunchtime && window.crunchtime.firstFrameMs")
            a = ActionBuilder(driver)
            a.pointer_action.move_to_location(700, 40)  # over the panel
            a.perform()
            time.sleep(2)  # start-up settles before the measurement
        t0, c0 = time.monotonic(), cpu_tasks(root)
        time.sleep(seconds)
        results[name] = 100 * cpu_between(c0, cpu_tasks(root)) / (time.monotonic() - t0)
    game, loop = results["game, pointer still"], results["bare animation loop"]
    print("idle CPU, all of Chromium's processes, %d s: game tab %.1f %% of a core; an empty "
          "animation loop %.1f %%; a 500 ms timer page %.1f %%; a blank page %.1f %%" %
          (seconds, game, loop, results["500 ms timer"], results["blank page"]))
    print("  game tab / empty animation loop %.2f; 500 ms timer / empty animation loop %.2f; "
          "game tab / 500 ms timer %.2f" %
          (game / loop, results["500 ms timer"] / loop, game / results["500 ms timer"]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--loads", type=int, default=7)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--idle", type=int, default=10)
    ap.add_argument("--only", choices=["idle"], help="measure only this")
    args = ap.parse_args()
    for need in (os.path.join(WEB, "crunchtime.wasm"), os.path.join(BENCH, "frame_cost.wasm"), NATIVE):
        if not os.path.exists(need):
            sys.exit("web_figures: %s is missing (make web; cmake --build --preset default)" % need)
    if not args.only:
        page_weight()
    web_server, web_url = serve(WEB)
    bench_server, bench_url = serve(BENCH)
    driver = browser()
    try:
        if not args.only:
            first_frame(driver, web_url, args.loads)
            stray_keys(driver, args.loads)
            frame_cost(driver, bench_url, args.rounds)
        idle(driver, web_url, args.idle)
    finally:
        driver.quit()
        web_server.shutdown()
        bench_server.shutdown()


if __name__ == "__main__":
    main()
