#!/usr/bin/python3
"""The web build in a real headless Chromium, driven through WebDriver with
real pointer, wheel and key input, checked from the canvas's own pixels.

    tests/web/browser_test.py BUILD_WEB_DIR --win-dir BUILD_WEB_TEST_DIR [--screenshot FILE]
        [--phone-shots PREFIX]

Serves BUILD_WEB_DIR on 127.0.0.1 from this process, plus three broken
variants of the page: /nowasm/ (no WebAssembly), /nodata/ (the pictures
fail to download) and /badpic/ (table.bmp is not a picture), and, as
/win/, the page of BUILD_WEB_TEST_DIR, whose game the script can end as won
with a chosen score. Every check polls for what it expects with a deadline;
nothing sleeps a fixed time.

Canvas pixel = (world + view offset) * zoom, offset (195, 165) and zoom 1.4
at the start, as in tests/window/game_test.sh, whose checks this replays.
"""
import argparse
import base64
import gzip
import http.server
import json
import os
import re
import sys
import threading
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

DEADLINE = float(os.environ.get("WEB_DEADLINE", "30"))  # generous: CI is busy


def log(msg):
    print("browser test: " + msg, file=sys.stderr, flush=True)


class Failure(Exception):
    pass


# ------------------------------------------------------------------ server

def make_handler(root, win_root):
    # The pictures' bundle: "NAME SIZE" lines, an empty line, the bytes.
    data = gzip.decompress(open(os.path.join(root, "crunchtime.data.gz"), "rb").read())
    index, _, _ = data.partition(b"\n\n")
    table = {"start": len(index) + 2}
    for line in index.decode().split("\n"):
        name, size = line.rsplit(" ", 1)
        if name == "gfx/table.bmp":
            break
        table["start"] += int(size)
    else:
        raise SystemExit("browser test: the bundle has no gfx/table.bmp")

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=root, **kw)

        def log_message(self, *a):
            pass

        def send_bytes(self, body, kind):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            variant, _, rest = self.path.lstrip("/").partition("/")
            if variant not in ("nowasm", "nodata", "badpic", "win", "nostore"):
                return super().do_GET()
            name = rest.split("?")[0] or "index.html"
            if variant == "nodata" and name == "crunchtime.data.gz":
                return self.send_error(404)
            path = os.path.join(win_root if variant == "win" else root, os.path.basename(name))
            if not os.path.isfile(path):
                return self.send_error(404)
            body = open(path, "rb").read()
            if variant == "nostore" and name == "index.html":
                body = body.replace(b"<head>", b"<head><script>Object.defineProperty(window, "
                                    b"'localStorage', { get: function () { throw new "
                                    b"DOMException('refused', 'SecurityError'); } });</script>")
            if variant == "nowasm" and name == "index.html":
                body = body.replace(b"<head>", b"<head><script>delete window.WebAssembly;</script>")
            if variant == "badpic" and name == "crunchtime.data.gz":
                start = table["start"]
                body = gzip.compress(data[:start] + b"This is not a picture." + data[start + 22:])
            kind = {"html": "text/html", "js": "text/javascript", "wasm": "application/wasm"}
            return self.send_bytes(body, kind.get(name.rsplit(".", 1)[-1], "application/octet-stream"))

    return Handler


def serve(root, win_root):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(root, win_root))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def png_pixels(data):
    """Width, height and the RGB triples of an 8-bit RGB(A) PNG."""
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = int.from_bytes(data[pos:pos + 4], "big"), data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color = (int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big"),
                                  body[8], body[9])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    assert depth == 8 and color in (2, 6), "unexpected PNG format"
    bpp = 3 if color == 2 else 4
    raw, stride = zlib.decompress(idat), w * bpp
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, [tuple(out[i:i + 3]) for i in range(0, len(out), bpp)]


# ------------------------------------------------------------------ browser

def open_browser():
    opts = webdriver.ChromeOptions()
    opts.binary_location = "/usr/bin/chromium"
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=900,760",
                "--disable-dev-shm-usage", "--no-first-run",
                # A name that is no secure context: plain http on a LAN name.
                "--host-resolver-rules=MAP crunchtime.lan 127.0.0.1"):
        opts.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)


class Page:
    """The game's page: canvas pixels and real input at canvas pixels."""

    def __init__(self, driver):
        self.d = driver
        self.rows = None

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def state(self):
        return self.js("return window.crunchtime || null")

    def grab(self):
        # The whole canvas as a flat RGBA list, one round trip: read by the
        # page's screen (WebGL keeps no drawn frame, so it draws it again).
        data = self.js("""
            var screen = window.Module && Module.screen;
            var d = screen ? screen.read() : new Uint8Array(640 * 480 * 4);  // no frame yet
            var s = '';
            for (var i = 0; i < d.length; i += 0x8000)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return btoa(s);
        """)
        self.rows = base64.b64decode(data)
        return self.rows

    def rgb(self, x, y):
        i = (y * 640 + x) * 4
        return tuple(self.rows[i:i + 3])

    def count(self, x0, y0, w, h, test):
        n = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if test(*self.rgb(x, y)):
                    n += 1
        return n

    def sig(self, x0, y0, w, h):
        return bytes(b for y in range(y0, y0 + h) for b in self.rows[(y * 640 + x0) * 4:(y * 640 + x0 + w) * 4])

    def wait(self, what, cond, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while True:
            self.grab()
            if cond():
                return
            if time.monotonic() > end:
                raise Failure("waited %gs for %s" % (deadline, what))
            time.sleep(0.03)  # polling interval, not a wait for the game

    def origin(self):
        r = self.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width / 640, r.height / 480];")
        return r

    def to_page(self, x, y):
        left, top, sx, sy = self.origin()
        return int(left + (x + 0.5) * sx), int(top + (y + 0.5) * sy)

    def move(self, x, y):
        px, py = self.to_page(x, y)
        a = ActionBuilder(self.d)
        a.pointer_action.move_to_location(px, py)
        a.perform()

    def click(self, x, y, button=MouseButton.LEFT):
        px, py = self.to_page(x, y)
        a = ActionBuilder(self.d)
        a.pointer_action.move_to_location(px, py).pointer_down(button).pointer_up(button)
        a.perform()

    def drag(self, x0, y0, x1, y1, button=MouseButton.RIGHT):
        # The game reads a held button once a frame: each step waits for
        # the page's animation ticks, so it sees the press, the moves and
        # the release in separate frames, as from a hand.
        p0, p1 = self.to_page(x0, y0), self.to_page(x1, y1)
        mid = ((p0[0] + p1[0]) // 2, (p0[1] + p1[1]) // 2)
        steps = (lambda a: a.move_to_location(*p0).pointer_down(button),
                 lambda a: a.move_to_location(*mid),
                 lambda a: a.move_to_location(*p1),
                 lambda a: a.pointer_up(button))
        for step in steps:
            a = ActionBuilder(self.d)
            step(a.pointer_action)
            a.perform()
            self.animation_frames()

    def wheel(self, x, y, notches):
        px, py = self.to_page(x, y)
        ActionChains(self.d).scroll_from_origin(
            ScrollOrigin.from_viewport(px, py), 0, -100 * notches).perform()

    def keys(self, *keys):
        ActionChains(self.d).send_keys(*keys).perform()

    def emulate(self, width, height, ratio, phone):
        # A phone: its screen, pixel ratio and touch screen, no mouse.
        self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": phone})
        self.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": phone, "maxTouchPoints": 5})

    def touch(self, kind, *points, frames=3):
        # Fingers at canvas pixels through the DevTools protocol, then the
        # page's animation ticks, so each step reaches a frame of its own.
        pts = [dict(zip(("x", "y"), self.to_page(x, y)), id=i) for i, (x, y) in enumerate(points)]
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})
        if frames:
            self.animation_frames(frames)

    def tap(self, x, y):
        # Down and up with no frame between: the hardest case.
        pts = [dict(zip(("x", "y"), self.to_page(x, y)), id=0)]
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": pts})
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def fits(self):
        # The canvas inside the viewport at 4:3 (on the phone layout its
        # shown part, the apartment without the panel), every shown button
        # too, and nothing to scroll.
        return self.js("""
            var c = document.getElementById('canvas'), e = document.documentElement;
            var r = c.getBoundingClientRect(), stage = document.getElementById('stage');
            if (c.parentNode === stage) r = { left: r.left, top: r.top, width: r.width,
                height: r.height, bottom: r.bottom, right: stage.getBoundingClientRect().right };
            var inside = function (b) { return b.left >= 0 && b.top >= 0 &&
                b.right <= e.clientWidth + 0.01 && b.bottom <= e.clientHeight + 0.01; };
            var shown = Array.prototype.filter.call(document.querySelectorAll('#bar button'),
                function (b) { return b.offsetParent; });
            return shown.every(function (b) { return inside(b.getBoundingClientRect()); }) &&
                r.left >= 0 && r.top >= 0 && r.right <= e.clientWidth + 0.01 &&
                r.bottom <= e.clientHeight + 0.01 && Math.abs(r.width * 3 - r.height * 4) < 2 &&
                e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight &&
                Math.max(r.width / e.clientWidth, r.height / e.clientHeight) > 0.8;""")

    def animation_frames(self, n=3):
        # Resolves after n of the page's animation ticks: enough for the
        # game to have run a frame on anything sent before.
        self.d.execute_async_script("""
            var done = arguments[arguments.length - 1], n = arguments[0];
            (function step() { if (n-- <= 0) done(); else requestAnimationFrame(step); })();
        """, n)


# ------------------------------------------------------------------ colours

def floor(r, g, b):
    return b == 40 and r in (25, 55) and g in (30, 55)


def not_floor(r, g, b):
    return not floor(r, g, b)


def black(r, g, b):
    return (r, g, b) == (0, 0, 0)


