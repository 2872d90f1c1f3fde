"""A small driver of Debian's Chromium over the DevTools protocol, for the web build's tests.

    with Site(folder) as site, Browser() as browser:
        browser.navigate(site.url("index.html?headless"))
        browser.wait_for("window.vorlenReady === true", 30)
        print(browser.evaluate("1 + 1"))

`Site` serves a folder on 127.0.0.1 on a free port (a thread of this process); `Browser` starts
`chromium --headless` with a throwaway profile, attaches to one page and sends it commands. Every
console message, log entry and uncaught exception of the page is kept in `browser.console`
and `browser.exceptions`, so a test can fail on any of them.

Needs python3-websocket; the script that imports this one re-runs itself under Debian's own
python3 when another python3 (a pyenv one) comes first on the PATH and lacks it.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time

import websocket


class DriverError(RuntimeError):
    pass


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # The browser only instantiates WebAssembly streamed from a response typed application/wasm.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream", ".json": "application/json"})

    def end_headers(self):
        # Every reload must fetch the site afresh: the test rebuilds it between runs.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        # Browsers ask every site for an icon; a missing one is no error of the game's.
        if self.path.split("?")[0] == "/favicon.ico" and not os.path.exists(self.translate_path(self.path)):
            self.send_response(204)
            self.end_headers()
            return None
        return super().send_head()

    def log_message(self, fmt, *args):
        pass


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class Site:
    """Serves FOLDER at http://127.0.0.1:PORT/ while the `with` block runs."""

    def __init__(self, folder):
        if not os.path.isdir(folder):
            raise DriverError(f"{folder}: no such folder to serve")
        handler = functools.partial(_QuietHandler, directory=os.path.abspath(folder))
        self._server = _Server(("127.0.0.1", 0), handler)
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise DriverError("no chromium on the PATH (apt-get install chromium)")


