"""A scratch copy of the demo site served by a web server on the loopback interface.

Shared by site/serve and the web-server tests, so that the way a counter is
installed is written down in one place; the servers are Debian's, set up with
the shipped configuration files (debian_servers).

Two deployments are supported:
  direct       the web server starts each script itself through its "#!" line;
  interpreter  the web server runs tickard with the script's path for every
               ".tks" file (or a resident tickard answers it), so scripts need no "#!" line
               and no execute permission.
"""

import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SITE = REPO / "site"

# The published scripts name the installed program and pictures; a scratch copy
# points them at the build tree instead.
INSTALLED_TICKARD = "/usr/local/bin/tickard"
INSTALLED_PIX = "/usr/local/share/tickard/pix"

DEPLOYMENTS = ("direct", "interpreter")

# Files whose text names the installed program or picture directory.
_REWRITTEN_SUFFIXES = (".tks", ".cgi")
# A server-side include that runs a command, as in <!--#exec cmd="counters/text.tks" -->.
_SSI_EXEC = re.compile(r'<!--#exec\s+cmd="([^"]+)"')


# The sessions of the servers and helpers the tests started. A test stops its
# own in its clean-up; a test that is itself stopped by a signal (a time-out,
# Ctrl-C) runs no clean-up, so the signal takes every session down with it.
_sessions = []
# Scratch folders outside the work folder (sockets, pid files), removed with them.
_scratch_folders = []


def _stop_sessions_and_exit(signum, _frame):
    for process in _sessions:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
    for folder in _scratch_folders:
        shutil.rmtree(folder, ignore_errors=True)
    os._exit(128 + signum)


def scratch_folder(prefix):
    """A fresh folder under /tmp (short paths, for sockets), removed also when a signal stops the test;
    its owner removes it when done."""
    folder = Path(tempfile.mkdtemp(prefix=prefix))
    _scratch_folders.append(folder)
    return folder


def start_session(argv, **kwargs):
    """subprocess.Popen of `argv` leading a session of its own, taken down with
    the test if the test is stopped by a signal."""
    if not _sessions:
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, _stop_sessions_and_exit)
    process = subprocess.Popen(argv, start_new_session=True, **kwargs)
    _sessions.append(process)
    return process


def server_user():
    """The unprivileged account the server switches to when started as root, else None."""
    if os.geteuid() != 0:
        return None
    for name in ("www-data", "nobody"):
        try:
            return pwd.getpwnam(name)
        except KeyError:
            continue
    raise RuntimeError("no unprivileged account (www-data or nobody) for the web server")


def free_port():
    """A TCP port on 127.0.0.1 that nothing listens on right now."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_is_free(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            return False
        return True


def wait_for_connections(port, still_running, timeout):
    """True once 127.0.0.1:`port` accepts connections; False when `still_running()` turns false
    or `timeout` seconds pass first."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not still_running():
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def reachable_by(user, paths):
    """True when `user` can search (directories) or run (files) every one of `paths`."""
    check = subprocess.run(["/bin/sh", "-c", 'for p; do test -x "$p" || exit 1; done', "sh", *map(str, paths)],
                           user=user.pw_uid, group=user.pw_gid, extra_groups=[], stdin=subprocess.DEVNULL,
                           timeout=30)
    return check.returncode == 0


def open_up(folder):
    """Makes `folder` and everything below it readable (and folders searchable) by everyone."""
    Path(folder).chmod(0o755)
    for path in Path(folder).rglob("*"):
        path.chmod(0o755 if path.is_dir() else 0o644)