def white(r, g, b):
    return (r, g, b) == (255, 255, 255)


def green(r, g, b):
    return (r, g, b) == (0, 255, 0)


def panel(r, g, b):
    return (r, g, b) == (0, 255, 155)


def red(r, g, b):
    return (r, g, b) == (255, 0, 0)


def check(cond, what):
    if not cond:
        raise Failure(what)


# ------------------------------------------------------------------ the checks

def away(p, url):
    # A page of the game's origin that is not the game: the game's page is
    # gone (and has kept its run) and storage can be set before the next.
    p.d.get(re.match(r"https?://[^/]+/", url).group(0) + "away")


def start(p, url):
    # Each check starts a fresh run: no run kept by the one before.
    away(p, url)
    p.js("localStorage.removeItem('crunchtime-run')")
    p.d.get(url)
    p.wait("the first frame", lambda: (p.state() or {}).get("framesShown", 0) > 0 or
           (p.state() or {}).get("problem"))
    check(not p.state()["problem"], "the page reports: %s" % p.state()["problem"])
    # Over the panel, where no room lies below; on the phone layout, which
    # leaves the panel to the words, beside the rooms.
    phone = p.js("return document.getElementById('canvas').parentNode.id === 'stage'")
    p.move(*((380, 20) if phone else (620, 20)))


def moved(p, before, d):
    # The apartment as it was, d px further left and down.
    same = total = 0
    for y in range(max(130, d + 60), 440, 7):  # not from the feed's rows before
        for x in range(20, 386 - d, 7):
            total += 1
            i, j = (y * 640 + x) * 4, ((y - d) * 640 + x + d) * 4
            same += p.rows[i:i + 3] == before[j:j + 3]
    return same >= total * 0.97


def shift(p, before, lo, hi):
    # How far the apartment moved left and down, to the pixel: the
    # diagonal shift under which it matches best what it was (at a zoom
    # that is no whole number the edges land on other pixels, so no shift
    # matches all of it).
    def score(d):
        same = 0
        for y in range(max(130, hi + 60), 440, 7):
            for x in range(20, 386 - hi, 7):
                i, j = (y * 640 + x) * 4, ((y - d) * 640 + x + d) * 4
                same += p.rows[i:i + 3] == before[j:j + 3]
        return same
    return max(range(lo, hi + 1), key=score)


def label_at(p, x, y):
    # White text with a black outline: a white pixel right of a black one.
    n = 0
    for yy in range(max(0, y - 21), min(480, y - 3)):
        for xx in range(x, min(640, x + 63)):
            if white(*p.rgb(xx, yy)) and black(*p.rgb(xx - 1, yy)):
                n += 1
    return n >= 6


def hover(p, x, y, what):
    p.move(x, y)
    p.wait("the hover label of %s at (%d, %d)" % (what, x, y), lambda: label_at(p, x, y))


def play(p, url, screenshot):
    start(p, url)
    check(p.d.title == "crunchtime", "title is %r" % p.d.title)
    size = p.js("var c = document.getElementById('canvas'); return [c.width, c.height];")
    check(size == [640, 480], "canvas is %r" % size)
    # Below the game the hint takes one line; beside it, a narrow column.
    hint = p.js("return document.getElementById('line').getBoundingClientRect().height")
    side = p.js("return document.getElementById('bar').className") == "side"
    check(side or hint < 24, "the hint takes more than one line")

    # --- The start-up scene.
    p.wait("the study's and the hall's floors",
           lambda: p.rgb(273, 91) == (25, 55, 40) and p.rgb(357, 259) == (25, 30, 40))
    check(p.count(400, 0, 240, 480, panel) >= 240 * 480 * 3 // 4, "no panel at x >= 400")
    check(p.count(0, 0, 400, 480, panel) == 0, "panel colour left of x 400")
    check(p.count(420, 300, 40, 16, black) >= 20, "no STATS text in the panel")
    check(p.count(410, 20, 96, 16, black) >= 40, "no story text in the panel")
    check(p.count(10, 465, 160, 15, white) >= 30, "no score line")
    hall_me, doorphone = (282, 282, 55, 77), (340, 312, 27, 72)
    check(p.count(*hall_me, not_floor) == 0, "the hall's narrator shows too early")
    check(p.count(*doorphone, not_floor) == 0, "the door phone shows too early")

    # --- A right-button drag moves the apartment with the pointer, and
    # opens no context menu.
    p.js("window.menus = []; window.addEventListener('contextmenu',"
         " function (e) { window.menus.push(e.defaultPrevented); });")
    before = p.grab()
    p.drag(620, 20, 580, 60)  # 40 px left, 40 down: 56 and 56 at zoom 1.4
    p.wait("the apartment 56 px left and down after the drag", lambda: moved(p, before, 56))
    menus = p.js("return window.menus")
    check(menus and all(menus), "context menu events not stopped: %r" % menus)
    p.drag(580, 60, 620, 20)
    p.wait("the apartment back after the drag back",
           lambda: p.rgb(273, 91) == (25, 55, 40) and p.rgb(357, 259) == (25, 30, 40))

    # --- Hover tint, and back.
    hover(p, 357, 259, "the hall")
    check(p.rgb(357, 259) == (55, 30, 40), "the hovered hall is %r" % (p.rgb(357, 259),))
    p.move(620, 20)
    p.wait("the hall to lose its tint", lambda: p.rgb(357, 259) == (25, 30, 40))

    # --- Selecting the hall, then the study again.
    p.click(357, 259)
    p.wait("the hall selected with its pictures",
           lambda: p.rgb(357, 259) == (55, 55, 40) and p.rgb(273, 91) == (25, 30, 40) and
           p.count(*hall_me, not_floor) >= 300 and p.count(*doorphone, not_floor) >= 200)
    p.click(273, 91)
    p.wait("the study selected again",
           lambda: p.rgb(273, 91) == (55, 55, 40) and p.rgb(357, 259) == (25, 30, 40) and
           p.count(*hall_me, not_floor) == 0 and p.count(*doorphone, not_floor) == 0)

    # --- The bathroom (world (-110, 130)) refuses: a feed line, and the
    # study stays selected.
    feed0 = (10, 19, 360, 18)
    check(p.count(*feed0, green) == 0, "a feed line before any click")
    hover(p, 119, 413, "the bathroom")
    p.click(119, 413)
    p.wait("the bathroom's feed line", lambda: p.count(*feed0, green) >= 30)
    p.move(620, 20)
    p.wait("the study still selected, the bathroom not",
           lambda: p.rgb(273, 91) == (25, 55, 40) and p.rgb(119, 413) == (25, 30, 40))

    # --- The narrator (world (-52, -114)): a feed line, lower self esteem,
    # the slumped picture.
    narrator, esteem = (200, 72, 38, 77), (420, 400, 200, 16)
    hover(p, 219, 115, "the narrator")
    if screenshot:
        p.d.save_screenshot(screenshot)  # the page as a player sees it
        log("saved " + screenshot)
    b_feed, b_esteem, b_narrator = p.sig(*feed0), p.sig(*esteem), p.sig(*narrator)
    p.click(219, 115)
    p.wait("the feed line, lower self esteem and the slumped narrator",
           lambda: p.sig(*feed0) != b_feed and p.count(*feed0, green) >= 30 and
           p.sig(*esteem) != b_esteem and p.sig(*narrator) != b_narrator)

    # --- Sit down, then the work station opens the "Do what?" menu.
    chair = (93, 72, 88, 88)
    hover(p, 137, 116, "the chair")
    b_chair, b_feed = p.sig(*chair), p.sig(*feed0)
    p.click(137, 116)
    p.wait("the seated narrator and his feed line",
           lambda: p.sig(*chair) != b_chair and p.count(200, 115, 40, 34, not_floor) == 0 and
           p.sig(*feed0) != b_feed)
    p.move(620, 20)
    hover(p, 80, 82, "the work station")
    p.click(80, 82)
    p.wait('the "Do what?" menu',
           lambda: p.rgb(30, 60) == (255, 255, 255) and p.rgb(250, 70) == (255, 255, 255) and
           p.rgb(285, 100) == (255, 0, 0) and p.rgb(52, 78) == (255, 0, 0) and
           p.count(50, 50, 64, 16, red) >= 20 and p.count(55, 80, 200, 16, white) >= 40)


def zoom_and_end(p, url):
    start(p, url)
    # --- The pointer is mapped to canvas pixels when the page scales the
    # canvas: at half size, the hall's half-size place tints the hall.
    p.js("var c = document.getElementById('canvas'); c.style.width = '320px'; c.style.height = '240px';")
    p.move(357, 259)  # at the page point half as far from the canvas's corner
    p.wait("the hall tinted under the pointer on the scaled canvas",
           lambda: p.rgb(357, 259) == (55, 30, 40))
    p.js("window.dispatchEvent(new Event('resize'));")  # the page fits it again
    p.move(620, 20)
    p.wait("the hall untinted", lambda: p.rgb(357, 259) == (25, 30, 40))

    # --- Zoom steps, none of which scrolls the page (made taller than the
    # window here): the wheel and Page Up zoom in about the top-left corner,
    # so the study's edge passes (380, 91); Page Down and keypad minus out.
    p.js("document.body.style.height = '4000px'; window.scrollTo(0, 0);")
    living = lambda: p.rgb(380, 91) == (25, 30, 40)
    study = lambda: p.rgb(380, 91) == (25, 55, 40)
    p.wait("the living room's floor at (380, 91)", living)
    p.wheel(300, 300, 1)
    p.wait("the study under (380, 91) after a wheel step", study)
    check(p.rgb(402, 2) == (0, 255, 155), "the panel moved with the zoom")
    p.keys(Keys.PAGE_DOWN)
    p.wait("the living room back after Page Down", living)
    p.keys(Keys.PAGE_UP)
    p.wait("the study again after Page Up", study)
    p.keys(Keys.SUBTRACT)
    p.wait("the living room back after keypad minus", living)
    check(p.js("return window.scrollY") == 0, "the page scrolled")

    # --- F1: How to play over the game. Any key closes it, one the game
    # does not read too, and reaches nothing underneath.
    border = lambda r, g, b: (r, g, b) == (255, 210, 127)
    p.keys(Keys.F1)
    p.wait("the How to play box", lambda: p.count(20, 16, 600, 1, border) >= 500)
    p.keys("a")
    p.wait("the box closed by a key the game does not read",
           lambda: p.count(20, 16, 600, 1, border) == 0)
    check(living() and not p.state()["ended"], "the key that closed the box reached the game")

    # --- Escape ends the game: the page says so, and no frame runs after.
    p.keys(Keys.ESCAPE)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])
    text = p.js("return document.getElementById('line').textContent")
    again = p.js("return getComputedStyle(document.getElementById('again')).display")
    check("ended" in text and again != "none", "the page says %r, Play again %s" % (text, again))
    shown, last = p.state()["framesShown"], p.grab()
    p.move(357, 259)
    p.wheel(300, 300, 1)
    p.animation_frames(5)
    check(p.grab() == last and p.state()["framesShown"] == shown, "a frame ran after Escape")
    p.d.find_element("id", "again").click()
    p.wait("a new game after Play again",
           lambda: (p.state() or {}).get("framesShown", 0) > 0 and not p.state()["ended"])


