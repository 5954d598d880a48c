"""Drives the web build's page in headless Chromium over the DevTools protocol, served by
`zibber serve --web` on the loopback address. Used by the page's test (tests/app/web) and by
scripts/web-figures.py. Needs Debian's chromium and python3-websocket (install-deps.sh web).
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


def stop(process):
    """Ends a process this module started: asked first, killed after ten seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()


class Served:
    """`zibber serve --port 0 --web FOLDER` on 127.0.0.1, stopped on exit."""

    def __init__(self, zibber, page_folder):
        self.data = tempfile.mkdtemp(prefix="zibber-serve-")
        self.process = subprocess.Popen([zibber, "serve", "--port", "0", "--web", page_folder, "--data", self.data],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"listening on (http://\S+)", line)
        if not found:
            self.close()
            raise RuntimeError("zibber serve did not start: " + line + self.process.stdout.read())
        self.url = found.group(1)

    def close(self):
        stop(self.process)
        shutil.rmtree(self.data, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Browser:
    """One headless Chromium with one page, at a phone's size with touch."""

    def __init__(self, width=390, height=844, scale=2):
        self.profile = tempfile.mkdtemp(prefix="zibber-chromium-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
             "--autoplay-policy=user-gesture-required", "--disable-background-timer-throttling",
             "--disable-renderer-backgrounding", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        with open(port_file) as lines:
            port = lines.read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.width, self.height = width, height

    def send(self, method, params=None):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60, what=None):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + (what or expression))

    def open(self, url, before_load=None):
        """Loads `url`; `before_load` is script that runs in the page before its own."""
        if before_load:
            self.send("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        self.send("Page.navigate", {"url": url})
        self.wait_for("!!(window.Module && Module.zibberPage && Module.zibberPage.running)", what="the page to load")

    def reload(self):
        self.evaluate("window.zibberBeforeReload = true")
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_for("!window.zibberBeforeReload && !!(window.Module && Module.zibberPage && Module.zibberPage.running)",
                      what="the page to reload")

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        time.sleep(0.08)
        self.touch("touchEnd", [])

    def drag(self, start, end, steps=10, hold=0.0):
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            time.sleep(0.03)
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / steps,
                                      start[1] + (end[1] - start[1]) * i / steps)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def responses(self, path_part):
        """The HTTP statuses of the page's requests whose address holds `path_part`, so far."""
        self.evaluate("0")  # takes in the events that came meanwhile
        return [e["params"]["response"]["status"] for e in self.events
                if e.get("method") == "Network.responseReceived" and path_part in e["params"]["response"]["url"]]

    def state(self):
        return self.evaluate("Module.zibberState()")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        stop(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
