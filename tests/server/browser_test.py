#!/usr/bin/env python3
"""The demo page in a real browser: headless Chromium from Debian, driven
through chromedriver's WebDriver HTTP interface.

    browser_test.py --tickard PATH --pix DIR --work DIR --screenshot FILE [unittest options]

Checks that every counter picture decoded with the size its GIF says, that a
reload advances the plain counter and that the visitor counter counts the
browser once, and keeps a screenshot of the page; then the same for every
picture of the theme gallery, with a screenshot of its own, and the gallery
again on a screen of two device pixels per CSS pixel, where every counter
drawn at twice the size shows at the size of its own theme's; and a PNG counter
of smooth edges on a light and on a dark page, where every pixel the browser
shows is the counter's alpha blended over that page's colour, with no fringe.
"""

import argparse
import base64
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import tks_checks as checks  # noqa: E402
import tks_site  # noqa: E402

ARGS = None

COUNTER_IDS = ["plain", "framed", "vertical", "clock", "date", "visitor"]
GALLERY = HERE.parents[1] / "site" / "gallery.html"

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-dev-shm-usage", "--window-size=1200,900",
]

# Every counter picture of the page, as the browser decoded it.
IMAGES_SCRIPT = """
return Array.from(document.querySelectorAll("img.counter")).map(function (img) {
  return {id: img.id, src: img.currentSrc || img.src, complete: img.complete,
          width: img.naturalWidth, height: img.naturalHeight};
});
"""

# How large every counter picture shows on the page, in CSS pixels.
SHOWN_SCRIPT = """
return Array.from(document.querySelectorAll("img.counter")).map(function (img) {
  var box = img.getBoundingClientRect();
  return {id: img.id, width: box.width, height: box.height};
});
"""

# The decoded pixels of one picture, as a PNG data URL.
PIXELS_SCRIPT = """
var img = document.getElementById(arguments[0]);
var canvas = document.createElement("canvas");
canvas.width = img.naturalWidth;
canvas.height = img.naturalHeight;
canvas.getContext("2d").drawImage(img, 0, 0);
return canvas.toDataURL("image/png");
"""


class WebDriverError(RuntimeError):
    pass


