"""Drives the real Quorvel console from outside, as a screen reader does.

The console runs under the test's own X server with Qt's accessibility on;
its controls are found over AT-SPI by their template names (each control's
accessible description), read by their own texts and pressed through their
actions. quorvel-phone plays the phone over a real TCP connection.
"""

import os
import queue
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import Atspi

BINARY_DIR = os.environ["QUORVEL_BINARY_DIR"]
CONSOLE = os.path.join(BINARY_DIR, "app", "quorvel")
PHONE = os.path.join(BINARY_DIR, "companion", "quorvel-phone")


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=15.0, interval=0.1):
    """Polls condition() until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes under our feet
            last_error = error
        time.sleep(interval)
    raise Failure("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


def check(condition, message):
    if not condition:
        raise Failure(message)


def fresh(node):
    """The node's properties as they are now, not as cached."""
    try:
        node.clear_cache()
    except Exception:
        pass
    return node


def walk(node, depth=0, limit=12):
    yield node
    if depth >= limit:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, limit)


class Console:
    """The quorvel process and its accessible tree."""

    def __init__(self, env=None):
        environment = dict(os.environ)
        environment.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        environment.update(env or {})
        self.process = subprocess.Popen([CONSOLE], env=environment)
        self.app = wait_for("the console on the accessibility bus", self._find_app, timeout=30)
        self.window = wait_for("the main window", lambda: self._find_window())
        self._controls = {}

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Quorvel":
                return app
        return None

    def _find_window(self):
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and any(n.description == "标签1" for n in walk(w, limit=2)):
                return w
        return None

    def control(self, name):
        """The control whose template name is `name`."""
        if name not in self._controls:
            self._controls[name] = wait_for(
                "control %s" % name,
                lambda: next((n for n in walk(self.window, limit=3) if n.description == name), None))
        return fresh(self._controls[name])

    def text(self, name):
        node = self.control(name)
        role = node.getRole()
        if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT):
            t = node.queryText()
            return t.getText(0, -1)
        return node.name

    def checked(self, name):
        return self.control(name).getState().contains(pyatspi.STATE_CHECKED)

    def press(self, name):
        node = self.control(name)
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ("Press", "press", "Toggle", "toggle", "click"):
            if wanted in names:
                action.doAction(names.index(wanted))
                return
        action.doAction(0)

    def set_text(self, name, text):
        self.control(name).queryEditableText().setTextContents(text)

    def grid_cell(self, row, column):
        """The text of a data cell; rows count from 1 as in the grid, the header being row 0."""
        table = self.control("高级表格1").queryTable()
        cell = table.getAccessibleAt(row - 1, column)
        return fresh(cell).name if cell is not None else None

    def grid_rows(self):
        return self.control("高级表格1").queryTable().nRows

    def wait_text(self, name, expected, timeout=15.0):
        pattern = expected if hasattr(expected, "match") else None
        def ok():
            now = self.text(name)
            return (pattern.fullmatch(now) if pattern else now == expected) and now
        try:
            return wait_for("%s to read %r" % (name, expected), ok, timeout)
        except Failure as failure:
            raise Failure("%s; it reads %r" % (failure, self.text(name)))

    def dialogs(self):
        """Open message boxes as (title, [texts]) pairs, oldest first."""
        boxes = []
        for i in range(fresh(self.app).childCount):
            w = self.app.getChildAtIndex(i)
            if w is None or w.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                continue
            texts = [n.name for n in walk(w, limit=4)
                     if n.getRole() == pyatspi.ROLE_LABEL and n.name]
            boxes.append((w.name, texts, w))
        return boxes

    def wait_dialog(self, title, timeout=15.0):
        return wait_for("a box titled %r" % title,
                        lambda: next((b for b in self.dialogs() if b[0] == title), None), timeout)

    def wait_file_name_box_focused(self, timeout=20.0):
        """Waits until a file dialog is the X server's input focus with its
        file name box focused, so that typed keys go there; the box."""
        def focused():
            for i in range(fresh(self.app).childCount):
                w = self.app.getChildAtIndex(i)
                if w is None or w.getRole() != pyatspi.ROLE_DIALOG or w.name != focused_window_name():
                    continue
                for n in walk(w, limit=8):
                    if (n.getRole() == pyatspi.ROLE_TEXT and n.name.startswith("文件名称")
                            and fresh(n).getState().contains(pyatspi.STATE_FOCUSED)):
                        return n
            return None
        return wait_for("a file dialog with the focus in its name box", focused, timeout)

    def close_dialog(self, box):
        for n in walk(box[2], limit=4):
            if n.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                n.queryAction().doAction(0)
                return
        raise Failure("no button on box %r" % box[0])

    def close(self):
        """Closes the window as its close box does; the exit status."""
        self._request_close()
        try:
            return self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the console did not end when its window was closed")

    def window_id(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quorvel$"],
                             capture_output=True, text=True).stdout.split()
        check(out, "no window titled Quorvel")
        return out[0]

    def _request_close(self):
        # WM_DELETE_WINDOW, as a window manager sends it for the close box.
        subprocess.run([sys.executable, "-c", CLOSE_WINDOW, self.window_id()], check=True)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


