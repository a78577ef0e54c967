"""Drives the real ravelo-tablet as a user would: finds its controls through AT-SPI and
clicks their centres with xdotool, against the substitute score-sheet server.

Runs inside an X display and a private D-Bus session (see run_e2e.sh). Every wait has a
deadline; every process started here is ended in Session.close(), also on failure.
"""

import os
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

import pyatspi

POLL = 0.05
# A little more than the interval in which the program ignores a press after a change.
TAP_GUARD_S = 0.45


class E2EFailure(AssertionError):
    pass


def wait_until(what, probe, timeout):
    """Calls probe() until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise E2EFailure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(POLL)


class ServerMessage:
    """One line the substitute server printed for a message it received."""

    PATTERN = re.compile(r"\[#(\d+)\] << (.*)$")

    def __init__(self, client, fields):
        self.client = client
        self.fields = fields + [""] * (5 - len(fields))
        self.source, self.destination, self.command, self.c1, self.c2 = self.fields[:5]

    @classmethod
    def parse(cls, line):
        match = cls.PATTERN.search(line)
        if not match:
            return None
        # TABs are printed as the two characters backslash and t.
        return cls(int(match.group(1)), match.group(2).split("\\t"))


class Server:
    """The substitute score-sheet server on a free port; its output is collected and kept."""

    def __init__(self, program, workdir, args, port=0, log_name="server.log"):
        self.lines = []
        self.cond = threading.Condition()
        self.log_path = os.path.join(workdir, log_name)
        self.log = open(self.log_path, "a", buffering=1)
        command = [program, "--port", str(port), "--log-port", "0", "--upload-dir", workdir,
                   "--speed-test-ms", "0"] + list(args)
        # With --commands the scorer's named commands are typed on its standard input.
        stdin = subprocess.PIPE if "--commands" in args else None
        self.process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True,
                                        start_new_session=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        first = self.wait_line("the server's LISTENING line",
                               lambda l: l.startswith("LISTENING "), 10)
        self.port = int(first.split()[1])

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            self.log.write(line + "\n")
            with self.cond:
                self.lines.append(line)
                self.cond.notify_all()
        with self.cond:
            self.cond.notify_all()

    def wait_line(self, what, predicate, timeout, start=0):
        deadline = time.monotonic() + timeout
        index = start
        with self.cond:
            while True:
                while index < len(self.lines):
                    if predicate(self.lines[index]):
                        return self.lines[index]
                    index += 1
                left = deadline - time.monotonic()
                if left <= 0:
                    raise E2EFailure(f"timed out after {timeout:.1f} s waiting for {what} "
                                     f"in the server's output ({self.log_path})")
                if self.process.poll() is not None and not self.reader.is_alive():
                    raise E2EFailure(f"the server ended (code {self.process.returncode}) "
                                     f"before {what}")
                self.cond.wait(min(left, 0.2))

    def received(self, what, command, c1=None, timeout=15, start=0):
        def matches(line):
            message = ServerMessage.parse(line)
            return (message is not None and message.command == command
                    and (c1 is None or message.c1 == c1))
        return ServerMessage.parse(self.wait_line(what, matches, timeout, start))

    def command(self, line):
        """Types one named command of the scorer (a server started with --commands)."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def mark(self):
        with self.cond:
            return len(self.lines)

    def stop(self):
        stop_process(self.process)
        if self.process.stdin is not None:
            try:
                self.process.stdin.close()
            except OSError:
                pass  # the server is gone with what was left unread
        self.reader.join(timeout=2)
        self.log.close()