class Chromium:
    """chromedriver on a loopback port with one headless Chromium session."""

    START_TIMEOUT = 20  # seconds for chromedriver to answer
    CALL_TIMEOUT = 45  # seconds for one WebDriver command

    def __init__(self, work, flags=()):
        self.work = Path(work)
        self.flags = list(flags)
        self.process = None
        self.port = None
        self.session = None

    def start(self):
        chromedriver = shutil.which("chromedriver")
        chromium = shutil.which("chromium")
        if not chromedriver or not chromium:
            raise RuntimeError("chromium and chromedriver are not installed (Debian packages chromium and "
                               "chromium-driver; ./dev installs them)")
        profile = self.work / "profile"
        if profile.exists():
            shutil.rmtree(profile)
        profile.mkdir(parents=True)
        self.port = tks_site.free_port()
        log = open(self.work / "chromedriver.out", "wb")
        self.process = tks_site.start_session([chromedriver, f"--port={self.port}", "--allowed-ips=127.0.0.1"],
                                              stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self._wait_until_ready()
        capabilities = {"alwaysMatch": {
            "browserName": "chrome",
            "pageLoadStrategy": "normal",
            "timeouts": {"pageLoad": 30000, "script": 10000, "implicit": 0},
            "goog:chromeOptions": {"binary": chromium, "args": CHROMIUM_FLAGS + self.flags + [f"--user-data-dir={profile}"]},
        }}
        self.session = self._call("POST", "/session", {"capabilities": capabilities})["sessionId"]
        return self

    def stop(self):
        if self.session is not None:
            try:
                self._call("DELETE", f"/session/{self.session}", timeout=15)
            except (OSError, WebDriverError):
                pass
            self.session = None
        if self.process is not None:
            self._end_group(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._end_group(signal.SIGKILL)
                self.process.wait(timeout=10)
            self.process = None

    def _end_group(self, signum):
        # chromedriver leads the process group it was started in; a browser it left behind is in it too.
        try:
            os.killpg(self.process.pid, signum)
        except ProcessLookupError:
            pass

    def _wait_until_ready(self):
        deadline = time.monotonic() + self.START_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromedriver ended: " + (self.work / "chromedriver.out").read_text())
            try:
                if self._call("GET", "/status", timeout=2).get("ready"):
                    return
            except (OSError, WebDriverError, http.client.HTTPException):
                pass
            time.sleep(0.1)
        raise RuntimeError("chromedriver did not become ready")

    def _call(self, method, path, body=None, timeout=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout or self.CALL_TIMEOUT)
        try:
            payload = None if body is None else json.dumps(body)
            connection.request(method, path, payload, {"Content-Type": "application/json"})
            response = connection.getresponse()
            answer = json.loads(response.read() or b"{}")
        finally:
            connection.close()
        if response.status != 200:
            raise WebDriverError(f"{method} {path}: {response.status} {answer}")
        return answer.get("value")

    def command(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def reload(self):
        self.command("POST", "/refresh", {})

    def run_script(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def devtools(self, cmd, **params):
        return self.command("POST", "/goog/cdp/execute", {"cmd": cmd, "params": params})

    def resource(self, url):
        """The bytes the page received for `url`, from the browser's own resource store."""
        frame = self.devtools("Page.getFrameTree")["frameTree"]["frame"]["id"]
        content = self.devtools("Page.getResourceContent", frameId=frame, url=url)
        if content["base64Encoded"]:
            return base64.b64decode(content["content"])
        return content["content"].encode("latin-1")

    def screenshot(self, path, full_page=False):
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        if full_page:
            # The whole page, not just the window: through the DevTools protocol.
            picture = self.devtools("Page.captureScreenshot", format="png", captureBeyondViewport=True)["data"]
        else:
            picture = self.command("GET", "/screenshot")
        Path(path).write_bytes(base64.b64decode(picture))


class SiteInBrowser(unittest.TestCase):
    """The demo site served by lighttpd and opened in headless Chromium."""

    maxDiff = None

    # Flags of the browser, beyond the common ones.
    BROWSER_FLAGS = ()

    def setUp(self):
        work = ARGS.work.resolve()
        self.site = tks_site.Site(work / "site", ARGS.tickard, ARGS.pix, "direct").prepare()
        self.server = tks_site.Server(self.site)
        self.browser = Chromium(work, self.BROWSER_FLAGS)
        self.addCleanup(self.site.cleanup)
        self.addCleanup(self.server.stop)
        self.addCleanup(self.browser.stop)
        self.server.start()
        self.browser.start()

    def stored(self, relative):
        return checks.stored_count(self.site.script(relative))

    def assert_pictures_decoded(self, ids=COUNTER_IDS):
        """Every counter picture decoded, with the width and height its GIF or PNG has."""
        images = self.browser.run_script(IMAGES_SCRIPT)
        self.assertEqual(sorted(image["id"] for image in images), sorted(ids))
        for image in images:
            with self.subTest(counter=image["id"]):
                self.assertTrue(image["complete"])
                picture = self.browser.resource(image["src"])
                width, height = checks.picture_size(picture)
                self.assertGreater(width, 0)
                self.assertEqual((image["width"], image["height"]), (width, height))



class DemoPageInBrowser(SiteInBrowser):
    def text_counter(self):
        return self.browser.run_script('return document.getElementById("text-counter").textContent;')

    def test_demo_page(self):
        plain, visitor, text = (self.stored(f"counters/{name}.tks") for name in ("plain", "visitor", "text"))

        self.browser.open(self.server.base_url + "/")
        self.assert_pictures_decoded()
        self.assertEqual(self.text_counter(), f"{text:,}")
        self.assertEqual(self.stored("counters/plain.tks"), plain + 1)
        self.assertEqual(self.stored("counters/visitor.tks"), visitor + 1)
        self.assertIn("tks_visitor=counted", self.browser.run_script("return document.cookie;"))
        first_pixels = self.browser.run_script(PIXELS_SCRIPT, "plain")

        self.browser.reload()
        self.browser.screenshot(ARGS.screenshot)
        self.assert_pictures_decoded()
        self.assertEqual(self.text_counter(), f"{text + 1:,}")
        self.assertEqual(self.stored("counters/plain.tks"), plain + 2)
        self.assertNotEqual(self.browser.run_script(PIXELS_SCRIPT, "plain"), first_pixels)
        # The cookie set by the first visit keeps the reload from counting.
        self.assertEqual(self.stored("counters/visitor.tks"), visitor + 1)

    def test_theme_gallery(self):
        ids = re.findall(r'<img class="counter" id="([^"]+)"', GALLERY.read_text())
        self.assertGreaterEqual(len(ids), 6 * 10)
        self.assertTrue(any("-2x" in i for i in ids) and any("colorize" in line for line in
                                                             GALLERY.read_text().splitlines()))
        self.browser.open(self.server.base_url + "/gallery.html")
        self.assert_pictures_decoded(ids)
        self.browser.screenshot(ARGS.screenshot.with_name("gallery.png"), full_page=True)


class GalleryOnDenseScreen(SiteInBrowser):
    """The gallery where a CSS pixel is two device pixels, as on most phones and laptops."""

    BROWSER_FLAGS = ("--force-device-scale-factor=2",)

    def test_theme_gallery(self):
        ids = re.findall(r'<img class="counter" id="([^"]+)"', GALLERY.read_text())
        self.browser.open(self.server.base_url + "/gallery.html")
        self.assertEqual(self.browser.run_script("return window.devicePixelRatio;"), 2)
        self.assert_pictures_decoded(ids)
        decoded = {image["id"]: image for image in self.browser.run_script(IMAGES_SCRIPT)}
        dense = [i for i in ids if re.search(r"-2x(-|$)", i)]
        self.assertGreaterEqual(len(dense), 6 * 3)
        for shown in self.browser.run_script(SHOWN_SCRIPT):
            image = decoded[shown["id"]]
            with self.subTest(counter=shown["id"]):
                # A picture drawn at twice the size shows at half its pixels, in both directions.
                factor = 2 if shown["id"] in dense else 1
                self.assertEqual((shown["width"] * factor, shown["height"] * factor),
                                 (image["width"], image["height"]))
        self.browser.screenshot(ARGS.screenshot.with_name("gallery-2x.png"), full_page=True)


# A page of one PNG counter of the plain theme (dark digits with smooth edges on a clear ground) on a
# light and on a dark ground, each at whole pixels so that the browser copies it without resampling.
PNG_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>PNG counter</title></head>
<body style="margin:0">
<div id="light-page" style="background:rgb(250,250,246);padding:8px">
<img class="counter" id="light" src="counters/gallery/plain-png-light.tks" style="display:block"></div>
<div id="dark-page" style="background:rgb(31,42,60);padding:8px">
<img class="counter" id="dark" src="counters/gallery/plain-png-dark.tks" style="display:block"></div>
</body></html>
"""
PAGE_COLOURS = {"light": (250, 250, 246), "dark": (31, 42, 60)}
# Levels one channel may stray from the exact blend: the browser's own rounding and colour handling.
BLEND_TOLERANCE = 3

# Where a picture shows on the page, in CSS pixels from the page's top left corner.
PLACE_SCRIPT = """
var box = document.getElementById(arguments[0]).getBoundingClientRect();
return {x: box.left + window.scrollX, y: box.top + window.scrollY, width: box.width, height: box.height};
"""


class PngCounterInBrowser(SiteInBrowser):
    """A PNG counter as the browser paints it on a light and on a dark page."""

    # Screenshots in the picture's own colours, whatever the machine's display profile.
    BROWSER_FLAGS = ("--force-color-profile=srgb",)

    def test_smooth_edges_blend_with_the_page_without_fringe(self):
        (self.site.htdocs / "png-counter.html").write_text(PNG_PAGE)
        self.browser.open(self.server.base_url + "/png-counter.html")
        self.assert_pictures_decoded(list(PAGE_COLOURS))
        for page, ground in PAGE_COLOURS.items():
            with self.subTest(page=page):
                src = self.browser.run_script(f'return document.getElementById("{page}").currentSrc;')
                picture = self.browser.resource(src)
                pixels = checks.png_pixels(picture)
                place = self.browser.run_script(PLACE_SCRIPT, page)
                width, height = len(pixels[0]), len(pixels)
                self.assertEqual((place["width"], place["height"]), (width, height))
                shot = self.browser.devtools("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                                             clip={"x": place["x"], "y": place["y"], "width": width,
                                                   "height": height, "scale": 1})["data"]
                shown = checks.png_pixels(base64.b64decode(shot))
                self.assertEqual((len(shown[0]), len(shown)), (width, height))
                edges, wrong = 0, []
                for y in range(height):
                    for x in range(width):
                        *colour, alpha = pixels[y][x]
                        expected = [round((c * alpha + g * (255 - alpha)) / 255) for c, g in zip(colour, ground)]
                        edges += 0 < alpha < 255
                        if any(abs(s - e) > BLEND_TOLERANCE for s, e in zip(shown[y][x][:3], expected)):
                            wrong.append(((x, y), pixels[y][x], shown[y][x][:3], expected))
                # The digits have smooth edges, and every pixel of them is the blend, no more and no less.
                self.assertGreater(edges, width)
                self.assertEqual(wrong[:5], [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tickard", required=True, type=Path)
    parser.add_argument("--pix", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path, help="scratch directory")
    parser.add_argument("--screenshot", required=True, type=Path, help="where the page's screenshot is kept")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