def shoot(p, path, w, h):
    # The whole screen at two device pixels per page pixel.
    shot = p.d.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
        "x": 0, "y": 0, "width": w, "height": h, "scale": 2 / 3}})
    open(path, "wb").write(base64.b64decode(shot["data"]))
    log("saved " + path)


def phone(p, url, shots):
    p.emulate(390, 844, 3, True)
    p.d.get(url)
    p.wait("the first frame", lambda: (p.state() or {}).get("framesShown", 0) > 0)
    p.wait("the page to fit 390 x 844", p.fits, 10)
    if shots:
        p.wait("the study's floor", lambda: p.rgb(273, 91) == (25, 55, 40))
        shoot(p, shots + ".png", 390, 844)
    # How to play: the one text, in one column that fits the phone; a tap
    # closes it, and a key it takes never reaches the game (Escape would
    # end it).
    p.d.find_element("id", "help").click()
    p.wait("the How to play box", lambda: p.js(
        "var b = document.getElementById('howto'); return !b.hidden && b.offsetHeight > 0"))
    text = p.js("return document.getElementById('howto-body').innerText")
    check("every second click" in text and "R replays" in text,
          "the box does not hold the text: %r" % text[:200])
    check(p.js("var b = document.getElementById('howto'); return b.scrollWidth <= b.clientWidth"),
          "the box is wider than the phone")
    if shots:
        shoot(p, shots + "-howto.png", 390, 844)
    ActionChains(p.d).send_keys(Keys.ESCAPE).perform()
    p.wait("the box closed by a key", lambda: p.js("return document.getElementById('howto').hidden"))
    p.animation_frames(5)
    check(not p.state()["ended"], "the key that closed the box reached the game")
    p.d.find_element("id", "help").click()
    p.js("document.getElementById('howto').click()")
    p.wait("the box closed by a tap", lambda: p.js("return document.getElementById('howto').hidden"))

    p.emulate(844, 390, 3, True)
    p.wait("the page to fit 844 x 390", p.fits, 10)
    if shots:
        p.animation_frames(5)
        shoot(p, shots + "-side.png", 844, 390)
    # The narrator below where his label goes once a finger is on him.
    feed0, feed1, narrator = (10, 19, 360, 18), (10, 39, 360, 18), (200, 113, 38, 36)
    p.wait("the narrator", lambda: p.count(*narrator, not_floor) >= 200)

    # A tap acts on the item under the finger the first time, and again.
    # His shape: the floor under him is tinted while a finger is on the room.
    shape = lambda: [c for y in range(113, 149) for x in range(200, 238)
                     for c in [p.rgb(x, y)] if not floor(*c)]
    upright = shape()
    p.tap(219, 115)
    p.wait("the slumped narrator and a feed line after one tap",
           lambda: shape() != upright and p.count(*feed0, green) >= 30)
    check(p.count(*feed1, green) == 0, "one tap made two feed lines")
    esteem = p.sig(420, 400, 200, 16)
    p.tap(219, 115)
    p.wait("the narrator upright and lower self esteem after the second tap",
           lambda: shape() == upright and p.sig(420, 400, 200, 16) != esteem)

    # A long press names what is under the finger, on the page above the
    # finger, and does nothing; lifting clears the name. A tap may last
    # over half a second and wander a few CSS px.
    standing = lambda: p.count(200, 113, 38, 36, not_floor) >= 200
    label = lambda: p.js("var l = document.getElementById('label'), r = l.getBoundingClientRect();"
                         "return l.style.display == 'block' ? [l.textContent, r.bottom] : null")
    p.touch("touchStart", (137, 116))
    p.wait("the chair's label under the finger", lambda: label_at(p, 137, 116))
    finger_y = p.to_page(137, 116)[1]
    p.wait("the chair's name above the finger", lambda: label() and label()[1] < finger_y - 20)
    p.touch("touchEnd")
    p.wait("the name gone after the finger lifts",
           lambda: not label() and not label_at(p, 137, 116))
    check(standing(), "a long press on the chair sat him down")
    p.touch("touchStart", (219, 115))
    held = time.monotonic()
    p.touch("touchMove", (226, 120))  # 6 CSS px
    while time.monotonic() - held < 0.6:
        p.animation_frames()
    p.touch("touchEnd")
    p.wait("a 0.6 s tap that wandered to act (the slumped narrator)", lambda: shape() != upright)
    p.tap(219, 115)
    p.wait("the narrator upright again", lambda: shape() == upright)

    # One finger drags the apartment exactly as far as the finger, at any
    # zoom (not the right-button drag's zoom times as far): 80 px left and
    # down (a multiple of 16, which the 520 px wide canvas maps to whole
    # page pixels). The finger moves at once, before it would count as a
    # long press.
    path = ((392, 292), (376, 308), (344, 340), (312, 372))

    def finger_drag(zoom):
        p.tap(*path[0])  # beside the rooms: no room under the finger is tinted
        p.animation_frames(5)
        before = p.grab()
        for kind, point in zip(("touchStart", "touchMove", "touchMove", "touchMove"), path):
            p.touch(kind, point, frames=0 if kind == "touchStart" else 3)
        p.touch("touchEnd")
        p.wait("the apartment to move after the finger's drag at zoom %s" % zoom,
               lambda: not moved(p, before, 0))
        p.animation_frames(5)
        p.grab()
        d = shift(p, before, 40, 150)
        check(abs(d - 80) <= 1, "a finger's drag of 80 px moved the apartment %d at zoom %s" %
              (d, zoom))
        for kind, point in zip(("touchStart", "touchMove", "touchMove", "touchMove"), path[::-1]):
            p.touch(kind, point, frames=0 if kind == "touchStart" else 3)
        p.touch("touchEnd")

    finger_drag(1.4)

    # Two fingers spread by 1.25 zoom one step in (about them: "pinch").
    before = p.grab()
    p.touch("touchStart", (150, 300), (250, 300))
    p.touch("touchMove", (140, 300), (265, 300))
    p.touch("touchEnd")
    p.wait("the apartment zoomed after the pinch", lambda: not moved(p, before, 0))
    check(p.js("return window.scrollY + window.scrollX") == 0, "the page scrolled")
    finger_drag(1.68)


def tap_run(p, base):
    # A whole run on a phone by taps alone, from the first frame to the end
    # screen's tap that ends the game. The player reads what the screen
    # shows through the test page's hook and taps as a player would: work
    # at the desk, eat when hungry, wake him where he sleeps, close alerts,
    # take a menu's first row. Chance is the page's own, so the run may be
    # won or lost; either way it ends, and every tap acts the first time.
    p.emulate(390, 844, 3, True)
    start(p, base + "win/")
    names = ("alert", "menu", "won", "deadline", "end", "asleep", "seated", "in bed",
             "study", "kitchen")

    def seen():
        v = p.js("var s = Module._crunchtime_test_seen; return [0, 1, 2, 3, 4, 5, 6, 7]"
                 ".map(function (i) { return s(i); });")
        return {n for i, n in enumerate(names) if v[0] >> i & 1}, v[1], v

    spots = {"panel": (380, 20), "first row": (100, 100), "chair": (137, 116),
             "work station": (80, 82), "bed": (145, 214), "fridge": (191, 362),
             "study": (273, 91), "kitchen": (133, 301)}
    taps = []
    for _ in range(1500):
        now, hunger, before = seen()
        if "end" in now:
            break
        if now & {"alert", "won", "deadline"}:
            spot = "panel"
        elif "menu" in now:
            spot = "first row"
        elif "asleep" in now:
            spot = "chair" if now & {"seated", "study"} else "fridge"
        elif "in bed" in now:
            spot = "bed"
        elif hunger >= 70 and "seated" in now:
            spot = "chair"
        elif hunger >= 70:
            spot = "fridge" if "kitchen" in now else "kitchen"
        elif "seated" not in now:
            spot = "chair" if "study" in now else "study"
        else:
            spot = "work station"
        p.tap(*spots[spot])
        taps.append(spot)
        p.wait("the tap on the %s to act (%s, then %s)" % (spot, sorted(now), taps[-8:]),
               lambda: seen()[2] != before, 10)
    else:
        raise Failure("no end screen after %d taps: %s" % (len(taps), taps[-20:]))
    won = "won" in seen()[0]
    p.wait("the end screen", lambda: p.rgb(5, 5) == (255, 255, 0))
    p.tap(300, 300)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])
    log("a whole run in %d taps, %s, %d of them at the work station" %
        (len(taps), "won" if won else "lost", taps.count("work station")))


