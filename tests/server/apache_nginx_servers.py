"""Apache and nginx (with fcgiwrap) serving a scratch site on a free loopback port.

The counter set-ups are the README's own text: its code blocks marked
<!-- tested: NAME --> are taken as they stand, with the Debian paths of the
README pointed at the scratch site. Only the top-level configuration (modules,
port, pid and log files, the account) is this file's, since a test cannot use
the system's.
"""

import os
import re
import shutil
import signal
import subprocess
import time
from pathlib import Path

import tks_site

README = tks_site.REPO / "README.md"

# The paths the README's set-ups name, in the order they are replaced.
README_DOCUMENT_ROOT = "/var/www/html"
README_CGI_BIN = "/usr/lib/cgi-bin"
README_FCGIWRAP_SOCKET = "/run/fcgiwrap.socket"

APACHE = "/usr/sbin/apache2"
APACHE_MODULES = Path("/usr/lib/apache2/modules")
NGINX = "/usr/sbin/nginx"
FCGIWRAP = "/usr/sbin/fcgiwrap"
DEBIAN_FASTCGI_PARAMS = Path("/etc/nginx/fastcgi_params")

# Apache's process models, with the CGI module Debian's `a2enmod cgi` picks for each.
APACHE_MODELS = {"event": "cgid", "prefork": "cgi"}

_MARKER = re.compile(r"^<!-- tested: (\S+) -->$")

START_TIMEOUT = 20  # seconds for a server to accept connections
STOP_TIMEOUT = 10  # seconds for a server to end after it was asked to


def readme_blocks(readme=README):
    """The README's code blocks marked for the tests, by name, without their indent."""
    lines = Path(readme).read_text().splitlines()
    blocks = {}
    for index, line in enumerate(lines):
        match = _MARKER.match(line)
        if not match:
            continue
        body = []
        for following in lines[index + 1:]:
            if following.startswith("    ") or (not following and not body):
                if following:
                    body.append(following[4:])
                continue
            if following and body:
                break
            body.append("")
        blocks[match.group(1)] = "\n".join(body).rstrip("\n") + "\n"
    return blocks


class ReadmeSite:
    """A tks_site.Site whose counters live where the README's set-ups expect them."""

    def __init__(self, site):
        self.site = site
        self.cgi_bin = site.root / "cgi-bin"
        self.fcgiwrap_socket = site.root / "run" / "fcgiwrap.socket"

    def text(self, name):
        """The README's block `name` with its paths pointed at the scratch site."""
        text = readme_blocks()[name]
        text = text.replace(README_DOCUMENT_ROOT, str(self.site.htdocs))
        text = text.replace(README_CGI_BIN, str(self.cgi_bin))
        text = text.replace(README_FCGIWRAP_SOCKET, str(self.fcgiwrap_socket))
        return text.replace(tks_site.INSTALLED_TICKARD, str(self.site.tickard))

    def install_wrapper(self):
        self.cgi_bin.mkdir(parents=True, exist_ok=True)
        wrapper = self.cgi_bin / "tks-run"
        wrapper.write_text(self.text("tks-run"))
        wrapper.chmod(0o755)
        self.cgi_bin.chmod(0o755)
        return wrapper


def _account_lines(user, apache):
    if user is None:
        return []
    if apache:
        return [f"User {user.pw_name}", f"Group {user.pw_name}"]
    return [f"user {user.pw_name};"]