CLOSE_WINDOW = r"""
import sys
from Xlib import display, protocol, X
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
ev = protocol.event.ClientMessage(window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
                                  data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
w.send_event(ev, event_mask=0)
d.sync()
"""


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def focused_window_name():
    """The name of the X window that has the input focus ("" if none)."""
    out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else ""


class other_window:
    """A plain X window of another client that holds the keyboard focus
    while the block runs, so the console is not the active application."""

    def __enter__(self):
        from Xlib import X, display
        self._display = display.Display()
        screen = self._display.screen()
        self._window = screen.root.create_window(600, 100, 300, 200, 0, screen.root_depth,
                                                 background_pixel=screen.white_pixel)
        self._window.set_wm_name("another application")
        self._window.map()
        self._display.sync()
        # Only a viewable window can take the focus (BadMatch otherwise).
        wait_for("the other window to be viewable",
                 lambda: self._window.get_attributes().map_state == X.IsViewable)
        self._window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self._display.sync()
        wait_for("the other window to have the focus",
                 lambda: self._display.get_input_focus().focus == self._window)
        return self

    def __exit__(self, *exc):
        self._window.destroy()
        self._display.sync()
        self._display.close()
        return False


def set_clipboard(text):
    """Puts the text on the X clipboard (xclip keeps serving it)."""
    p = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0"],
                         stdin=subprocess.PIPE)
    p.communicate(text.encode("utf-8"))


class Phone:
    """A quorvel-phone process; its output lines are collected as they come."""

    def __init__(self, *args):
        self.process = subprocess.Popen([PHONE] + list(args), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8", bufsize=1)
        self.lines = []
        self._queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_line("已连接")

    def _read(self):
        for line in self.process.stdout:
            self._queue.put(line.rstrip("\n"))

    def _drain(self):
        while True:
            try:
                self.lines.append(self._queue.get_nowait())
            except queue.Empty:
                return

    def events(self, word):
        """(time, detail) of every output line of the given event word."""
        self._drain()
        found = []
        for line in self.lines:
            m = re.match(r"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) (\S+) ?(.*)$", line)
            if m and m.group(2) == word:
                found.append((m.group(1), m.group(3)))
        return found

    def wait_line(self, word, count=1, timeout=20.0):
        return wait_for("%d phone line(s) %s" % (count, word),
                        lambda: len(self.events(word)) >= count and self.events(word), timeout)

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            try:
                self.command("quit")
                self.process.wait(timeout=5)
            except Exception:
                self.process.kill()


def run(scenario):
    """Runs one scenario function with a fresh console; exit status 0 when it passes."""
    console = None
    try:
        console = Console()
        scenario(console)
        print("1 passed, 0 failed")
        return 0
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        print("0 passed, 1 failed")
        return 1
    finally:
        if console is not None:
            console.kill()