def words_state(p):
    return p.js("return JSON.stringify((window.crunchtime || {}).words || null)")


def press_word(p, name, where="#words"):
    # A button of the words by its name: what a screen reader's user or a
    # finger on the phone layout activates. The page's keys or a tap would
    # do the same; a click is the plainest.
    ok = p.js("""
        var name = arguments[0];
        var b = Array.prototype.find.call(document.querySelectorAll(arguments[1] + ' button'),
            function (b) { return b.textContent === name && !b.closest('[hidden]'); });
        if (!b) return false;
        b.click();
        return true;""", name, where)
    check(ok, "no button %r in the words" % name)


def text_layer(p, url, shots):
    # Phones, upright and sideways: the words beside or below the apartment
    # in the browser's own size, the apartment at least 0.9 CSS px a game
    # pixel upright, every line and button of the words at 16 px or more.
    for w, h, name in ((390, 844, "upright"), (844, 390, "sideways")):
        p.emulate(w, h, 3, True)
        start(p, url)
        p.wait("the words on the %s phone" % name, lambda: p.js(
            "return document.getElementById('words').className === 'shown' && "
            "!!window.crunchtime.words"), 10)
        got = p.js("""
            var small = [], n = 0;
            document.querySelectorAll('#words *').forEach(function (e) {
              var own = Array.prototype.some.call(e.childNodes, function (c) {
                return c.nodeType === 3 && c.textContent.trim(); });
              if (!own || !e.offsetParent || e.closest('.vh')) return;
              ++n;
              var f = parseFloat(getComputedStyle(e).fontSize);
              if (f < 16) small.push(e.tagName + ' ' + e.textContent.slice(0, 30) + ' ' + f);
              if (e.tagName === 'BUTTON' && e.offsetHeight < 44) small.push('short ' + e.textContent);
            });
            var r = document.getElementById('canvas').getBoundingClientRect();
            var words = document.getElementById('words').getBoundingClientRect();
            var e = document.documentElement;
            return [small, n, r.width / 640, words.bottom <= e.clientHeight + 0.5 &&
                    words.right <= e.clientWidth + 0.5];""")
        small, lines, scale, inside = got
        check(lines > 10 and not small, "%s: words under 16 px: %s" % (name, small))
        check(inside, "%s: the words go past the screen: %s" % (name, p.js(
            "var w = document.getElementById('words').getBoundingClientRect(), "
            "e = document.documentElement; return [w.bottom, w.right, e.clientHeight, "
            "e.clientWidth, e.scrollHeight];")))
        if name == "upright":
            check(scale >= 0.9, "upright: %.3f CSS px a game pixel" % scale)
        log("%s phone: %d lines of words at 16 px or more, %.3f CSS px a game pixel" %
            (name, lines, scale))
        if shots:
            shoot(p, "%s-%s.png" % (shots, name), w, h)
    # A laptop keeps its layout: the words are there for the accessibility
    # tree alone.
    p.emulate(900, 617, 1, False)
    start(p, url)
    check(p.js("return document.getElementById('words').className") == "hide",
          "the words show on a laptop")

    # The accessibility tree: the chair is a button, and pressing it seats
    # him; the feed's line reaches the live region.
    p.wait("the words", lambda: p.js("return !!window.crunchtime.words"), 10)
    tree = p.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    buttons = {n.get("name", {}).get("value") for n in tree
               if n.get("role", {}).get("value") == "button"}
    check("My spinning chair" in buttons, "no chair button in the tree: %s" % sorted(
        b for b in buttons if b))
    check("Living room" in buttons, "no room to step into in the tree")
    canvas = [n for n in tree if n.get("role", {}).get("value") == "application"]
    check(canvas and "F6" in canvas[0].get("name", {}).get("value", ""),
          "the canvas is no application named with its keys in the tree")
    press_word(p, "My spinning chair")
    p.wait("him seated", lambda: p.js(
        "return window.crunchtime.words.standing === 0"), 10)
    p.wait("the live region to say it", lambda: "Sat down" in p.js(
        "return document.getElementById('w-said').textContent"), 10)
    # Focus: the work station's menu takes it and gives it back.
    p.js("Array.prototype.find.call(document.querySelectorAll('#w-things button'), "
         "function (b) { return b.textContent === 'My work station'; }).focus()")
    press_word(p, "My work station")
    p.wait("focus on the menu's first entry", lambda: p.js(
        "return document.activeElement.textContent") == "Get work done (3 hours)", 10)
    press_word(p, "Power off")
    p.wait("focus back", lambda: p.js(
        "return document.activeElement.textContent") == "My work station", 10)


def read_words(p):
    # The text layer as the page shows it (never the canvas).
    return p.js("""
        var q = function (s) { return document.querySelector(s); };
        var names = function (s) { return Array.prototype.map.call(
            document.querySelectorAll(s + ' button'), function (b) { return b.textContent; }); };
        var shown = function (s) { return !q(s).hidden; };
        var w = window.crunchtime.words;
        return { room: q('#w-room').textContent, things: names('#w-things'),
                 rooms: names('#w-rooms'), alert: shown('#w-alert'), menu: shown('#w-menu'),
                 entries: names('#w-entries'), end: shown('#w-end'),
                 panel: q('#w-panel').textContent, score: q('#w-score').textContent,
                 selected: w.selected,
                 state: JSON.stringify(w, function (k, v) {
                     return k === 'selected' || k === 'hover' ? undefined : v; }) };""")


def choose_word(s):
    # A player who wins the calm run: work, eat at 70 % hunger, sleep at
    # 75 % tired. The word is what to act on next.
    def stat(name):
        m = re.search(name + r": (\d+)%", s["panel"])
        return int(m.group(1)) if m else 0

    hunger, tired = stat("Starvation"), stat("Fatigue")
    posture = s["room"].split(", ")[-1]
    seated = posture == "seated"
    if s["alert"]:
        return "OK"
    if s["menu"]:
        want = [e for e in s["entries"] if e.startswith(("Get work", "Prepare an"))]
        return want[0] if want else s["entries"][0]
    if "asleep" in posture:
        return s["things"][0]
    if posture == "in bed":
        return "Mine comfy sleeping contraption"
    if hunger >= 70 and seated:
        return "My spinning chair"
    if hunger >= 70:
        return "Fridge" if s["room"].startswith("Kitchen") else "Kitchen"
    if not s["room"].startswith("Study / Bedroom"):
        return "Study / Bedroom"
    if tired >= 75 and not seated:
        return "Mine comfy sleeping contraption"
    if not seated:
        return "My spinning chair"
    return "My work station"


def words_run(p, base):
    # A whole run through the words alone: the bot reads the text layer
    # (never the canvas) and presses its buttons.
    p.emulate(390, 844, 3, True)
    start(p, base + "win/")
    # The run's chance fixed, so the run goes the same way at every try.
    p.js("Module._crunchtime_test_calm()")
    p.wait("the words", lambda: p.js("return !!window.crunchtime.words"), 10)
    presses = []
    for _ in range(2000):
        s = read_words(p)
        if s["end"]:
            break
        word = choose_word(s)
        press_word(p, word)
        presses.append(word)
        p.wait("%r to act (%s)" % (word, presses[-8:]), lambda: read_words(p)["state"] != s["state"], 10)
    else:
        raise Failure("no end after %d presses: %s" % (len(presses), presses[-20:]))
    s = read_words(p)
    won = "Progress: 100%" in s["panel"]
    log("a whole run through the words in %d presses, %s, %s" %
        (len(presses), "won" if won else "lost", s["score"]))
    check(won, "the run was lost: %s" % s["panel"])
    press_word(p, "End the game")
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])


def keys_run(p, base, shots):
    # A whole run by keys alone on a laptop: Tab from the page reaches the
    # game, Tab and Enter play it (the bot reads the words, never presses
    # them), F6 gives the focus back and the page's Tab is the page's again.
    p.emulate(900, 617, 1, False)
    start(p, base + "win/")
    p.js("Module._crunchtime_test_calm()")
    p.wait("the words", lambda: p.js("return !!window.crunchtime.words"), 10)
    on_canvas = "return document.activeElement === document.getElementById('canvas')"
    p.js("document.activeElement.blur()")
    p.keys(Keys.TAB)
    p.wait("Tab from the page to reach the game", lambda: p.js(on_canvas), 10)
    p.keys(Keys.F6)
    p.wait("F6 to give the focus to the page's buttons", lambda: p.js(
        "return document.activeElement.parentNode.id") == "bar", 10)
    # The page's buttons keep their keys: Space on the first (the sound) is
    # the button's, and Tab goes on through the page.
    first = p.js("return document.activeElement.id")
    p.keys(Keys.SPACE)
    p.wait("Space to press %s" % first, lambda: p.js(
        "return document.getElementById('sound').getAttribute('aria-pressed')") == "false", 10)
    p.keys(Keys.SPACE, Keys.TAB)
    p.wait("Tab to go on through the page", lambda: p.js(
        "return document.activeElement.id") not in ("canvas", first), 10)
    p.animation_frames()
    check(read_words(p)["selected"] == "", "the page's Tab and Space reached the game")
    # A click on the game (the panel: nothing there) gives it the keys.
    p.click(620, 20)
    p.wait("the click to give the game the focus", lambda: p.js(on_canvas), 10)
    shot = {}
    acts = []
    for _ in range(2000):
        s = read_words(p)
        if s["end"]:
            break
        word = choose_word(s)
        order = s["entries"] if s["menu"] else ["OK"] if s["alert"] else s["things"] + s["rooms"]
        check(word in order, "%r is not among %s" % (word, order))
        at = order.index(s["selected"]) if s["selected"] in order else -1
        tabs = (order.index(word) - at) % len(order)
        if tabs:
            p.keys(*[Keys.TAB] * tabs)
        p.wait("Tab to select %r (%s)" % (word, acts[-8:]),
               lambda: read_words(p)["selected"] == word, 10)
        if not acts:
            p.wait("the live region to say the selection", lambda: "Selected: " + word in p.js(
                "return document.getElementById('w-said').textContent"), 10)
        kind = ("alert" if s["alert"] else "menu" if s["menu"] else
                "room" if word in s["rooms"] else "item")
        if shots and kind not in shot:
            shot[kind] = True
            p.animation_frames()
            p.d.save_screenshot("%s-%s.png" % (shots, kind))
        p.keys(Keys.ENTER)
        acts.append(word)
        p.wait("Enter to act on %r (%s)" % (word, acts[-8:]),
               lambda: read_words(p)["state"] != s["state"], 10)
    else:
        raise Failure("no end after %d acts: %s" % (len(acts), acts[-20:]))
    s = read_words(p)
    won = "Progress: 100%" in s["panel"]
    log("a whole run by keys in %d acts, %s, %s" % (len(acts), "won" if won else "lost", s["score"]))
    check(won, "the run was lost: %s" % s["panel"])
    check(p.js(on_canvas), "the game lost the focus")
    p.keys(Keys.ENTER)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])