class _ProcessGroupServer:
    """A server process in its own process group, stopped with the whole group."""

    name = "server"

    def __init__(self, readme_site):
        self.readme_site = readme_site
        self.site = readme_site.site
        self.port = None
        self.processes = []

    @property
    def base_url(self):
        return f"http://127.0.0.1:{self.port}"

    def _spawn(self, command, log_name, user=None):
        output = open(self.site.root / log_name, "wb")
        kwargs = {}
        if user is not None:
            kwargs = {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": []}
        process = tks_site.start_session(command, cwd=self.site.htdocs, stdin=subprocess.DEVNULL, stdout=output,
                                         stderr=subprocess.STDOUT, **kwargs)
        output.close()
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            _stop_group(process)
        self.processes = []

    def alive(self):
        return bool(self.processes) and all(p.poll() is None for p in self.processes)

    def _wait_until_ready(self):
        return tks_site.wait_for_connections(self.port, self.alive, START_TIMEOUT)

    def log_tail(self):
        texts = []
        for path in sorted(self.site.root.glob("*.out")) + sorted(self.site.logs.glob("*.log")):
            texts.append(f"--- {path.name}\n" + path.read_text(errors="replace")[-3000:])
        return "\n".join(texts)

    def start(self):
        last = ""
        for _ in range(3):  # another program may take the free port before the server does
            self.port = tks_site.free_port()
            self._start_processes()
            if self._wait_until_ready():
                return self
            last = self.log_tail()
            self.stop()
        raise RuntimeError(f"{self.name} did not start:\n{last}")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


def _stop_group(process):
    """Ends `process` and everything in its process group, whatever state it is in."""
    try:
        group = os.getpgid(process.pid)
    except ProcessLookupError:
        group = process.pid
    for sig, wait in ((signal.SIGTERM, STOP_TIMEOUT), (signal.SIGKILL, STOP_TIMEOUT)):
        try:
            os.killpg(group, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=wait)
            break
        except subprocess.TimeoutExpired:
            continue
    # The server's children (CGI daemons, workers) may outlive their parent by a moment.
    deadline = time.monotonic() + STOP_TIMEOUT
    while time.monotonic() < deadline:
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            return
        time.sleep(0.05)


class Apache(_ProcessGroupServer):
    """Apache 2.4 with one of Debian's process models and the README's set-up `form`."""

    def __init__(self, readme_site, model, form):
        super().__init__(readme_site)
        if model not in APACHE_MODELS:
            raise ValueError(f"unknown Apache model {model!r}")
        self.model = model
        self.form = form
        self.name = f"Apache ({model}, {form})"

    def config_text(self):
        site = self.site
        modules = [f"mpm_{self.model}", "authz_core", "mime", "alias", APACHE_MODELS[self.model], "actions",
                   "include", "dir"]
        lines = [f"LoadModule {m}_module {APACHE_MODULES}/mod_{m}.so" for m in modules]
        run_dir = site.root / "run"
        lines += [
            "ServerName 127.0.0.1",
            f"Listen 127.0.0.1:{self.port}",
            f"DefaultRuntimeDir {run_dir}",
            f"PidFile {run_dir}/apache2.pid",
            f"ErrorLog {site.logs}/error.log",
            "LogLevel warn",
            f"DocumentRoot {site.htdocs}",
            "TypesConfig /etc/mime.types",
            *_account_lines(site.user, apache=True),
            "<Directory />",
            "    AllowOverride None",
            "    Require all denied",
            "</Directory>",
            f'<Directory "{site.htdocs}">',
            "    Require all granted",
            "    Options +Includes",
            "</Directory>",
            # What Debian's mime.conf and serve-cgi-bin.conf provide.
            "AddType text/html .shtml",
            "AddOutputFilter INCLUDES .shtml",
            f'ScriptAlias /cgi-bin/ "{self.readme_site.cgi_bin}/"',
            f'<Directory "{self.readme_site.cgi_bin}">',
            "    Options +ExecCGI",
            "    Require all granted",
            "</Directory>",
        ]
        if APACHE_MODELS[self.model] == "cgid":
            lines.append(f"ScriptSock {run_dir}/cgid.sock")
        return "\n".join(lines) + "\n" + self.readme_site.text(f"apache-{self.form}.conf")

    def _start_processes(self):
        (self.site.root / "run").mkdir(exist_ok=True)
        config = self.site.root / "apache2.conf"
        config.write_text(self.config_text())
        self._spawn([APACHE, "-f", str(config), "-DFOREGROUND"], "apache2.out")


class Nginx(_ProcessGroupServer):
    """nginx with the README's location block, and fcgiwrap running the CGI programs."""

    name = "nginx"
    FCGIWRAP_PROCESSES = 4

    def config_text(self):
        site = self.site
        temp = site.root / "nginx-temp"
        location = self.readme_site.text("nginx.conf")
        lines = [
            "daemon off;",
            f"pid {site.root / 'run' / 'nginx.pid'};",
            f"error_log {site.logs / 'error.log'} warn;",
            *_account_lines(site.user, apache=False),
            "events { worker_connections 512; }",
            "http {",
            "    access_log off;",
            *(f"    {kind}_temp_path {temp / kind};" for kind in ("client_body", "proxy", "fastcgi", "uwsgi",
                                                                    "scgi")),
            "    types { image/gif gif; text/html html shtml; text/plain txt; }",
            "    default_type application/octet-stream;",
            "    server {",
            f"        listen 127.0.0.1:{self.port};",
            f"        root {site.htdocs};",
            "        location ~ \\.shtml$ { ssi on; }",
            *("        " + line if line else "" for line in location.splitlines()),
            "    }",
            "}",
        ]
        return "\n".join(lines) + "\n"

    def _start_processes(self):
        site = self.site
        run_dir = site.root / "run"
        run_dir.mkdir(exist_ok=True)
        (site.root / "nginx-temp").mkdir(exist_ok=True)
        if site.user is not None:
            os.chown(run_dir, site.user.pw_uid, site.user.pw_gid)
        socket_path = self.readme_site.fcgiwrap_socket
        if socket_path.exists():
            socket_path.unlink()
        # `include fastcgi_params` is read from beside the configuration: Debian's own file.
        shutil.copy(DEBIAN_FASTCGI_PARAMS, site.root / "fastcgi_params")
        config = site.root / "nginx.conf"
        config.write_text(self.config_text())
        self._spawn([FCGIWRAP, "-c", str(self.FCGIWRAP_PROCESSES), "-s", f"unix:{socket_path}"], "fcgiwrap.out",
                    user=site.user)
        self._spawn([NGINX, "-p", str(site.root), "-c", str(config), "-e", str(site.logs / "error.log")],
                    "nginx.out")

    def _wait_until_ready(self):
        return super()._wait_until_ready() and self._wait_for_socket()

    def _wait_for_socket(self):
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.readme_site.fcgiwrap_socket.exists():
                return True
            time.sleep(0.05)
        return False
