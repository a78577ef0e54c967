"""Follows a tablet's Application.log while the tablet writes it, across its rotations to
Application.bak, for the benchmarks that run the real program."""

import os
import re
import threading

LINE = re.compile(r"^\[(\d\d):(\d\d):(\d\d):(\d\d\d)\]\s+-\s+RVTABLET\s+-\s+(.*)$")


def seconds_of_day(h, m, s, ms):
    return int(h) * 3600 + int(m) * 60 + int(s) + int(ms) / 1000.0


class TabletLog:
    """Calls keep(seconds_of_day, message) for every log line, in order; poll() often enough
    that a rotation never passes two files at once."""

    def __init__(self, path, keep):
        self.path = path
        self.backup = os.path.join(os.path.dirname(path), "Application.bak")
        self.keep = keep
        self.inode = None
        self.offset = 0
        self.partial = ""
        self.lock = threading.Lock()

    def poll(self):
        try:
            info = os.stat(self.path)
        except FileNotFoundError:
            return
        if self.inode is not None and info.st_ino != self.inode:
            # Rotated: the rest of the old file is now the backup.
            self._read(self.backup, self.offset)
            self.offset = 0
        self.inode = info.st_ino
        self.offset = self._read(self.path, self.offset)

    def _read(self, path, offset):
        try:
            with open(path, "rb") as log:
                log.seek(offset)
                data = log.read()
        except FileNotFoundError:
            return offset
        text = self.partial + data.decode("utf-8", errors="replace")
        lines = text.split("\n")
        self.partial = lines.pop()
        with self.lock:
            for line in lines:
                match = LINE.match(line)
                if match:
                    self.keep(seconds_of_day(*match.groups()[:4]), match.group(5))
        return offset + len(data)