def hidpi(p, url):
    # At pixel ratio 2 every colour on screen is one the game drew, shown
    # through WebGL or through the 2D canvas (where a browser has no fast
    # WebGL), and the two put the same frame on screen pixel for pixel.
    p.emulate(900, 760, 2, False)
    shown = {}
    for screen in ("2d", "webgl"):
        start(p, url + "?screen=" + screen)
        kind = p.js("return Module.screen.kind")
        check(kind == screen, "?screen=%s shows through %r" % (screen, kind))
        p.wait("the study's floor", lambda: p.rgb(273, 91) == (25, 55, 40))
        r = p.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                 "return [r.left, r.top, r.width, r.height];")
        # A shot between two reads of one frame (the portrait blinks). The
        # two runs' panels differ; their apartments are the same.
        end = time.monotonic() + DEADLINE
        while True:
            p.animation_frames(2)
            frame = p.grab()
            shot = p.d.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
                "x": r[0], "y": r[1], "width": r[2], "height": r[3], "scale": 1}})
            if p.grab() == frame and (screen == "2d" or p.sig(0, 0, 400, 480) == shown["2d"][0]):
                break
            check(time.monotonic() < end, "no frame through %s the same as through 2d" % screen)
        w, h, px = png_pixels(base64.b64decode(shot["data"]))
        drawn = set(tuple(frame[i:i + 3]) for i in range(0, len(frame), 4))
        stray = [c for c in set(px) if c not in drawn]
        check(w >= 1280 and not stray, "%s: %dx%d on screen, %d colours the game did not draw: %r" %
              (screen, w, h, len(stray), stray[:5]))
        shown[screen] = (p.sig(0, 0, 400, 480), (w, h), px)
    (_, size_2d, px_2d), (_, size_gl, px_gl) = shown["2d"], shown["webgl"]
    apartment = (400 * size_2d[0]) // 640 - 1  # screen columns left of the panel
    differ = sum(a != b for i, (a, b) in enumerate(zip(px_2d, px_gl)) if i % size_2d[0] < apartment)
    check(size_2d == size_gl and differ == 0, "WebGL shows %r with %d pixels unlike the 2D canvas's %r" %
          (size_gl, differ, size_2d))


def installable_offline(p, root, win_root):
    # The manifest and its icons, the worker that keeps the page, and a
    # reload with the server gone and the browser's HTTP cache emptied.
    server, url = serve(root, win_root)
    try:
        start(p, url)
        man = p.js("return fetch('manifest.webmanifest').then(function (r) { return r.json(); })")
        sizes = sorted(i["sizes"] for i in man["icons"])
        check(man["name"] == "crunchtime" and man["display"] in ("standalone", "fullscreen") and
              sizes == ["192x192", "512x512"], "manifest: %r" % man)
        for icon in man["icons"]:
            got = p.js("var src = arguments[0]; return new Promise(function (done) {"
                       " var i = new Image(); i.src = src;"
                       " i.onload = function () { done([i.naturalWidth, i.naturalHeight]); };"
                       " i.onerror = function () { done(null); }; })", icon["src"])
            check(got and "%dx%d" % tuple(got) == icon["sizes"], "%s is %r" % (icon["src"], got))
        p.d.set_script_timeout(DEADLINE)
        p.d.execute_async_script("navigator.serviceWorker.ready.then(arguments[0]);")
    finally:
        server.shutdown()
        server.server_close()
    p.d.execute_cdp_cmd("Network.clearBrowserCache", {})
    p.d.refresh()
    p.wait("the first frame offline", lambda: (p.state() or {}).get("framesShown", 0) > 0 or
           (p.state() or {}).get("problem"))
    check(not p.state()["problem"], "offline the page reports: %s" % p.state()["problem"])
    p.wait("the study's floor offline", lambda: p.rgb(273, 91) == (25, 55, 40))


def best_score(p, url):
    # highscore.txt's exact bytes in storage show on the score line after
    # a reload, and stay as they were.
    start(p, url)
    p.wait("the score line", lambda: p.count(10, 465, 300, 15, white) >= 30)
    right = lambda: max(x for x in range(0, 400) if p.count(x, 465, 1, 15, white))
    zero = right()
    p.js("localStorage.setItem('crunchtime:highscore.txt', '1234\\r\\n');")
    p.d.refresh()
    start(p, url)
    p.wait("\"Hiscore: 1234\" (three digits wider than \"Hiscore: 0\")",
           lambda: p.count(10, 465, 300, 15, white) >= 30 and right() == zero + 24)
    kept = p.js("return localStorage.getItem('crunchtime:highscore.txt')")
    check(kept == "1234\r\n", "storage holds %r" % kept)
    p.js("localStorage.removeItem('crunchtime:highscore.txt')")


def kept_best(p, base):
    # The best score in storage against other tabs and stray keys: each win
    # is the game's own ending, reached through the test page's hook.
    key = "crunchtime:highscore.txt"
    url = base + "win/"

    def load(stored, stray=()):
        p.d.get(url)
        p.js("localStorage.clear();" +
             "".join("localStorage.setItem(%s, %s);" % (json.dumps(k), json.dumps(v))
                     for k, v in list(stray) + ([(key, stored)] if stored else [])))
        start(p, url)

    def settle():
        # A request for the same lock is granted after the game's write.
        p.d.execute_async_script("""
            var done = arguments[arguments.length - 1];
            if (navigator.locks) navigator.locks.request(arguments[0], function () {}).then(done);
            else done();
        """, key)
        return p.js("return localStorage.getItem(arguments[0])", key)

    def win(score):
        p.js("Module._crunchtime_test_win(arguments[0])", score)
        return settle()

    def best():
        return p.js("return Module._crunchtime_test_best()")

    # A better score kept by another tab after this one loaded survives a
    # lower win here; a higher one replaces it.
    load("100\r\n")
    check(best() == 100, "the game starts with a best of %r, not 100" % best())
    p.js("localStorage.setItem(arguments[0], '99999\\r\\n')", key)
    kept = win(300)
    check(kept == "99999\r\n", "a lower win replaced the other tab's best: %r" % kept)
    check(best() == 300, "the panel's best is %r, not the run's 300" % best())
    load("99999\r\n")
    kept = win(100000)
    check(kept == "100000\r\n", "a better win was not kept: %r" % kept)

    # Another tab inside its write (holding the lock): the win waits, then
    # finds the better score that tab kept.
    load("100\r\n")
    check(p.js("return !!navigator.locks"), "the page has no navigator.locks")
    p.js("navigator.locks.request(arguments[0], function () {"
         " return new Promise(function (r) { window.releaseBest = r; }); });", key)
    p.wait("the other tab's lock", lambda: p.js("return !!window.releaseBest"))
    p.js("Module._crunchtime_test_win(300)")
    p.animation_frames(5)
    held = p.js("return localStorage.getItem(arguments[0])", key)
    check(held == "100\r\n", "the win wrote while another tab held the lock: %r" % held)
    p.js("localStorage.setItem(arguments[0], '500\\r\\n'); window.releaseBest();", key)
    kept = settle()
    check(kept == "500\r\n", "the other tab's better score was replaced: %r" % kept)

    # Keys another page of the origin may have left beside the best.
    stray = [("crunchtime:tmp", "x"), ("crunchtime:dev", "x"), ("crunchtime:..", "x"),
             ("crunchtime:gfx", "x"), ("crunchtime:", "x"), ("other", "1")]
    load("99999\r\n", stray)
    check(best() == 99999, "stray keys hid the best: the game starts with %r" % best())
    kept = win(300)
    check(kept == "99999\r\n", "a lower win replaced the best beside stray keys: %r" % kept)
    p.js("localStorage.clear()")


def best_from_other_tab(p, base):
    # Another tab keeps a better score: this one's panel shows it.
    key = "crunchtime:highscore.txt"
    start(p, base + "win/")
    here = p.d.current_window_handle
    p.d.switch_to.new_window("tab")
    # A page of the origin that keeps a best without taking the run (a game
    # tab would take it, and this one would stop).
    away(p, base)
    p.js("localStorage.setItem(arguments[0], '4321\\r\\n')", key)
    p.d.close()
    p.d.switch_to.window(here)
    p.wait("this tab's best to follow the other's",
           lambda: p.js("return Module._crunchtime_test_best()") == 4321)
    p.js("localStorage.removeItem(arguments[0])", key)