class Browser:
    """One headless Chromium with one page; commands go to that page."""

    def __init__(self, timeout=30, extra_args=()):
        self.timeout = timeout
        self.console = []      # (level, text) of console calls and log entries
        self.exceptions = []   # text of every uncaught exception and unhandled rejection
        self._profile = tempfile.mkdtemp(prefix="vorlen-chromium-")
        args = [find_chromium(), "--headless", "--no-sandbox", "--remote-debugging-port=0",
                f"--user-data-dir={self._profile}", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu-sandbox", "--mute-audio", "--disable-breakpad",
                "--disable-crash-reporter", "--autoplay-policy=no-user-gesture-required",
                # Containers often give /dev/shm a few megabytes, too few for Chromium.
                "--disable-dev-shm-usage",
                # WebGL on machines with no GPU: Chromium's software GL, which it only offers
                # when asked.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                # A page in the background would get its timers and frames throttled.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", *extra_args, "about:blank"]
        self._log = open(os.path.join(self._profile, "chromium.log"), "w+")
        self._proc = subprocess.Popen(args, stdout=self._log, stderr=subprocess.STDOUT,
                                      start_new_session=True)
        self._ws = None
        self._next_id = 0
        self._pending = {}
        self._lock = threading.Lock()
        self._events = threading.Condition(self._lock)
        self._waiters = []
        try:
            self._connect()
        except Exception:
            self.close()
            raise

    # -- set-up ------------------------------------------------------------------------------

    def _connect(self):
        port_file = os.path.join(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + self.timeout
        while not (os.path.exists(port_file) and len(open(port_file).read().split("\n")) >= 2):
            if self._proc.poll() is not None:
                self._log.seek(0)
                raise DriverError(f"chromium exited {self._proc.returncode}:\n{self._log.read()[-2000:]}")
            if time.monotonic() > deadline:
                raise DriverError("chromium wrote no DevToolsActivePort in time")
            time.sleep(0.05)
        port, path = open(port_file).read().split("\n")[:2]
        self._ws = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=None,
                                               suppress_origin=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self._session = attached["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Performance"):
            self.send(f"{domain}.enable")

    def _read(self):
        while True:
            try:
                raw = self._ws.recv()
            except Exception:
                with self._lock:
                    for slot in self._pending.values():
                        slot["error"] = {"message": "the connection to chromium closed"}
                    self._events.notify_all()
                return
            if not raw:
                continue
            msg = json.loads(raw)
            with self._lock:
                if "id" in msg and msg["id"] in self._pending:
                    self._pending[msg["id"]].update(msg, done=True)
                elif "method" in msg:
                    self._on_event(msg["method"], msg.get("params", {}))
                self._events.notify_all()

    def _on_event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_remote_text(a) for a in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append((entry.get("level", "info"),
                                 f"{entry.get('text', '')} {entry.get('url', '')}".strip()))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            text = d.get("exception", {}).get("description") or d.get("text", "exception")
            self.exceptions.append(text)
        for w in self._waiters:
            if w["method"] == method:
                w["seen"] = True

    def close(self):
        if self._ws is not None:
            try:
                self.send("Browser.close", session=False, timeout=5)
            except Exception:
                pass
            self._ws.close()
            self._ws = None
        if self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(5)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()
        self._log.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- the protocol ------------------------------------------------------------------------

    def send(self, method, params=None, session=True, timeout=None):
        """Sends one command and returns its result; raises DriverError on a protocol error."""
        with self._lock:
            self._next_id += 1
            cid = self._next_id
            slot = self._pending[cid] = {"done": False}
        msg = {"id": cid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = self._session
        self._ws.send(json.dumps(msg))
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._lock:
            while not slot["done"] and "error" not in slot:
                left = deadline - time.monotonic()
                if left <= 0:
                    del self._pending[cid]
                    raise DriverError(f"{method}: no answer in {timeout or self.timeout} s")
                self._events.wait(left)
            del self._pending[cid]
        if "error" in slot:
            raise DriverError(f"{method}: {slot['error'].get('message')}")
        return slot.get("result", {})

    def _expect_event(self, method):
        w = {"method": method, "seen": False}
        with self._lock:
            self._waiters.append(w)
        return w

    def _await_event(self, w, timeout):
        deadline = time.monotonic() + timeout
        with self._lock:
            try:
                while not w["seen"]:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise DriverError(f"no {w['method']} in {timeout} s")
                    self._events.wait(left)
            finally:
                self._waiters.remove(w)

    # -- pages -------------------------------------------------------------------------------

    def navigate(self, url, timeout=None):
        """Loads URL and waits for its load event."""
        w = self._expect_event("Page.loadEventFired")
        result = self.send("Page.navigate", {"url": url})
        if result.get("errorText"):
            with self._lock:
                self._waiters.remove(w)
            raise DriverError(f"{url}: {result['errorText']}")
        self._await_event(w, timeout or self.timeout)

    def reload(self, timeout=None):
        w = self._expect_event("Page.loadEventFired")
        self.send("Page.reload", {"ignoreCache": True})
        self._await_event(w, timeout or self.timeout)

    def evaluate(self, expression, timeout=None):
        """The value of a JavaScript expression (a promise is awaited); raises on a throw."""
        result = self.send("Runtime.evaluate",
                           {"expression": expression, "awaitPromise": True, "returnByValue": True,
                            "userGesture": True},
                           timeout=timeout)
        if "exceptionDetails" in result:
            d = result["exceptionDetails"]
            text = d.get("exception", {}).get("description") or d.get("text")
            raise DriverError(f"evaluating {expression[:80]!r}: {text}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=None, poll=0.05):
        """Waits until the expression is truthy; returns its value."""
        timeout = timeout or self.timeout
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DriverError(f"waited {timeout} s for {expression!r}; last value {value!r}")
            time.sleep(poll)

    def screenshot(self, clip=None, scale=1):
        """The page's picture as PNG bytes; clip (x, y, width, height) in CSS pixels."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip:
            x, y, w, h = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": scale}
        return base64.b64decode(self.send("Page.captureScreenshot", params)["data"])

    def emulate(self, width, height, scale=1, mobile=False, touch=False):
        """Device emulation: a viewport of WIDTH x HEIGHT CSS pixels at SCALE device pixels each."""
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile,
                   "screenWidth": width, "screenHeight": height,
                   "screenOrientation": {"type": "portraitPrimary" if height >= width
                                         else "landscapePrimary",
                                         "angle": 0 if height >= width else 90}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def metrics(self):
        """Performance.getMetrics as a {name: value} dict (TaskDuration, ScriptDuration, ...)."""
        return {m["name"]: m["value"] for m in self.send("Performance.getMetrics")["metrics"]}

    # -- input -------------------------------------------------------------------------------

    def touch(self, kind, points=()):
        """kind: start, move, end or cancel; points: [(x, y), ...] or [(x, y, id), ...] in CSS
        pixels, every finger that is still down (none for the end of the last)."""
        touch_points = []
        for i, p in enumerate(points):
            x, y, tid = p if len(p) == 3 else (*p, i)
            touch_points.append({"x": x, "y": y, "id": tid, "radiusX": 1, "radiusY": 1, "force": 1})
        self.send("Input.dispatchTouchEvent",
                  {"type": "touch" + kind.capitalize(), "touchPoints": touch_points})

    def tap(self, x, y, hold=0.05):
        self.touch("start", [(x, y)])
        time.sleep(hold)
        self.touch("end", [])

    def mouse(self, kind, x, y, button="left"):
        """kind: pressed, released or moved."""
        self.send("Input.dispatchMouseEvent",
                  {"type": "mouse" + kind.capitalize(), "x": x, "y": y,
                   "button": button if kind != "moved" else "none", "clickCount": 1})

    def click(self, x, y):
        self.mouse("moved", x, y)
        self.mouse("pressed", x, y)
        self.mouse("released", x, y)

    def key(self, key, code=None, key_code=0):
        """Presses and releases one key (key as the DOM names it: 'Escape', 'ArrowLeft', ' ')."""
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code,
                "nativeVirtualKeyCode": key_code}
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", **base})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", **base})


def _remote_text(obj):
    if "value" in obj:
        return str(obj["value"])
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "")