def stop_process(process, grace=3):
    """Ends a process started in its own session, with its children."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(timeout=grace)


class FakeBench:
    """Another tablet holding a bench side: connects and identifies as "7" or "8"."""

    def __init__(self, port, client_type, password):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=5)
        message = f"{client_type}\t\tSET_CLIENT_TYPE\t{client_type}\t{password}\t"
        self.socket.sendall(message.encode())
        # Keep reading so that the server never blocks on a full socket.
        self.running = True
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        while self.running:
            try:
                ready, _, _ = select.select([self.socket], [], [], 0.2)
                if ready and not self.socket.recv(65536):
                    return
            except OSError:
                return

    def close(self):
        self.running = False
        self.thread.join(timeout=2)
        self.socket.close()


def write_preferences(config_home, values):
    folder = os.path.join(config_home, "Orvane", "RaveloTablet")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Preferences.ini"), "w", encoding="utf-8") as ini:
        ini.write("[Settings]\n")
        for key, value in values.items():
            ini.write(f"{key}={value}\n")


def tablet_preferences(port, password, server="127.0.0.1", **extra):
    values = {"IPADDRESS1": server, "PORT1": port, "ACTIVE_SERVER": 0,
              "PASSWORD_EDITED_SERVER1": password}
    values.update(extra)
    return values


class Tablet:
    """The real ravelo-tablet, run from a hard link in a folder of its own so that its
    Log folder (beside the executable) belongs to this run alone."""

    def __init__(self, program, workdir, preferences, name="tablet", display=None,
                 accessible=True):
        self.folder = os.path.join(workdir, name)
        bin_folder = os.path.join(self.folder, "bin")
        os.makedirs(bin_folder, exist_ok=True)
        self.program = os.path.join(bin_folder, "ravelo-tablet")
        try:
            os.link(program, self.program)
        except OSError:
            shutil.copy2(program, self.program)
        self.config_home = os.path.join(self.folder, "config")
        write_preferences(self.config_home, preferences)
        self.log_path = os.path.join(bin_folder, "Log", "Application.log")
        env = dict(os.environ)
        self.display = display or env.get("DISPLAY", "")
        env["DISPLAY"] = self.display
        env.update({"XDG_CONFIG_HOME": self.config_home, "LANG": "en_GB.UTF-8",
                    "LC_ALL": "", "LC_MESSAGES": "",
                    "QT_QPA_PLATFORM": "xcb"})
        if accessible:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        else:
            env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.output = open(os.path.join(self.folder, "stdout.log"), "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([self.program], env=env, stdout=self.output,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.app = None

    # --- AT-SPI

    def application(self, timeout=10):
        if self.app is not None:
            return self.app

        def probe():
            if self.process.poll() is not None:
                raise E2EFailure(f"ravelo-tablet ended with code {self.process.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.process.pid:
                        return app
                except Exception:
                    continue
            return None
        self.app = wait_until("ravelo-tablet on the accessibility bus", probe, timeout)
        return self.app

    def controls(self):
        """Every showing control as (role, name, accessible)."""
        found = []

        def walk(node):
            try:
                if not node.getState().contains(pyatspi.STATE_SHOWING):
                    return
                found.append((node.getRoleName(), node.name, node))
                for i in range(node.childCount):
                    child = node.getChildAtIndex(i)
                    if child is not None:
                        walk(child)
            except Exception:
                pass  # a node that goes away while it is read

        app = self.application()
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None:
                walk(window)
        return found

    def find(self, name, role=None):
        for found_role, found_name, node in self.controls():
            if found_name == name and (role is None or found_role == role):
                if role is None or found_role == role:
                    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    if extents.width > 0 and extents.height > 0:
                        return node
        return None

    def wait_for(self, name, role=None, timeout=10):
        what = f'"{name}"' + (f" ({role})" if role else "")

        def probe():
            if self.process.poll() is not None:
                raise E2EFailure(f"ravelo-tablet ended with code {self.process.returncode} "
                                 f"while waiting for {what}")
            return self.find(name, role)
        return wait_until(what + " on the screen", probe, timeout)

    def wait_gone(self, name, role=None, timeout=10):
        wait_until(f'"{name}" to leave the screen', lambda: self.find(name, role) is None,
                   timeout)

    def enabled(self, node):
        return node.getState().contains(pyatspi.STATE_ENABLED)

    def click(self, node, times=1):
        """Clicks the centre of the control, as a finger would; times=2 is a double tap."""
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x = extents.x + extents.width // 2
        y = extents.y + extents.height // 2
        env = dict(os.environ, DISPLAY=self.display)
        # A finger lands a moment after the control appears: the program ignores a press in the
        # first TAP_GUARD_S seconds after a screen or panel opens or leaves under it.
        time.sleep(TAP_GUARD_S)
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        # The X server handles the warp before the click that follows it.
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(times),
                        "--delay", "80", "1"], check=True, timeout=5, env=env)

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", "-strip", path],
                       check=True, timeout=30, stderr=subprocess.DEVNULL)

    def tap(self, name, role="push button", timeout=10):
        node = self.wait_for(name, role, timeout)
        self.click(node)
        return node

    # --- the program's log

    def log_text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def wait_log(self, text, timeout=10):
        return wait_until(f'"{text}" in the log {self.log_path}',
                          lambda: text in self.log_text(), timeout)

    def settings_text(self):
        path = os.path.join(self.config_home, "Orvane", "RaveloTablet", "Preferences.ini")
        with open(path, encoding="utf-8-sig", errors="replace") as ini:
            return ini.read()

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        stop_process(self.process)
        self.output.close()


def programs(build):
    """The tablet and the substitute server of a build folder."""
    return (os.path.join(build, "src", "app", "ravelo-tablet"),
            os.path.join(build, "tools", "scoresheet-sim", "ravelo-scoresheet-sim"))


class Session:
    """Everything one case starts, ended together by close()."""

    def __init__(self, tablet_program, server_program, keep_dir=None):
        self.tablet_program = tablet_program
        self.server_program = server_program
        self.workdir = tempfile.mkdtemp(prefix="ravelo-e2e-", dir=keep_dir)
        self.servers = []
        self.tablets = []
        self.benches = []

    def server(self, *args, port=0):
        server = Server(self.server_program, self.workdir, args, port,
                        log_name=f"server{len(self.servers)}.log")
        self.servers.append(server)
        return server

    def tablet(self, preferences, name=None, display=None, accessible=True):
        tablet = Tablet(self.tablet_program, self.workdir, preferences,
                        name=name or f"tablet{len(self.tablets)}", display=display,
                        accessible=accessible)
        self.tablets.append(tablet)
        return tablet

    def scenario(self, name, steps):
        """Writes a scenario file of the substitute server (one step per item) and returns
        its path."""
        path = os.path.join(self.workdir, name + ".scenario")
        with open(path, "w", encoding="utf-8") as scenario:
            scenario.write("\n".join(steps) + "\n")
        return path

    def fake_bench(self, port, client_type, password):
        bench = FakeBench(port, client_type, password)
        self.benches.append(bench)
        return bench

    def close(self, remove_workdir=False):
        """Stops everything started; with remove_workdir, also deletes the logs and settings."""
        for tablet in self.tablets:
            tablet.stop()
        for bench in self.benches:
            bench.close()
        for server in self.servers:
            server.stop()
        if remove_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