def page_lines(p, base):
    # An upright phone shows the apartment larger than sideways (the words
    # go below it), so no line asks to turn it; its buttons are touch sized;
    # refused storage and a page that cannot work offline each say so.
    p.emulate(390, 844, 3, True)
    note = lambda: p.js("return document.getElementById('note').textContent")
    start(p, base)
    check("Turn the phone" not in note(), "upright, the page's note is %r" % note())
    heights = p.js("return Array.prototype.filter.call(document.querySelectorAll('button'),"
                   " function (b) { return b.offsetParent; }).map(function (b) {"
                   " return b.getBoundingClientRect().height; })")
    check(heights and min(heights) >= 44, "button heights %r" % heights)
    p.emulate(844, 390, 3, True)
    p.wait("the turn line gone sideways", lambda: "Turn" not in note(), 10)
    p.emulate(820, 1180, 2, True)  # an upright tablet shows the game large already
    start(p, base)
    check("Turn" not in note(), "an upright tablet's note is %r" % note())
    # A desktop window where the bar, as wide as the game below it, wraps
    # its buttons to a second line.
    p.emulate(900, 617, 1, False)
    start(p, base)
    p.wait("the page to fit 900 x 617", p.fits, 10)
    # A taller one: the bar below the game, its hint on one line.
    p.emulate(900, 760, 1, False)
    start(p, base)
    p.wait("the page to fit 900 x 760", p.fits, 10)
    bar = p.js("return [document.getElementById('bar').className,"
               " document.getElementById('line').getBoundingClientRect().height]")
    check(bar[0] == "" and bar[1] < 24, "at 900 x 760 the bar is %r" % bar)
    start(p, base + "nostore/")
    check("best score cannot be kept" in note(), "without storage the note is %r" % note())
    start(p, base.replace("127.0.0.1", "crunchtime.lan"))
    check("cannot play offline" in note(), "on plain http the note is %r" % note())


def sound(p, url):
    # Web Audio starts from the first tap: the kettle's coffee starts a
    # source, M (shown on the Sound button) stops any more, the choice
    # outlives a reload, and the button turns sound on again.
    away(p, url)
    p.js("localStorage.removeItem('crunchtime:sound.txt')")
    start(p, url)
    started = lambda: p.state()["soundsStarted"]
    button = lambda: p.js("return document.getElementById('sound').textContent")
    check(started() == 0 and button() == "Sound on", "before any tap: %r, %r" % (started(), button()))
    kettle = (40, 236, 36, 36)

    def click_kettle():
        hover(p, 57, 253, "the kettle")
        before = p.sig(*kettle)
        p.click(57, 253)
        p.wait("the kettle to turn", lambda: p.sig(*kettle) != before)
        p.click(620, 20)  # the notice coffee may bring, clicked away

    p.click(133, 301)  # the kitchen
    click_kettle()
    p.wait("a sound started after the kettle", lambda: started() > 0)
    # Once it has played, the context is suspended: the idle page keeps no
    # audio thread busy.
    p.wait("the audio context suspended after the cue",
           lambda: p.js("return Module.sound.ctx.state") == "suspended", 10)
    p.keys("m")
    p.wait("the Sound button to say off", lambda: button() == "Sound off", 10)
    n = started()
    click_kettle()  # off
    click_kettle()  # coffee, unheard
    p.animation_frames(5)
    check(started() == n, "%d sources started after M" % (started() - n))
    p.wait("sound off kept in storage",
           lambda: (p.js("return localStorage.getItem('crunchtime:sound.txt')") or "").startswith("off"),
           10)
    start(p, url)
    check(button() == "Sound off", "after a reload the button says %r" % button())
    h = p.js("return document.getElementById('sound').getBoundingClientRect().height")
    check(h >= 44, "the Sound button is %r px high" % h)
    p.d.find_element("id", "sound").click()
    p.wait("the Sound button to say on", lambda: button() == "Sound on", 10)
    # The steps after this one start from the page's own start: no run kept.
    away(p, url)
    p.js("localStorage.removeItem('crunchtime-run')")


def saved_run(p, base):
    # A reload goes on where the run stood; a damaged save or one of another
    # build starts afresh with a line, leaving the best score; an ended run
    # and "Play again" start afresh.
    url = base + "win/"
    key, best_key = "crunchtime-run", "crunchtime:highscore.txt"
    seen = lambda i: p.js("return Module._crunchtime_test_seen(arguments[0])", i)
    spots = {"chair": (137, 116), "work station": (80, 82), "first row": (100, 100),
             "panel": (500, 200)}
    start(p, url)
    check(p.state().get("savedRun") == "none", "a fresh page found %r" % p.state().get("savedRun"))
    for _ in range(40):  # sit, work; close what interrupts
        if seen(2) < 48 and not seen(0) & 3:
            break
        bits = seen(0)
        spot = ("panel" if bits & 1 else "first row" if bits & 2 else
                "work station" if bits & 64 else "chair")
        p.click(*spots[spot])
        p.wait("the click on the %s to act" % spot, lambda: seen(0) != bits or seen(2) < 48, 10)
    else:
        raise Failure("no hour spent")
    hours, progress = seen(2), seen(3)
    p.d.refresh()
    p.wait("the first frame", lambda: (p.state() or {}).get("framesShown", 0) > 0)
    check(p.state().get("savedRun") == "restored", "the reload found %r" % p.state().get("savedRun"))
    check((seen(2), seen(3)) == (hours, progress),
          "after the reload %d hours, progress %d; before %d, %d" % (seen(2), seen(3), hours, progress))
    log("a reload at %d hours left, %d%% progress went on there" % (hours, progress))

    good = None
    for what, bad in (("damaged", lambda t: t[:len(t) // 2] + chr(ord(t[len(t) // 2]) ^ 1) +
                       t[len(t) // 2 + 1:]),
                      ("from another build", lambda t: re.sub(r"^(\S+ )\S+", r"\g<1>1-0", t))):
        away(p, url)
        good = good or p.js("return localStorage.getItem(arguments[0])", key)
        p.js("localStorage.setItem(arguments[0], arguments[1]);"
             "localStorage.setItem(arguments[2], '777\\r\\n');", key, bad(good), best_key)
        p.d.get(url)
        p.wait("the first frame", lambda: (p.state() or {}).get("framesShown", 0) > 0)
        line = p.js("return document.getElementById('line').textContent")
        check(p.state().get("savedRun") == "dropped: " + what and seen(2) == 48 and
              "could not be used" in line,
              "a save %s: %r, %d hours, the line %r" % (what, p.state().get("savedRun"), seen(2), line))
        best = p.js("return [Module._crunchtime_test_best(), localStorage.getItem(arguments[0])]",
                    best_key)
        check(best == [777, "777\r\n"], "a save %s touched the best score: %r" % (what, best))
        log("a save %s: %s" % (what, line))

    # An ended run is not taken up, nor is a run after "Play again".
    p.js("Module._crunchtime_test_win(100)")
    p.wait("the score's alert", lambda: seen(0) & 1)
    p.click(*spots["panel"])
    p.wait("the end screen", lambda: p.rgb(5, 5) == (255, 255, 0))
    away(p, url)
    p.d.get(url)
    p.wait("the first frame", lambda: (p.state() or {}).get("framesShown", 0) > 0)
    check(p.state().get("savedRun") == "none" and seen(2) == 48,
          "after an ended run: %r, %d hours" % (p.state().get("savedRun"), seen(2)))
    p.click(*spots["chair"])
    p.wait("him seated", lambda: seen(0) & 64)
    p.js("Module._crunchtime_test_win(100)")
    p.wait("the score's alert", lambda: seen(0) & 1)
    p.click(*spots["panel"])
    p.wait("the end screen", lambda: p.rgb(5, 5) == (255, 255, 0))
    p.click(300, 300)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])
    p.d.find_element("id", "again").click()
    p.wait("the first frame of the new run", lambda: (p.state() or {}).get("framesShown", 0) > 0)
    check(p.state().get("savedRun") == "none" and seen(2) == 48 and not seen(0) & 64,
          "after Play again: %r, %d hours" % (p.state().get("savedRun"), seen(2)))
    p.js("localStorage.clear()")


def run_in_the_page(p, base):
    # Escape in How to play only closes it; Escape in play ends the page
    # with the run kept, which it offers to go on with or to give up; two
    # tabs never write over each other's run; a full storage says so and
    # the game plays on; a win followed at once by a reload keeps the best.
    url = base + "win/"
    run_key, best_key = "crunchtime-run", "crunchtime:highscore.txt"
    seen = lambda i: p.js("return Module._crunchtime_test_seen(arguments[0])", i)
    stored = lambda: p.js("return localStorage.getItem(arguments[0])", run_key)
    border = lambda r, g, b: (r, g, b) == (255, 210, 127)

    def new_page():
        p.wait("the first frame of a new page", lambda: (p.state() or {}).get("framesShown", 0) > 0
               and not p.js("return !!window.before"))

    def click_button(name):
        p.js("window.before = true")
        p.d.find_element("id", name).click()
        new_page()

    start(p, url)
    p.keys("h")
    p.wait("the How to play box", lambda: p.count(20, 16, 600, 1, border) >= 500)
    p.keys(Keys.ESCAPE)
    p.wait("the box closed by Escape", lambda: p.count(20, 16, 600, 1, border) == 0)
    p.animation_frames(3)
    check(not p.state()["ended"], "Escape in How to play ended the game")

    p.click(137, 116)
    p.wait("him seated", lambda: seen(0) & 64)
    p.keys(Keys.ESCAPE)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])
    shown = p.js("return [document.getElementById('again').textContent,"
                 " getComputedStyle(document.getElementById('newrun')).display]")
    check(shown[0] == "Go on with this run" and shown[1] != "none",
          "after Escape the page offers %r" % shown)
    click_button("again")
    check(p.state().get("savedRun") == "restored" and seen(0) & 64,
          "going on: %r, seated %s" % (p.state().get("savedRun"), bool(seen(0) & 64)))
    p.keys(Keys.ESCAPE)
    p.wait("the page to say the game has ended", lambda: p.state()["ended"])
    click_button("newrun")
    check(p.state().get("savedRun") == "none" and not seen(0) & 64,
          "a new run: %r, seated %s" % (p.state().get("savedRun"), bool(seen(0) & 64)))
    log("Escape: How to play closed; the run kept, gone on with and given up")

    # Two tabs: the one that took the run last writes it; the other stops,
    # writes nothing, and can take the run back.
    p.click(137, 116)
    p.wait("him seated", lambda: seen(0) & 64)
    p.js("Module._crunchtime_keep_run()")
    a = p.d.current_window_handle
    p.d.switch_to.new_window("tab")
    p.d.get(url)
    new_page()
    b = p.d.current_window_handle
    check(p.state().get("savedRun") == "restored" and seen(0) & 64, "tab B did not take the run")
    p.click(137, 116)
    p.wait("him standing in tab B", lambda: not seen(0) & 64)
    p.js("Module._crunchtime_keep_run()")
    p.d.switch_to.window(a)
    p.wait("tab A to stop", lambda: p.state()["ended"] == "elsewhere")
    line = p.js("return document.getElementById('line').textContent")
    check("another tab" in line, "tab A says %r" % line)
    b_run = stored()  # tab B keeps it again as it is hidden: read after
    check(b_run is not None and "\nstanding 1 \n" in b_run, "tab B's run is not kept")
    p.js("Module._crunchtime_keep_run(); window.dispatchEvent(new Event('pagehide'))")
    check(stored() == b_run, "the stopped tab wrote the run")
    click_button("again")
    check(p.state().get("savedRun") == "restored" and not seen(0) & 64,
          "tab A took back %r, seated %s" % (p.state().get("savedRun"), bool(seen(0) & 64)))
    p.click(137, 116)  # seated here, standing in the stale tab
    p.wait("him seated in tab A", lambda: seen(0) & 64)
    p.js("Module._crunchtime_keep_run()")
    p.d.switch_to.window(b)
    p.wait("tab B to stop", lambda: p.state()["ended"] == "elsewhere")
    p.d.close()
    p.d.switch_to.window(a)
    check("\nstanding 0 \n" in stored(), "the closed stale tab wrote the run")
    log("two tabs: each took the run in turn; the stale one wrote nothing")

    # Storage full: the page says the run cannot be kept; the game goes on.
    note = lambda: p.js("return document.getElementById('note').textContent")
    p.js("localStorage.removeItem(arguments[0]); var i = 0;"
         "[1 << 20, 1 << 14, 1 << 8, 8].forEach(function (n) {"
         "  var s = 'x'.repeat(n);"
         "  try { for (;;) localStorage.setItem('fill' + i++, s); } catch (e) {} });", run_key)
    p.js("Module._crunchtime_keep_run()")
    p.wait("the page to say the run cannot be kept", lambda: "cannot be kept" in note())
    sat = seen(0) & 64
    p.click(137, 116)
    p.wait("the chair to act with storage full", lambda: seen(0) & 64 != sat)
    p.js("Object.keys(localStorage).forEach(function (k) {"
         " if (k.indexOf('fill') === 0) localStorage.removeItem(k); });"
         "Module._crunchtime_keep_run()")
    p.wait("the line gone once the run fits", lambda: "cannot be kept" not in note())
    check(stored() is not None, "the run was not kept once it fitted")
    log("storage full: said, played on, kept again once it fitted")

    # A win and a reload in the same task: the best score is kept.
    p.js("localStorage.removeItem(arguments[0])", best_key)
    for n in range(10):
        score = 1000 + n
        p.js("window.before = true; Module._crunchtime_test_win(arguments[0]); location.reload();",
             score)
        new_page()
        best = p.js("return Module._crunchtime_test_best()")
        check(best == score, "try %d: the best after a win and a reload is %r, not %d" %
              (n, best, score))
    p.d.execute_async_script("""
        var done = arguments[arguments.length - 1];
        navigator.locks.request(arguments[0], function () {}).then(done);
    """, best_key)
    kept = p.js("return localStorage.getItem(arguments[0])", best_key)
    check(kept == "1009\r\n", "storage keeps %r" % kept)
    log("a win and a reload at once: 10 of 10 best scores kept")
    p.js("localStorage.clear()")


