"""The scratch site served through resident tickard processes (FastCGI), in
the three deployments the README describes, each scoped to /counters/:

  lighttpd  mod_fastcgi starts the processes itself ("bin-path");
  nginx     spawn-fcgi starts them on a Unix socket that nginx passes requests to;
  apache    mod_fcgid starts them as it needs them ("FcgidWrapper").

Scripts need no "#!" line and no execute permission. The text counter
(/counters/text.tks) is answered by processes started with option -t, as its
"#!" line asks. Every server and process is started in a session of its own
and stopped with it whatever happens.
"""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

import tks_site

DEPLOYMENTS = ("lighttpd", "nginx", "apache")
PROCESSES = 2  # resident processes per kind of counter, where the server lets it be fixed
START_TIMEOUT = 20  # seconds for a server to accept connections
TEXT_COUNTER = "/counters/text.tks"


def _program(name, *places):
    for path in (shutil.which(name), *places):
        if path and os.access(path, os.X_OK):
            return path
    raise RuntimeError(f"{name} is not installed (./dev installs it)")


class Deployment:
    """A prepared Site served through FastCGI on a free loopback port, as a context manager."""

    def __init__(self, site):
        self.site = site
        self.port = None
        self.run = None  # sockets, pid files and the servers' scratch files: a short path of its own
        self.processes = []  # Popen of every server and helper started, each leading its session
        self.pid_files = []  # (pid file, program) of processes that left those sessions (spawn-fcgi's children)

    @property
    def base_url(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        last_error = None
        for _ in range(3):  # another program may take the free port before the server does
            self.port = tks_site.free_port()
            # A socket's path has room for little more than 100 bytes; the site may lie deeper.
            self.run = Path(tempfile.mkdtemp(prefix="tks-fcgi-"))
            self.run.chmod(0o755)
            if self.site.user is not None:
                os.chown(self.run, self.site.user.pw_uid, self.site.user.pw_gid)
            self._start_servers()
            if self._wait_until_ready():
                return self
            last_error = self.log_tail()
            self.stop()
        raise RuntimeError(f"the {type(self).__name__} deployment did not start:\n{last_error}")

    def _spawn(self, argv, name):
        output = open(self.site.root / f"{name}.out", "ab")
        process = tks_site.start_session(argv, cwd=self.site.htdocs, stdin=subprocess.DEVNULL, stdout=output,
                                         stderr=subprocess.STDOUT)
        output.close()
        self.processes.append(process)
        return process

    def stop(self):
        """Ends every session started and every process of the pid files, politely first;
        whatever is left is killed."""
        for number in (signal.SIGTERM, signal.SIGKILL):
            for process in self.processes:
                self._signal_session(process.pid, number)
            for pid in self._listed_processes():
                os.kill(pid, number)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and (self._listed_processes() or any(
                    self.session_members(process.pid) for process in self.processes)):
                time.sleep(0.05)
        for process in self.processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        self.processes = []
        self.pid_files = []
        if self.run is not None:
            shutil.rmtree(self.run, ignore_errors=True)

    @staticmethod
    def _runs(pid, program):
        """Whether process `pid` runs `program` (a pid file may name a process long gone)."""
        try:
            return Path(f"/proc/{pid}/exe").resolve() == Path(program).resolve()
        except OSError:
            return False

    def _listed_processes(self, program=None):
        """The processes of the pid files still running (only those of `program`, when given)."""
        pids = []
        for path, started in self.pid_files:
            if program is not None and Path(started).resolve() != Path(program).resolve():
                continue
            try:
                listed = [int(word) for word in path.read_text().split()]
            except (OSError, ValueError):
                continue
            pids += [pid for pid in listed if self._runs(pid, started)]
        return pids

    @staticmethod
    def _signal_session(session, number):
        for pid in Deployment.session_members(session):
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass

    @staticmethod
    def session_members(session):
        """The processes of session `session` still running (ended ones not yet waited for left out)."""
        members = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                stat = (entry / "stat").read_text()
            except OSError:
                continue
            fields = stat[stat.rindex(")") + 2:].split()
            if int(fields[3]) == session and fields[0] != "Z":
                members.append(int(entry.name))
        return members

    def tickard_processes(self):
        """Process ids of the resident tickard processes of this deployment."""
        pids = set(self._listed_processes(self.site.tickard))
        for process in self.processes:
            pids.update(pid for pid in self.session_members(process.pid) if self._runs(pid, self.site.tickard))
        return sorted(pids)

    def _wait_until_ready(self):
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if any(p.poll() not in (None, 0) for p in self.processes):
                return False
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return True
            except OSError:
                time.sleep(0.05)
        return False

    def log_tail(self):
        texts = []
        for path in sorted(self.site.root.glob("*.out")) + sorted(self.site.logs.glob("*")):
            texts.append(f"--- {path.name}\n" + path.read_text(errors="replace")[-3000:])
        return "\n".join(texts)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


class Lighttpd(Deployment):
    def _start_servers(self):
        tickard, user = self.site.tickard, self.site.user

        def backend(name, program):
            return (f'( "socket" => "{self.run / name}.sock", "bin-path" => "{program}", '
                    f'"max-procs" => {PROCESSES} )')

        lines = [
            f'server.document-root = "{self.site.htdocs}"',
            'server.bind = "127.0.0.1"',
            f"server.port = {self.port}",
            'server.modules = ( "mod_fastcgi" )',
            f'server.errorlog = "{self.site.logs / "error.log"}"',
            f'server.pid-file = "{self.run / "lighttpd.pid"}"',
            'static-file.exclude-extensions = ( ".tks" )',
            # The counters' directory only; each ".tks" file there is a visit of that script.
            f'$HTTP["url"] == "{TEXT_COUNTER}" {{',
            f'  fastcgi.server = ( ".tks" => ( {backend("text", f"{tickard} -t")} ) )',
            '}',
            'else $HTTP["url"] =~ "^/counters/" {',
            f'  fastcgi.server = ( ".tks" => ( {backend("tickard", tickard)} ) )',
            '}',
        ]
        if user is not None:
            lines += [f'server.username = "{user.pw_name}"', f'server.groupname = "{user.pw_name}"']
        config = self.site.root / "lighttpd.conf"
        config.write_text("\n".join(lines) + "\n")
        lighttpd = tks_site.find_lighttpd()
        self._spawn([lighttpd, "-D", "-f", str(config)], "lighttpd")


class Nginx(Deployment):
    workers = PROCESSES  # resident processes spawn-fcgi starts on each socket

    def backends(self):
        """The program behind each of nginx's two sockets: counters, and text counters."""
        return {"tickard": [str(self.site.tickard)], "text": [str(self.site.tickard), "-t"]}

    def _start_servers(self):
        user = self.site.user
        spawn_fcgi = _program("spawn-fcgi", "/usr/bin/spawn-fcgi")
        nginx = _program("nginx", "/usr/sbin/nginx")
        for name, program in self.backends().items():
            argv = [spawn_fcgi, "-s", str(self.run / f"{name}.sock"), "-F", str(self.workers),
                    "-P", str(self.run / f"{name}.pid")]
            if user is not None:
                argv += ["-u", user.pw_name, "-U", user.pw_name]
            # spawn-fcgi's children start sessions of their own; its pid file names them.
            self.pid_files.append((self.run / f"{name}.pid", program[0]))
            # It ends once its children run and its pid file names them all.
            self._spawn(argv + ["--", *program], f"spawn-fcgi-{name}").wait(timeout=START_TIMEOUT)
        temp = self.run / "nginx-temp"
        temp.mkdir()
        if user is not None:
            os.chown(temp, user.pw_uid, user.pw_gid)
        temp_paths = "\n".join(f"  {kind}_temp_path {temp / kind};"
                               for kind in ("client_body", "fastcgi", "proxy", "uwsgi", "scgi"))
        config = self.site.root / "nginx.conf"
        config.write_text(f"""daemon off;
master_process on;
worker_processes 2;
pid {self.run / "nginx.pid"};
error_log {self.site.logs / "nginx-error.log"};
{f"user {user.pw_name};" if user is not None else ""}
events {{ worker_connections 1024; }}
http {{
  access_log off;
{temp_paths}
  server {{
    listen 127.0.0.1:{self.port};
    root {self.site.htdocs};
    location = {TEXT_COUNTER} {{
      include /etc/nginx/fastcgi.conf;
      fastcgi_pass unix:{self.run / "text.sock"};
    }}
    location /counters/ {{
      location ~ [.]tks$ {{
        include /etc/nginx/fastcgi.conf;
        fastcgi_pass unix:{self.run / "tickard.sock"};
      }}
    }}
  }}
}}
""")
        self._spawn([nginx, "-c", str(config), "-p", str(self.run)], "nginx")


class NginxFcgiwrap(Nginx):
    """nginx starting a process per visit through fcgiwrap, for comparison: the
    site's scripts must be the direct deployment's, started through their "#!" line."""

    workers = 16

    def backends(self):
        fcgiwrap = _program("fcgiwrap", "/usr/sbin/fcgiwrap")
        return {"tickard": [fcgiwrap], "text": [fcgiwrap]}


class Apache(Deployment):
    MODULES = Path("/usr/lib/apache2/modules")

    def _start_servers(self):
        user = self.site.user
        apache = _program("apache2", "/usr/sbin/apache2")
        fcgid = self.run / "fcgid"
        fcgid.mkdir()
        if user is not None:
            os.chown(fcgid, user.pw_uid, user.pw_gid)
        tickard = self.site.tickard
        config = self.site.root / "apache.conf"
        config.write_text(f"""LoadModule mpm_event_module {self.MODULES / "mod_mpm_event.so"}
LoadModule authz_core_module {self.MODULES / "mod_authz_core.so"}
LoadModule fcgid_module {self.MODULES / "mod_fcgid.so"}
ServerName localhost
Listen 127.0.0.1:{self.port}
PidFile {self.run / "apache.pid"}
DefaultRuntimeDir {self.run}
ErrorLog {self.site.logs / "apache-error.log"}
{f"User {user.pw_name}" if user is not None else ""}
{f"Group {user.pw_name}" if user is not None else ""}
DocumentRoot "{self.site.htdocs}"
FcgidIPCDir {fcgid}
FcgidProcessTableFile {fcgid / "table"}
<Directory "{self.site.htdocs}/counters">
  Require all granted
  Options +ExecCGI
  <FilesMatch "[.]tks$">
    SetHandler fcgid-script
  </FilesMatch>
  FcgidWrapper "{tickard}" .tks
  <Files "text.tks">
    FcgidWrapper "{tickard} -t" .tks
  </Files>
</Directory>
""")
        self._spawn([apache, "-f", str(config), "-DFOREGROUND"], "apache")


def deployment(name, site):
    return {"lighttpd": Lighttpd, "nginx": Nginx, "apache": Apache}[name](site)
