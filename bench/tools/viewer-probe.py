#!/usr/bin/env python3
"""Starts one PDF viewer on a file inside an X display (DISPLAY, a window
manager running) and measures, as a user sees it:

- the time from the exec to the window's first non-black frame and to the
  first page visible with its text (screenshots every 40 ms);
- the CPU the process takes over 10 s, idle, 5 s after the last input, and
  its VmRSS and VmHWM with the file open;
- Ctrl+End: the time until the view settles (no change for 0.5 s) and how
  many screenshots showed an empty page in the page area;
- searching a word (Ctrl+F, the word, Return): the longest time the window
  left a _NET_WM_PING unanswered (one every 25 ms), the longest gap between
  two frames (XDamage), and the time until the first hit shows (the page
  area changes colour where no page showed that colour before: a highlight);
- for the studio only, with --flows: the same ping and frame-gap figures,
  and empty-page screenshots, while it moves, deletes and turns a page from
  the thumbnail sidebar, and while it applies a text edit placed on the
  page (edit mode, a click, Ctrl+Shift+E).

Prints one line `key value` per figure. Usage:
  viewer-probe.py NAME FILE [--flows] -- COMMAND...
"""
import os
import subprocess
import sys
import threading
import time

import numpy as np
from Xlib import X, Xatom, display
from Xlib.ext import damage
from Xlib.protocol import event as xevent

POLL = 0.04


def now():
    return time.monotonic()


def descends_from(pid, ancestor):
    while pid > 1:
        if pid == ancestor:
            return True
        try:
            with open(f"/proc/{pid}/stat") as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
    return False


class Window:
    def __init__(self, d, pid):
        self.d = d
        self.pid = pid
        self.win = None
        self.window_pid = None
        self.pid_atom = d.intern_atom("_NET_WM_PID")

    def find(self):
        root = self.d.screen().root
        stack = [root]
        best = None
        while stack:
            w = stack.pop()
            try:
                prop = w.get_full_property(self.pid_atom, Xatom.CARDINAL)
                attrs = w.get_attributes()
                geo = w.get_geometry()
            except Exception:
                continue
            if prop and prop.value and attrs.map_state == X.IsViewable and descends_from(prop.value[0], self.pid):
                area = geo.width * geo.height
                if best is None or area > best[0]:
                    best = (area, w, prop.value[0])
            try:
                stack.extend(w.query_tree().children)
            except Exception:
                pass
        if best and best[0] > 200 * 200:
            self.win = best[1]
            self.window_pid = best[2]
        return self.win

    def grab(self):
        # From the screen, where the window lies on it.
        geo = self.win.get_geometry()
        root = self.d.screen().root
        at = root.translate_coords(self.win, 0, 0)  # the window's origin on the screen
        sw, sh = self.d.screen().width_in_pixels, self.d.screen().height_in_pixels
        x0, y0 = max(0, at.x), max(0, at.y)
        x1, y1 = min(sw, at.x + geo.width), min(sh, at.y + geo.height)
        w, h = x1 - x0, y1 - y0
        raw = root.get_image(x0, y0, w, h, X.ZPixmap, 0xFFFFFFFF)
        a = np.frombuffer(raw.data, dtype=np.uint8).reshape(h, w, 4)
        return a[:, :, :3]


def page_area(img):
    h, w, _ = img.shape
    # The page area of every viewer: the middle of the window, below the bars.
    return img[int(h * 0.25): int(h * 0.85), int(w * 0.3): int(w * 0.7)]


def hit_area(img):
    h, w, _ = img.shape
    # Where a search hit may show: below the bars, beside the side panels.
    return img[int(h * 0.12):, int(w * 0.15): int(w * 0.74)]


def highlight_shown(area, before):
    # A hit's highlight: a filled patch of saturated colour where there was
    # none. Only pixels whose neighbours 3 pixels away on every side are
    # saturated too count: the thin focus frame a search field gets when it
    # opens (okular's find bar lies inside this area) is no hit.
    sat = (area.max(axis=2) - area.min(axis=2)) > 60
    new = sat & ((before.max(axis=2) - before.min(axis=2)) < 30)
    d = 3
    filled = new[d:-d, d:-d] & sat[: -2 * d, d:-d] & sat[2 * d :, d:-d] & sat[d:-d, : -2 * d] & sat[d:-d, 2 * d :]
    return filled.sum() > 40