def broken_pages(p, base):
    for variant, want in (("nowasm", "WebAssembly"), ("nodata", "could not load"),
                          ("badpic", "gfx/table.bmp")):
        p.d.get(base + variant + "/")
        p.wait("the message of the %s page" % variant,
               lambda: (p.state() or {}).get("problem"))
        text = p.js("return document.getElementById('problem').textContent")
        shown = p.js("return getComputedStyle(document.getElementById('problem')).display")
        hidden = p.js("return getComputedStyle(document.getElementById('canvas')).display")
        check(want in text and shown == "block" and hidden == "none",
              "%s: the page shows %r" % (variant, text))
        log("%s: %s" % (variant, text))


def touch_faults(p, url):
    # In a tab of its own: the browser's emulated touch screen can go deaf
    # to a tab after gestures earlier in the session (the browser's fault,
    # not the page's), and this step's touchcancel is one of them.
    here = p.d.current_window_handle
    p.d.switch_to.new_window("tab")
    try:
        touch_faults_here(p, url)
    finally:
        p.d.close()
        p.d.switch_to.window(here)


def touch_faults_here(p, url):
    # Two fingers brought onto one point step no further than their last
    # spread (and do not hang the tab); a pinch that starts on one point
    # zooms once they part. A
    # touchcancel (the system took the gesture) acts on nothing.
    p.emulate(390, 844, 3, True)
    start(p, url + "win/")
    p.touch("touchStart", (100, 200), (200, 200))
    p.touch("touchMove", (150, 200), (150, 200))
    p.touch("touchEnd")
    p.animation_frames(5)
    check(not p.state()["problem"], "two fingers on one point: %s" % p.state()["problem"])
    zoom = lambda: p.js("return Module._crunchtime_test_view(0)")
    z0 = zoom()
    # The browser may move the fingers one at a time: each spread on the
    # way, in page px at the phone layout's 0.975, is under the 20 px of
    # one point until the second move (21 px), then 24 and 27: one step.
    p.touch("touchStart", (150, 300), (150, 300))
    p.touch("touchMove", (141, 300), (159, 300))
    p.touch("touchMove", (139, 300), (161, 300))
    p.touch("touchMove", (136, 300), (164, 300))
    p.touch("touchEnd")
    p.wait("one step in after a pinch from one point", lambda: zoom() == round(z0 * 1.2))

    start(p, url)
    p.d.get_log("browser")
    standing = lambda: p.count(200, 113, 38, 36, not_floor) >= 200
    p.wait("the narrator standing", standing)
    p.touch("touchStart", (137, 116))
    p.touch("touchCancel")
    p.animation_frames(10)
    p.grab()
    check(standing(), "a cancelled touch on the chair sat him down")
    p.tap(137, 116)
    p.wait("a tap on the chair to sit him down", lambda: not standing())
    logs = [e["message"] for e in p.d.get_log("browser") if "touchcancel" in e["message"]]
    check(not logs, "the console says %r" % logs[:1])


def pinch_about_fingers(p, url):
    # The apartment's point under the fingers' midpoint stays under it,
    # within 2 CSS px, while they spread and move; pinching back to the
    # starting spread and place gives back the zoom and the view.
    p.emulate(844, 390, 3, True)
    start(p, url + "win/")
    view = lambda: [p.js("return Module._crunchtime_test_view(%d)" % i) / 1000 for i in range(3)]
    css = p.origin()[2]  # CSS px per canvas px
    z0, vx0, vy0 = view()
    wx, wy = 200 / z0 - vx0, 300 / z0 - vy0  # under the midpoint (200, 300)
    p.touch("touchStart", (150, 300), (250, 300))
    for a, b, mid in (((138, 300), (263, 300), (200, 300)), ((168, 320), (293, 320), (230, 320))):
        last = view()
        p.touch("touchMove", a, b)
        p.wait("the view to follow the fingers to %r" % (mid,), lambda: view() != last)
        z, vx, vy = view()
        off = max(abs((wx + int(vx)) * z - mid[0]), abs((wy + int(vy)) * z - mid[1])) * css
        check(z > z0 * 1.1 and off <= 2, "zoom %.3f from %.3f, the point %.1f CSS px off" %
              (z, z0, off))
    p.touch("touchMove", (150, 300), (250, 300))
    p.touch("touchEnd")
    p.wait("pinched back, the zoom and view of the start (%r)" % ([z0, vx0, vy0],),
           lambda: view() == [z0, vx0, vy0])


def flood(p, url):
    # 2,000 clicks at once, then Escape: the game has caught up and ended
    # within a second of frames (the clicks come as page events, as fast as
    # any hand or script could send them).
    p.emulate(900, 760, 1, False)
    start(p, url)
    (sx, sy), (hx, hy) = p.to_page(273, 91), p.to_page(357, 259)
    p.js("""
        var c = document.getElementById('canvas'), a = arguments;
        for (var i = 0; i < 2000; i++) {
            var x = i % 2 ? a[0] : a[2], y = i % 2 ? a[1] : a[3];
            var o = { clientX: x, clientY: y, button: 0, bubbles: true };
            c.dispatchEvent(new MouseEvent('mousedown', o));
            document.dispatchEvent(new MouseEvent('mouseup', o));
        }
        window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Escape', key: 'Escape' }));
        window.dispatchEvent(new KeyboardEvent('keyup', { code: 'Escape', key: 'Escape' }));
    """, sx, sy, hx, hy)
    frames = p.d.execute_async_script("""
        var done = arguments[arguments.length - 1], n = 0;
        (function step() {
            if (window.crunchtime.ended || n >= 600) done(n); else { n++; requestAnimationFrame(step); }
        })();
    """)
    check(p.state()["ended"] and frames <= 60,
          "Escape obeyed %d frames after the flood (ended: %s)" % (frames, p.state()["ended"]))
    log("Escape after the flood obeyed within %d frames" % frames)


