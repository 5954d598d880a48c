#!/usr/bin/env python3
"""The game's page in a phone-sized headless Chromium: tap to start, a run played by touch, the
saves kept over a reload, the seeded run matching the native one, and the browser refusing what
a phone may refuse (motion, storage, the network). Exit 77 (skipped) without the page or the browser.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import time
import unittest
import zlib

ARGS = None
SKIP = 77
# The lobby's Start button and the consent question's Agree on the 390 x 844 page. The other
# tests open the page without ads (?ads=0), so no question covers the lobby.
START_BUTTON = (195, 455)
AGREE_BUTTON = (116, 537)


def png_colours(path):
    """The number of distinct RGB colours in an 8-bit RGB or RGBA PNG (enough to tell a drawn
    frame from a blank one)."""
    data = open(path, "rb").read()
    at, idat, width, height, channels = 8, b"", 0, 0, 4
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    colours, previous = set(), bytearray(stride)
    for row in range(height):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        kind, line = line[0], bytearray(line[1:])
        for i in range(stride):  # undo the PNG row filters
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        if row % 4 == 0:
            for x in range(0, stride, channels * 4):
                colours.add(bytes(line[x:x + 3]))
        previous = line
    return len(colours)


# A file of the data folder as the page last copied it to IndexedDB, as text; None when absent.
STORED_FILE = ("new Promise((done, failed) => { const open = indexedDB.open('/data'); open.onerror = failed;"
               " open.onsuccess = () => { const read = open.result.transaction(['FILE_DATA'], 'readonly')"
               ".objectStore('FILE_DATA').get(%s); read.onerror = failed; read.onsuccess = () => {"
               " open.result.close(); done(read.result ? new TextDecoder().decode(read.result.contents) : null); };"
               " }; })")

# Calls an exported function of the page with `text` as its bytes (and their length).
CALL_WITH_BYTES = ("(bytes => { const at = Module._malloc(bytes.length + 1); Module.HEAPU8.set(bytes, at); Module.HEAPU8[at + bytes.length] = 0;"
                   " const answer = Module.%s(at, bytes.length); Module._free(at); return answer; })(%s)")


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import webpage
        cls.webpage = webpage
        cls.served = webpage.Served(ARGS.zibber, ARGS.page)

    @classmethod
    def tearDownClass(cls):
        cls.served.close()

    def browser(self):
        browser = self.webpage.Browser()
        self.addCleanup(browser.close)
        return browser

    def page(self, browser):
        return browser.evaluate("JSON.stringify(Module.zibberPage)")

    def start(self, browser, query="", before_load=None):
        browser.open(self.served.url + "/?ads=0" + query.replace("?", "&"), before_load)
        browser.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the first frames")
        browser.tap(195, 422)  # "tap to start"
        browser.wait_for("Module.zibberPage.started", what="tap to start")

    def test_a_run_played_by_touch_counts_time_and_the_saved_controller_survives_a_reload(self):
        b = self.browser()
        self.start(b)
        self.assertEqual(b.state()["status"], 0, "the lobby waits for the player")
        b.tap(*START_BUTTON)  # the lobby's Start button starts the run
        b.wait_for("Module.zibberState().status === 1", what="the run to start")
        page = json.loads(self.page(b))
        self.assertEqual(page["mouseDowns"], 0, "a tap must not also arrive as a mouse click")
        self.assertGreaterEqual(page["touchStarts"], 1, "the run was started by a touch on the canvas")
        self.assertIsNotNone(page["firstFrameMs"])
        self.assertEqual(b.evaluate("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"),
                         "running", "the page has its sound after tap to start")

        # The server time comes from the page's own origin, through the browser's fetch.
        deadline = time.time() + 10
        while 200 not in b.responses("/getTime") and time.time() < deadline:
            time.sleep(0.1)
        self.assertIn(200, b.responses("/getTime"))

        b.evaluate("Module._zibber_web_choose_controller(1)")  # the pad, stored at once
        before = b.state()["hero"]
        b.drag((195, 650), (320, 650), hold=1.0)
        after = b.state()
        self.assertGreater(after["hero"][0], before[0] + 0.5, "dragging the pad right moves the hero right")
        time.sleep(1.0)
        self.assertGreater(b.state()["playTime"], 1.5, "the run's clock counts")
        shot = b.screenshot(os.path.join(ARGS.out, "page_run.png"))
        self.assertGreater(png_colours(shot), 8, "the frame is drawn, not blank")

        b.wait_for("!Module.zibberStorage.syncing && !Module.zibberStorage.again && Module.zibberStorage.flushesDone > 0",
                   what="the saves to reach IndexedDB")
        # IDBFS calls back once its writes are queued; a read of the same store after them
        # completes only once they are committed, which a reload would otherwise cut short.
        b.evaluate("new Promise((done, failed) => { const open = indexedDB.open('/data');"
                   " open.onerror = failed; open.onsuccess = () => { const t = open.result.transaction("
                   "['FILE_DATA'], 'readonly'); t.oncomplete = () => { open.result.close(); done(true); };"
                   " t.onerror = failed; t.objectStore('FILE_DATA').count(); }; })")
        log = self.page(b)
        self.assertNotIn("no key file", log)
        self.assertNotIn("refuse", log)
        b.reload()
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the reloaded page")
        self.assertEqual(b.state()["controller"], 1, "the controller chosen before the reload is kept")

    def test_a_hidden_page_holds_the_run_and_showing_it_does_not_resume_it(self):
        b = self.browser()
        self.start(b, "?seed=7")
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1 && Module.zibberState().playTime > 0.3", what="the run")
        # Hidden, the page holds the run; shown again, the run stays held until the player acts.
        b.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        held = b.wait_for("Module.zibberState().paused && Module.zibberState()", what="the pause")
        self.assertEqual(held["status"], 1)
        # A held run waits for the player: past a moment of full rate (a screen's fade), the page
        # draws at the idle rate (10 a second), not every animation frame (60).
        time.sleep(0.8)
        frames = b.state()["frames"]
        time.sleep(1.0)
        self.assertLess(b.state()["frames"] - frames, 25)
        b.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: () => false});"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(0.5)
        shown = b.state()
        self.assertFalse(shown["paused"])
        self.assertEqual(shown["status"], 1)
        self.assertAlmostEqual(shown["playTime"], held["playTime"], places=3)


    def test_the_canvas_follows_the_phone_turned_to_landscape(self):
        b = self.browser()
        self.start(b)
        self.assertEqual(b.evaluate("[Module.canvas.width, Module.canvas.height]"), [780, 1688])
        b.send("Emulation.setDeviceMetricsOverride", {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True})
        b.wait_for("Module.canvas.width === 1688 && Module.canvas.height === 780", what="the canvas to turn")
        frames = b.state()["frames"]
        b.wait_for("Module.zibberState().frames > %d" % (frames + 5), what="frames after the turn")

    def test_the_seeded_run_in_the_page_matches_the_native_one(self):
        seed = "7"
        native = subprocess.run([ARGS.zibber, "sim", "--seed", seed, "--runs", "1", "--bot", "dodge", "--json"],
                                check=True, capture_output=True, text=True).stdout
        b = self.browser()
        b.open(self.served.url + "/?sim=" + seed)
        sim = b.wait_for("Module.zibberSim", seconds=120, what="the seeded run")
        self.assertEqual(sim["code"], 0, sim["err"])
        self.assertEqual(sim["out"], native)

    def test_tilting_the_phone_right_steers_the_hero_right(self):
        b = self.browser()
        self.start(b)
        b.evaluate("Module._zibber_web_choose_controller(2)")
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start")
        before = b.state()["hero"]
        # Flat on its back, right edge 30 degrees down, for a second.
        b.evaluate("new Promise(done => { let n = 0; const step = () => {"
                   " window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', {alpha: 0, beta: 0, gamma: 30}));"
                   " if (++n < 30) setTimeout(step, 33); else done(true); }; step(); })")
        after = b.state()
        self.assertTrue(after["tiltSeen"])
        self.assertGreater(after["hero"][0], before[0] + 0.5)
        self.assertLess(abs(after["hero"][1] - before[1]), 0.2, "no forward tilt, no move up or down")

    def test_refused_motion_says_so_and_the_arrows_steer(self):
        b = self.browser()
        refuse = ("window.DeviceOrientationEvent = function() {};"
                  "DeviceOrientationEvent.requestPermission = () => Promise.resolve('denied');")
        b.open(self.served.url + "/?ads=0", refuse)
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the first frames")
        b.evaluate("Module._zibber_web_choose_controller(2)")  # tilt chosen before
        b.tap(195, 422)
        b.wait_for("Module.zibberPage.tilt === 'refused'", what="the refusal")
        b.wait_for("Module.zibberState().controller === 0", what="the arrows to take over")
        self.assertEqual(b.state()["tiltHint"], "TXT_TILT_UNAVAILABLE")

    def test_refused_storage_is_said_once_and_play_goes_on(self):
        b = self.browser()
        refuse = "indexedDB.open = function() { throw new DOMException('refused', 'SecurityError'); };"
        b.open(self.served.url + "/?ads=0", refuse)
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the page to play anyway")
        b.tap(195, 422)
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start")
        b.evaluate("Module._zibber_web_choose_controller(1)")
        time.sleep(0.5)
        log = json.loads(self.page(b))["log"]
        said = [line for line in log if "saves" in line]
        self.assertEqual(len(said), 1, log)

    def test_full_storage_is_said_once_and_play_goes_on(self):
        b = self.browser()
        self.start(b)
        # From now on every write to IndexedDB fails as a full quota does.
        b.evaluate("IDBObjectStore.prototype.put = function() {"
                   " throw new DOMException('full', 'QuotaExceededError'); }")
        for controller in (1, 0, 1):
            b.evaluate("Module._zibber_web_choose_controller(%d)" % controller)
            b.wait_for("!Module.zibberStorage.syncing && !Module.zibberStorage.again", what="the copy to end")
        self.assertGreaterEqual(b.evaluate("Module.zibberStorage.failures"), 2)
        log = json.loads(self.page(b))["log"]
        said = [line for line in log if "denied or full" in line]
        self.assertEqual(len(said), 1, log)
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start")
        self.assertEqual(b.state()["controller"], 1, "the choice lives on in memory")

    def test_what_the_page_writes_and_asks_of_the_browser_works_there(self):
        b = self.browser()
        b.send("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
                                            "origin": self.served.url})
        self.start(b)
        self.assertEqual(b.state()["network"], 2, "online, the page reaches the network")
        self.assertEqual(b.state()["picturesFolder"], "", "a picture kept in the tab's memory is not saved")
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start")
        # The analytics lines reach the page's storage, not only the data folder in memory.
        lines = b.wait_for("(%s).then(text => text && text.includes('FIRST_RUN') ? text : null)"
                           % (STORED_FILE % "'/data/analytics.jsonl'"), seconds=10, what="the run's event in IndexedDB")
        events = [json.loads(line) for line in lines.splitlines()]
        self.assertIn("FUNNEL_02_FIRST_RUN", [e["name"] for e in events if e["kind"] == "event"])
        # Shared text reaches the browser's clipboard (shortly after the player's tap).
        b.tap(195, 300)
        copied = b.evaluate(CALL_WITH_BYTES % ("_zibber_web_copy", "new TextEncoder().encode('Zibber \u00e9 42')"))
        self.assertEqual(copied, 1)
        self.assertEqual(b.evaluate("navigator.clipboard.readText()"), "Zibber \u00e9 42")
        # Cross promotion pictures decode in the page; a page of text does not.
        fetch = ("fetch('%s').then(r => r.arrayBuffer()).then(b => Module.UTF8ToString(" +
                 CALL_WITH_BYTES % ("_zibber_web_decode", "new Uint8Array(b)") + "))")
        picture = json.loads(b.evaluate(fetch % "/cross/images/zibber_standard.png"))
        self.assertEqual(picture, {"width": 360, "height": 200})
        refused = json.loads(b.evaluate(fetch % "/"))
        self.assertIn("error", refused)

    def test_the_ads_ask_for_consent_keep_the_answer_and_let_the_run_start(self):
        b = self.browser()
        b.open(self.served.url + "/")
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the first frames")
        b.tap(195, 422)  # "tap to start"
        b.wait_for("Module.zibberPage.started", what="tap to start")
        time.sleep(0.5)
        b.tap(*START_BUTTON)  # held back while the question covers the lobby
        time.sleep(0.3)
        self.assertEqual(b.state()["status"], 0)
        self.assertFalse(b.state()["adsInitialized"])
        b.tap(*AGREE_BUTTON)
        # The SDK's answers come from the browser's timers, as a worker's would natively.
        b.wait_for("Module.zibberState().adsInitialized", seconds=10, what="the ads to start after consent")
        self.assertEqual(b.wait_for(STORED_FILE % "'/data/ad_consent.txt'", seconds=10,
                                    what="the consent answer in IndexedDB").strip(), "1")
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start")

    def test_offline_the_run_plays_on_the_device_clock(self):
        b = self.browser()
        b.open(self.served.url + "/?ads=0")
        b.send("Network.enable")
        b.send("Network.emulateNetworkConditions",
               {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        b.wait_for("navigator.onLine === false", what="the browser to go offline")
        b.wait_for("Module.zibberState() && Module.zibberState().network === 0", what="the game to see it offline")
        b.tap(195, 422)
        b.tap(*START_BUTTON)
        b.wait_for("Module.zibberState().status === 1", what="the run to start offline")
        time.sleep(1.0)
        self.assertGreater(b.state()["playTime"], 0.5)
        b.send("Network.emulateNetworkConditions",
               {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zibber", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    ARGS, rest = parser.parse_known_args()
    if not os.path.isfile(os.path.join(ARGS.page, "index.html")):
        print("web page test skipped: no page in %s (make web builds it)" % ARGS.page)
        return SKIP
    try:
        import websocket  # noqa: F401
    except ImportError:
        print("web page test skipped: python3-websocket is missing (scripts/install-deps.sh web)")
        return SKIP
    if subprocess.run(["sh", "-c", "command -v chromium"], capture_output=True).returncode != 0:
        print("web page test skipped: chromium is missing (scripts/install-deps.sh web)")
        return SKIP
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
