#!/usr/bin/env python3
"""Figures of the web build's page: the download (each file raw and gzip -9), the time from
navigation to the first frame in headless Chromium, and the frame time with many bullets in
flight (?bullets=N: an invincible hero, about N bullets kept up, the frame's own work timed in
the page). Optionally a phone-sized screenshot of a run.

    /usr/bin/python3 scripts/web-figures.py --zibber build/release/app/zibber --page build/web \
        [--screenshot docs/web-screenshot.png]
"""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage  # noqa: E402


def sizes(folder):
    total_raw = total_packed = 0
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_packed += packed
        print("size %-12s %9d bytes, gzip -9 %9d" % (name, len(data), packed))
    print("size %-12s %9d bytes, gzip -9 %9d" % ("total", total_raw, total_packed))


def first_frame(served, loads):
    times = []
    for _ in range(loads):
        with webpage.Browser() as b:
            b.open(served.url + "/")
            times.append(b.wait_for("Module.zibberPage.firstFrameMs", what="the first frame"))
    print("first frame after navigation: median %.0f ms of %d loads (%s)"
          % (statistics.median(times), loads, ", ".join("%.0f" % t for t in times)))


def bullets(served, target):
    # The level launches a volley each frame and a bullet lives 100/60 s, so a page below 60
    # frames a second keeps fewer up: asked again for more until about `target` fly.
    asked = target
    for _ in range(3):
        with webpage.Browser() as b:
            b.open(served.url + "/?bullets=%d&seed=11" % asked)
            time.sleep(4.0)  # the level fills up
            b.evaluate("Module._zibber_web_reset_timing()")
            time.sleep(4.0)
            state = b.state()
        if state["bullets"] >= 0.95 * target:
            break
        asked = int(asked * target / max(state["bullets"], 1) * 1.02)
    print("bullets %6d (asked %d): %d in flight, frame work median %.2f ms, 90th percentile %.2f ms over %d frames"
          % (target, asked, state["bullets"], state["frameMsMedian"], state["frameMsP90"], state["framesTimed"]))


def screenshot(served, path):
    with webpage.Browser(scale=1) as b:
        b.open(served.url + "/?seed=7")
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the first frames")
        b.tap(195, 422)
        b.tap(195, 300)
        b.wait_for("Module.zibberState().status === 1", what="the run")
        time.sleep(6.0)
        b.screenshot(path)
        print("screenshot", path, b.state())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zibber", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    sizes(args.page)
    with webpage.Served(args.zibber, args.page) as served:
        first_frame(served, args.loads)
        for count in (1000, 10000):
            bullets(served, count)
        if args.screenshot:
            screenshot(served, args.screenshot)


if __name__ == "__main__":
    main()