class Deploys:
    """A second server for the worker's faults, on an origin of its own:
    /games/crunchtime/ serves build A (the test page's), /old/crunchtime/
    build B, and /half/ and /corrupt/ A, B or their fault as mode[prefix]
    says: half of B (its worker and program with A's page and script), or B
    with its pictures' second half zeroed."""

    def __init__(self, root_a, root_b):
        self.mode = {"/half/": "A", "/corrupt/": "A", "/games/crunchtime/": "A",
                     "/old/crunchtime/": "B"}
        deploys = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *a):
                pass

            def do_GET(self):
                path = self.path.split("?")[0]
                prefix = next((x for x in deploys.mode if path.startswith(x)), None)
                if not prefix:
                    return self.send_error(404)
                name = os.path.basename(path[len(prefix):]) or "index.html"
                mode = deploys.mode[prefix]
                newer = mode in ("B", "corrupt") or (
                    mode == "half" and name in ("sw.js", "crunchtime.wasm.gz"))
                path = os.path.join(root_b if newer else root_a, name)
                if not os.path.isfile(path):
                    return self.send_error(404)
                data = open(path, "rb").read()
                if mode == "corrupt" and name == "crunchtime.data.gz":
                    data = data[:len(data) // 2] + bytes(len(data) - len(data) // 2)
                kind = {"html": "text/html", "js": "text/javascript", "wasm": "application/wasm",
                        "webmanifest": "application/manifest+json", "png": "image/png",
                        "webp": "image/webp"}
                self.send_response(200)
                self.send_header("Content-Type", kind.get(name.rsplit(".", 1)[-1],
                                                          "application/octet-stream"))
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                self.wfile.write(data)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def worker_settled(p, path):
    # The worker of `path` controls the page, and no newer one is installing.
    p.d.set_script_timeout(DEADLINE)
    p.d.execute_async_script("""
        var done = arguments[arguments.length - 1], path = arguments[0];
        var sw = navigator.serviceWorker;
        (function poll() {
            var c = sw.controller;
            if (!c || c.scriptURL.indexOf(path + 'sw.js') < 0) return setTimeout(poll, 50);
            sw.getRegistration().then(function (r) {
                return r.update().catch(function () {}).then(function () {
                    (function idle() {
                        if (r.installing || r.waiting) setTimeout(idle, 50); else done();
                    })();
                });
            });
        })();
    """, path)


def loaded(p):
    p.wait("the first frame or a problem", lambda: (p.state() or {}).get("framesShown", 0) > 0 or
           (p.state() or {}).get("problem"))
    return p.state()


def kept_whole(p):
    # This page's scope has a cache its worker finished.
    return p.d.execute_async_script("""
        var done = arguments[arguments.length - 1], scope = new URL('./', location.href).href;
        caches.keys().then(function (names) {
            return Promise.all(names.filter(function (n) {
                return n.indexOf('crunchtime ' + scope + ' ') === 0;
            }).map(function (n) {
                return caches.open(n).then(function (c) { return c.match('whole'); });
            }));
        }).then(function (hits) { done(hits.some(Boolean)); }, function () { done(false); });
    """)


def deploys(p, root, win_root):
    # Build A plays with its worker; then the server holds half of build B,
    # or B with corrupt pictures, while B's worker installs; then it is
    # mended. Neither fault is kept: one ordinary reload plays B (its
    # program has no test hooks). A failed start's Reload gets past the
    # worker and leaves the best score.
    p.emulate(900, 760, 1, False)
    srv = Deploys(win_root, root)
    try:
        for path in ("/half/", "/corrupt/"):
            start(p, srv.url + path[1:])
            worker_settled(p, path)
            srv.mode[path] = path.strip("/")
            p.d.refresh()
            state = loaded(p)
            worker_settled(p, path)
            if path == "/corrupt/":
                check(state["problem"], "the corrupt build started")
                p.js("localStorage.setItem('crunchtime:highscore.txt', '777\\r\\n');"
                     "window.stale = true;")
                p.d.find_element("id", "retry").click()
                p.wait("the page's Reload to load the page again",
                       lambda: not p.js("return !!window.stale"))
                check(loaded(p)["problem"], "the corrupt build started after the page's Reload")
                best = p.js("return localStorage.getItem('crunchtime:highscore.txt')")
                check(best == "777\r\n", "the page's Reload left the best as %r" % best)
                p.js("localStorage.removeItem('crunchtime:highscore.txt')")
            srv.mode[path] = "B"
            p.d.refresh()
            state = loaded(p)
            check(not state["problem"], "%s: one reload after the mend: %s" % (path, state["problem"]))
            p.wait("%s: the mended build's program" % path,
                   lambda: p.js("return !!Module._main && !Module._crunchtime_test_win"))
            p.wait("the study's floor", lambda: p.rgb(273, 91) == (25, 55, 40))
    finally:
        srv.close()


def two_copies(p, root, win_root):
    # Two copies at two paths of one origin each play offline; their caches
    # deleted under them are filled again at the next load.
    p.emulate(900, 760, 1, False)
    srv = Deploys(win_root, root)
    paths = ("/games/crunchtime/", "/old/crunchtime/")
    try:
        for path in paths + paths:
            start(p, srv.url + path[1:])
            worker_settled(p, path)
            if path == paths[1] and not p.js("return window.gone"):
                p.js("window.gone = true; return caches.keys().then(function (names) {"
                     " return Promise.all(names.map(function (n) { return caches.delete(n); })); })")
        for path in paths:
            p.d.get(srv.url + path[1:])
            p.wait("the cache of %s filled again" % path, lambda: kept_whole(p))
    finally:
        srv.close()
    p.d.execute_cdp_cmd("Network.clearBrowserCache", {})
    for path in paths:
        p.d.get(srv.url + path[1:])
        state = loaded(p)
        check(not state["problem"], "%s offline: %s" % (path, state["problem"]))
        p.wait("the study's floor at %s offline" % path, lambda: p.rgb(273, 91) == (25, 55, 40))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web_dir")
    ap.add_argument("--win-dir", required=True)
    ap.add_argument("--screenshot")
    ap.add_argument("--phone-shots", help="PREFIX: the phone upright and sideways, PREFIX[-side].png")
    ap.add_argument("--words-shots", help="PREFIX: the phone layout, PREFIX-upright.png, PREFIX-sideways.png")
    ap.add_argument("--keys-shots", help="PREFIX: the keys' selection mark, PREFIX-{room,item,menu,alert}.png")
    ap.add_argument("--only", help="run only the steps whose names hold one of these texts, A,B")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.web_dir, "crunchtime.wasm.gz")):
        log("FAIL: %s has no build (make web)" % args.web_dir)
        return 1
    if not os.path.isfile(os.path.join(args.win_dir, "crunchtime.wasm.gz")):
        log("FAIL: %s has no build (make web)" % args.win_dir)
        return 1
    server, url = serve(os.path.abspath(args.web_dir), os.path.abspath(args.win_dir))
    driver = open_browser()
    p = Page(driver)
    step = "start"
    try:
        for step, run in (("play", lambda: play(p, url, args.screenshot)),
                          ("zoom and end", lambda: zoom_and_end(p, url)),
                          ("best score", lambda: best_score(p, url)),
                          ("kept best", lambda: kept_best(p, url)),
                          ("best from another tab", lambda: best_from_other_tab(p, url)),
                          ("broken pages", lambda: broken_pages(p, url)),
                          ("page lines", lambda: page_lines(p, url)),
                          ("saved run", lambda: saved_run(p, url)),
                          ("the run in the page", lambda: run_in_the_page(p, url)),
                          ("sound", lambda: sound(p, url)),
                          ("phone", lambda: phone(p, url, args.phone_shots)),
                          ("a run by taps", lambda: tap_run(p, url)),
                          ("text layer", lambda: text_layer(p, url, args.words_shots)),
                          ("a run through the words", lambda: words_run(p, url)),
                          ("a run by keys", lambda: keys_run(p, url, args.keys_shots)),
                          ("pixel ratio 2", lambda: hidpi(p, url)),
                          ("installable, offline", lambda: installable_offline(
                              p, os.path.abspath(args.web_dir), os.path.abspath(args.win_dir))),
                          ("pinch about the fingers", lambda: pinch_about_fingers(p, url)),
                          # Last of the steps that touch: after its touchcancel the
                          # browser's emulated touch screen sends nothing more to a
                          # page that has seen a pinch (the browser's, not the game's).
                          ("touch faults", lambda: touch_faults(p, url)),
                          ("input flood", lambda: flood(p, url)),
                          ("deploys", lambda: deploys(
                              p, os.path.abspath(args.web_dir), os.path.abspath(args.win_dir))),
                          ("two copies offline", lambda: two_copies(
                              p, os.path.abspath(args.web_dir), os.path.abspath(args.win_dir)))):
            if args.only and not any(o in step for o in args.only.split(",")):
                continue
            run()
            log(step + ": passed")
    except (Failure, WebDriverException) as e:
        log("FAIL in %s: %s" % (step, e))
        try:
            driver.save_screenshot("browser_test-failure.png")
            log("the page at that moment: browser_test-failure.png")
            for entry in driver.get_log("browser"):
                log("console: %s" % entry["message"])
        except WebDriverException:
            pass
        return 1
    finally:
        driver.quit()
        server.shutdown()
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
