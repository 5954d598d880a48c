#!/usr/bin/env python3
"""Figures of the web build's page: the download (each file raw and gzip -9), the time from
navigation to the first frame in headless Chromium, and the frame time with many bullets in
flight (?bullets=N: an invincible hero, about N bullets kept up, the frame's own work timed in
the page, which steps the game by 1/60 s a frame so the count holds at any frame rate). Optionally a phone-sized screenshot of a run.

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


def bullets(served, count):
    with webpage.Browser() as b:
        b.open(served.url + "/?bullets=%d&seed=11" % count)
        b.wait_for("Module.zibberState().frames > 220", what="the level to fill up")  # 100-frame lives
        b.evaluate("Module._zibber_web_reset_timing()")
        started = time.time()
        time.sleep(4.0)
        state = b.state()
        seconds = time.time() - started
        # The frame's work is the game's step and its draw calls; the browser then composites,
        # which with a software GL (no GPU) bounds the frames a second shown too.
        print("bullets %6d: %d in flight, frame work median %.2f ms, 90th percentile %.2f ms; "
              "%.0f frames a second shown (%d frames in %.1f s)"
              % (count, state["bullets"], state["frameMsMedian"], state["frameMsP90"],
                 state["framesTimed"] / seconds, state["framesTimed"], seconds))


def screenshot(served, path):
    with webpage.Browser(scale=1) as b:
        b.open(served.url + "/?ads=0&seed=7")
        b.wait_for("Module.zibberState() && Module.zibberState().frames > 2", what="the first frames")
        b.tap(195, 422)
        b.tap(195, 455)  # the lobby's Start button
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