class Site:
    """A scratch copy of the site: www/html/ served by a web server, logs/ for the server.

    When the server's unprivileged user cannot reach `root`, `tickard` or `pix`
    (a build tree in a private directory), the site is set up in a fresh
    world-searchable directory under /tmp instead, with copies of the program
    and the pictures; `cleanup` removes it.
    """

    def __init__(self, root, tickard, pix, deployment):
        if deployment not in DEPLOYMENTS:
            raise ValueError(f"unknown deployment {deployment!r}")
        self.root = Path(root).resolve()
        self.tickard = Path(tickard).resolve()
        self.pix = Path(pix).resolve()
        self.deployment = deployment
        self.user = server_user()
        self.private_root = None  # the temporary directory used instead of `root`, if any
        if self.user is not None:
            self.root.parent.mkdir(parents=True, exist_ok=True)
            if not reachable_by(self.user, [self.root.parent, self.tickard, self.pix]):
                self._move_out_of_reach()
        # Laid out as Debian's /var/www/html, which the servers' configurations name.
        self.htdocs = self.root / "www" / "html"
        self.logs = self.root / "logs"

    def _move_out_of_reach(self):
        self.private_root = Path(tempfile.mkdtemp(prefix="tickard-site-"))
        self.private_root.chmod(0o755)
        (self.private_root / "bin").mkdir()
        shutil.copy2(self.tickard, self.private_root / "bin" / "tickard")
        shutil.copytree(self.pix, self.private_root / "pix")
        # The themes' scripts name their pictures by the folder they were drawn in.
        for script in (self.private_root / "pix").rglob("*.tks"):
            script.write_text(script.read_text().replace(f'"{self.pix}/', f'"{self.private_root / "pix"}/')
                              .replace(f'"{self.pix}"', f'"{self.private_root / "pix"}"'))
        self.tickard = self.private_root / "bin" / "tickard"
        self.pix = self.private_root / "pix"
        self.root = self.private_root / "site"
        open_up(self.private_root)
        self.tickard.chmod(0o755)

    def cleanup(self):
        """Removes the temporary directory of a site that had to move out of the build tree."""
        if self.private_root is not None:
            shutil.rmtree(self.private_root, ignore_errors=True)

    def prepare(self, extra=None):
        """Copies the site afresh; `extra` maps names of further htdocs subfolders to their sources.

        Every "#!" line and picture directory is pointed at the build tree, the
        scripts get the permissions of the deployment, and when the server will
        run as an unprivileged user the scripts and the log folder become its own.
        """
        if self.root.exists():
            shutil.rmtree(self.root)
        self.logs.mkdir(parents=True)
        shutil.copytree(SITE, self.htdocs, ignore=shutil.ignore_patterns("serve", "*~"))
        for name, folder in (extra or {}).items():
            shutil.copytree(folder, self.htdocs / name)
        open_up(self.root)
        ssi_commands = self._ssi_commands()
        for path in sorted(self.htdocs.rglob("*")):
            if path.suffix in _REWRITTEN_SUFFIXES:
                self._rewrite(path)
                path.chmod(self._mode(path, ssi_commands))
        self._hand_over()
        return self

    def script(self, relative):
        """Path of a file of the scratch site, relative to htdocs."""
        return self.htdocs / relative

    def _ssi_commands(self):
        commands = set()
        for page in self.htdocs.rglob("*.shtml"):
            for command in _SSI_EXEC.findall(page.read_text()):
                commands.add((self.htdocs / command).resolve())
        return commands

    def _rewrite(self, path):
        text = path.read_text()
        text = text.replace(INSTALLED_TICKARD, str(self.tickard)).replace(INSTALLED_PIX, str(self.pix))
        path.write_text(text)

    def _mode(self, path, ssi_commands):
        # Scripts that a page runs as commands must be executable in either deployment;
        # under the interpreter the server never starts a ".tks" file itself.
        if path.suffix == ".tks" and self.deployment == "interpreter" and path.resolve() not in ssi_commands:
            return 0o644
        return 0o755

    def _hand_over(self):
        if self.user is None:
            return
        os.chown(self.logs, self.user.pw_uid, self.user.pw_gid)
        for path in self.htdocs.rglob("*"):
            if path.suffix in _REWRITTEN_SUFFIXES:
                os.chown(path, self.user.pw_uid, self.user.pw_gid)
                # A counter whose folder the server's user may write is replaced by a new file on
                # each visit rather than rewritten in place, so its start is never refused.
                os.chown(path.parent, self.user.pw_uid, self.user.pw_gid)


def Server(site, errorlog=True):
    """Debian's lighttpd serving a prepared Site in its deployment, with the shipped set-up of that form;
    a context manager, stopped when the block is left whatever happened inside it.

    Without `errorlog` the server logs (and CGI programs' standard error) go to
    the server's standard error.
    """
    import debian_servers  # it builds on this module
    server = debian_servers.Lighttpd(site, site.deployment)
    server.errorlog = errorlog
    return server