def non_black(img):
    return (img.max(axis=2) > 40).mean() > 0.05


def page_with_text(img):
    area = page_area(img).astype(np.int16)
    grey = area.mean(axis=2)
    white = grey > 235
    if white.mean() < 0.3:
        return False
    dark = grey < 110
    # Dark pixels next to white ones: text on paper.
    edges = dark[:, :-2] & white[:, 2:]
    return edges.sum() > 150


def empty_page(img):
    area = page_area(img).astype(np.int16)
    grey = area.mean(axis=2)
    return (grey > 235).mean() > 0.9 and (grey < 180).sum() < 20


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024
    return values


class Watcher(threading.Thread):
    """Pings the window every 25 ms and records frames (XDamage) on a
    display connection of its own."""

    def __init__(self, wid):
        super().__init__(daemon=True)
        self.d = display.Display()
        self.win = self.d.create_resource_object("window", wid)
        self.root = self.d.screen().root
        # Qt answers with StructureNotify, GTK with SubstructureNotify.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.d.damage_query_version()
        self.damage = self.win.damage_create(damage.DamageReportNonEmpty)
        self.protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.ping = self.d.intern_atom("_NET_WM_PING")
        self.running = True
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with getattr(self, "lock", threading.Lock()):
            self.sent = {}
            self.worst_ping = 0.0
            self.frames = []

    def figures(self):
        with self.lock:
            t = now()
            worst = self.worst_ping
            for sent in self.sent.values():
                worst = max(worst, t - sent)
            frames = list(self.frames)
        gap = max((b - a for a, b in zip(frames, frames[1:])), default=0.0)
        return worst, gap, frames

    def run(self):
        serial = 1
        next_ping = now()
        while self.running:
            t = now()
            if t >= next_ping:
                serial += 1
                ev = xevent.ClientMessage(window=self.win, client_type=self.protocols,
                                          data=(32, [self.ping, serial, self.win.id, 0, 0]))
                self.win.send_event(ev, event_mask=0)
                self.d.flush()
                with self.lock:
                    self.sent[serial] = t
                next_ping = t + 0.025
            while self.d.pending_events():
                e = self.d.next_event()
                t = now()
                if e.type == X.ClientMessage and e.client_type == self.protocols:
                    got = e.data[1][1]
                    with self.lock:
                        sent = self.sent.pop(got, None)
                        if sent is not None:
                            self.worst_ping = max(self.worst_ping, t - sent)
                elif type(e).__name__ == "DamageNotify":
                    self.d.damage_subtract(self.damage)
                    with self.lock:
                        if not self.frames or t - self.frames[-1] > 0.004:
                            self.frames.append(t)
            time.sleep(0.003)


def key(wid, *keys):
    # Real key events (XTEST) to the focused window: programs ignore sent ones.
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], check=False)
    subprocess.run(["xdotool", "key", *keys], check=False)


def main():
    args = sys.argv[1:]
    split = args.index("--")
    name, path = args[0], args[1]
    flows = "--flows" in args[:split]
    command = args[split + 1:]
    d = display.Display()
    start = now()
    proc = subprocess.Popen(command + [path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = proc.pid
    win = Window(d, pid)
    first_frame = page_text = None
    deadline = start + 30
    while now() < deadline and page_text is None:
        t = now()
        if win.win is None:
            win.find()
        if win.win is not None:
            try:
                img = win.grab()
            except Exception:
                img = None
            if img is not None:
                if first_frame is None and non_black(img):
                    first_frame = t - start
                if first_frame is not None and page_with_text(img):
                    page_text = t - start
        time.sleep(max(0, POLL - (now() - t)))
    out = {"first_frame": first_frame, "page_text": page_text}
    if win.win is None or page_text is None:
        for k, v in out.items():
            print(k, "none" if v is None else f"{v:.3f}")
        if win.window_pid:
            os.kill(win.window_pid, 15)
        proc.kill()
        return
    wid = win.win.id
    pid = win.window_pid
    # Maximised like the others, then left alone.
    time.sleep(5)
    a = cpu_seconds(pid)
    time.sleep(10)
    out["idle_cpu"] = cpu_seconds(pid) - a
    mem = memory(pid)
    out["rss_mb"] = mem.get("VmRSS")
    out["hwm_mb"] = mem.get("VmHWM")

    watcher = Watcher(wid)
    watcher.start()

    # Ctrl+End: until the page area settles; count empty-page screenshots.
    subprocess.run(["xdotool", "mousemove", "--window", str(wid), "680", "500"], check=False)
    watcher.reset()
    t0 = now()
    key(wid, "ctrl+End")
    empties, last_change, previous = 0, t0, None
    while now() - last_change < 0.5 and now() - t0 < 10:
        t = now()
        img = win.grab()
        if empty_page(img):
            empties += 1
        area = page_area(img)
        if previous is None or not np.array_equal(area, previous):
            last_change = t
            previous = area.copy()
        time.sleep(max(0, POLL - (now() - t)))
    out["end_settled"] = last_change - t0
    out["end_empty_frames"] = empties
    out["end_ping"], out["end_gap"], _ = watcher.figures()

    # Back to the start, then search.
    key(wid, "ctrl+Home")
    time.sleep(2)
    before = hit_area(win.grab()).astype(np.int16)
    watcher.reset()
    t0 = now()
    key(wid, "ctrl+f")
    time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "10", "regression"], check=False)
    key(wid, "Return")
    hit = None
    while now() - t0 < 20:
        t = now()
        img = win.grab()
        area = hit_area(img).astype(np.int16)
        if highlight_shown(area, before):
            hit = t - t0
            break
        time.sleep(max(0, POLL - (now() - t)))
    time.sleep(1)
    out["search_hit"] = hit
    out["search_ping"], out["search_gap"], _ = watcher.figures()
    key(wid, "Escape")

    def empty_frames(seconds):
        # Screenshots with an empty page area over the next `seconds`.
        t0, empties = now(), 0
        while now() - t0 < seconds:
            t = now()
            if empty_page(win.grab()):
                empties += 1
            time.sleep(max(0, POLL - (now() - t)))
        return empties

    if flows:
        # The first thumbnail's buttons in the sidebar (window points at
        # 1360 wide): move down, then delete and turn the page now first.
        time.sleep(1)
        select = ["xdotool", "mousemove", "--window", str(wid), "98", "240", "click", "1"]
        for label, x in (("move", 120), ("delete", 164), ("rotate", 142)):
            subprocess.run(select, check=False)
            time.sleep(1.5)
            sidebar = win.grab()[150:800, :200].copy()
            watcher.reset()
            subprocess.run(["xdotool", "mousemove", "--window", str(wid), str(x), "343", "click", "1"], check=False)
            empties = empty_frames(4)
            if np.array_equal(win.grab()[150:800, :200], sidebar):
                # The sidebar shows no change: the button did nothing.
                out[f"{label}_ping"] = out[f"{label}_gap"] = out[f"{label}_empty_frames"] = None
                continue
            out[f"{label}_ping"], out[f"{label}_gap"], _ = watcher.figures()
            out[f"{label}_empty_frames"] = empties
        # A text edit: edit mode (the text tool), a click on the page, then
        # applying it (Ctrl+Shift+E) burns it into the document.
        key(wid, "ctrl+e")
        time.sleep(1)
        subprocess.run(["xdotool", "mousemove", "--window", str(wid), "680", "420", "click", "1"], check=False)
        time.sleep(1.5)
        watcher.reset()
        key(wid, "ctrl+shift+e")
        out["edit_empty_frames"] = empty_frames(6)
        out["edit_ping"], out["edit_gap"], _ = watcher.figures()
    watcher.running = False
    os.kill(pid, 15)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
    for k, v in out.items():
        print(k, "none" if v is None else (f"{v:.3f}" if isinstance(v, float) else v))


if __name__ == "__main__":
    main()
