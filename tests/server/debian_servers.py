"""Apache, lighttpd and nginx started from a copy of Debian's own configuration
(/etc/apache2, /etc/lighttpd, /etc/nginx), the way an admin has them, with the
configuration files tickard ships placed where the README says and enabled the
Debian way (a2enmod/a2enconf, lighty-enable-mod, an include in
sites-enabled/default).

Only what a test must change is changed in the copy: the port (127.0.0.1
only), the document root, the pid, log, lock and socket paths, and
/usr/lib/cgi-bin (the wrapper's directory) moved into the scratch site. Each
change checks that the text it replaces is there, so a Debian release that
words its configuration otherwise fails here rather than testing something else.

Every server and helper is started in a session of its own; `stop` ends them
all whatever state they are in.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import time
from pathlib import Path

import tks_site

# The paths the shipped files and Debian's configurations name, as on a real server.
DEBIAN_DOCUMENT_ROOT = "/var/www/html"
DEBIAN_WWW = "/var/www"
DEBIAN_CGI_BIN = "/usr/lib/cgi-bin"
FCGIWRAP_SOCKET = "/run/fcgiwrap.socket"
RESIDENT_SOCKET = "/run/tickard.sock"  # spawn-fcgi's, for nginx
LIGHTTPD_RUN = "/run/lighttpd/"

APACHE = "/usr/sbin/apache2"
LIGHTTPD = "/usr/sbin/lighttpd"
NGINX = "/usr/sbin/nginx"
FCGIWRAP = "/usr/sbin/fcgiwrap"
SPAWN_FCGI = "/usr/bin/spawn-fcgi"
LIGHTY_ENABLE_MOD = "/usr/sbin/lighty-enable-mod"

# The forms each server is set up in, with the shipped file of each.
FORMS = {
    "apache": {"direct": "apache-direct.conf", "interpreter": "apache-interpreter.conf",
               "fcgid": "apache-fcgid.conf"},
    "lighttpd": {"direct": "lighttpd-direct.conf", "interpreter": "lighttpd-interpreter.conf",
                 "fastcgi": "lighttpd-fastcgi.conf"},
    "nginx": {"fcgiwrap": "nginx-fcgiwrap.conf", "fastcgi": "nginx-fastcgi.conf"},
}
APACHE_MODELS = ("event", "prefork")

START_TIMEOUT = 20  # seconds for a server to accept connections
STOP_TIMEOUT = 10  # seconds for a server to end after it was asked to
FCGIWRAP_PROCESSES = 4


def replace(path, old, new, count=1):
    """Replaces `old` by `new` in file `path`; `old` must be there (`count` times, None: at least once)."""
    text = Path(path).read_text()
    found = text.count(old)
    if found == 0 or (count is not None and found != count):
        raise RuntimeError(f"{path}: expected {old!r} {count or 'at least once'} time(s), found it {found} time(s)")
    Path(path).write_text(text.replace(old, new))


def copy_tree(source, target):
    """Copies a configuration tree; its symbolic links into the tree itself now point into the copy."""
    shutil.copytree(source, target, symlinks=True)
    for link in Path(target).rglob("*"):
        if link.is_symlink():
            pointed = os.readlink(link)
            if pointed.startswith(str(source) + "/"):
                link.unlink()
                link.symlink_to(Path(target) / pointed[len(str(source)) + 1:])


# A shipped file's first line that names a path says where the file goes.
_DESTINATION = re.compile(r"^# (/[\w./-]+)", re.M)


def destination(text):
    """Where a shipped file goes on a Debian server, as its own first lines say."""
    match = _DESTINATION.search(text)
    if match is None:
        raise RuntimeError(f"a shipped file that does not say where it goes:\n{text[:300]}")
    return match.group(1)


def shipped_files():
    """The folder of the configuration files as an install puts them; the source's conf/ without one."""
    return tks_site.REPO / "conf"


class Installed:
    """What `cmake --install` put into a scratch prefix: the program, the pictures, the shipped files."""

    def __init__(self, prefix):
        self.prefix = Path(prefix)
        self.tickard = self.prefix / "bin" / "tickard"
        self.pix = self.prefix / "share" / "tickard" / "pix"
        self.conf = self.prefix / "share" / "tickard" / "conf"

    def server_options(self):
        """The arguments that have a Server take its set-up from this install."""
        return {"conf": self.conf, "installed_tickard": self.tickard}


def install(cmake, build, prefix):
    """Installs the build into `prefix` (made afresh) as an admin would, and returns what it put there."""
    prefix = Path(prefix).resolve()
    if prefix.exists():
        shutil.rmtree(prefix)
    run = subprocess.run([str(cmake), "--install", str(build), "--prefix", str(prefix)], capture_output=True,
                         text=True, stdin=subprocess.DEVNULL, timeout=300)
    if run.returncode != 0:
        raise RuntimeError(f"cmake --install failed ({run.returncode}):\n{run.stdout}\n{run.stderr}")
    return Installed(prefix)


def add_install_arguments(parser):
    """The command-line arguments of a server test that installs the build first."""
    parser.add_argument("--cmake", required=True, type=Path, help="the cmake program")
    parser.add_argument("--build", required=True, type=Path, help="the build directory to install from")
    parser.add_argument("--work", required=True, type=Path, help="scratch directory (made afresh)")


class Server:
    """A Debian-configured web server serving a prepared tks_site.Site in one `form`.

    `conf` is the folder of the shipped configuration files (an install's
    share/tickard/conf; by default the source's conf/, which names the default
    prefix). Used as a context manager, the server is stopped when the block is
    left, whatever happened inside it.
    """

    name = "server"

    def __init__(self, site, form, conf=None, installed_tickard=None, port=None):
        if form not in FORMS[self.name]:
            raise ValueError(f"{self.name} has no form {form!r}")
        self.site = site
        self.form = form
        self.conf = Path(conf) if conf else shipped_files()
        # The program the shipped files name: the install's, or the default prefix's.
        self.installed_tickard = str(installed_tickard or "/usr/local/bin/tickard")
        self.wanted_port = port  # None: a free one
        self.port = None
        self.run = None  # sockets, pid files and scratch files: a short path of its own
        self.etc = site.root / "etc"
        self.cgi_bin = site.root / DEBIAN_CGI_BIN.lstrip("/")
        self.processes = []  # Popen of every server and helper started, each leading its session
        self.pid_files = []  # (pid file, program) of processes that left those sessions (spawn-fcgi's children)
        self.errorlog = True

    @property
    def base_url(self):
        return f"http://127.0.0.1:{self.port}"

    @property
    def user(self):
        return self.site.user

    def shipped(self, name):
        """The text of shipped file `name` with its paths pointed at this scratch site."""
        text = (self.conf / name).read_text()
        for old, new in ((self.installed_tickard, str(self.site.tickard)),
                         ("/usr/local/bin/tickard", str(self.site.tickard)),
                         (DEBIAN_DOCUMENT_ROOT, str(self.site.htdocs)),
                         (DEBIAN_CGI_BIN, str(self.cgi_bin)),
                         (FCGIWRAP_SOCKET, str(self.run / "fcgiwrap.socket")),
                         (RESIDENT_SOCKET, str(self.run / "tickard.sock")),
                         (LIGHTTPD_RUN, f"{self.run}/")):
            text = text.replace(old, new)
        return text

    def place(self, name, mode=0o644):
        """Puts shipped file `name` where it says it goes, in the scratch site's copy of that place;
        returns the path."""
        goes_to = destination((self.conf / name).read_text())
        if goes_to.startswith("/etc/"):
            path = self.etc / goes_to[len("/etc/"):]
        elif goes_to.startswith(DEBIAN_CGI_BIN + "/"):
            path = self.cgi_bin / goes_to[len(DEBIAN_CGI_BIN) + 1:]
        else:
            raise RuntimeError(f"{name} goes to {goes_to}, which no server test knows")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(self.shipped(name))
        path.chmod(mode)
        return path

    def install_wrapper(self):
        """/usr/lib/cgi-bin/tks-run of the scratch site, as the README has it."""
        wrapper = self.place("tks-run", 0o755)
        for folder in (self.cgi_bin, self.cgi_bin.parent, self.cgi_bin.parent.parent):
            folder.chmod(0o755)
        return wrapper

    def start(self):
        last = ""
        for _ in range(3):  # another program may take the free port before the server does
            self.port = self.wanted_port or tks_site.free_port()
            self.run = tks_site.scratch_folder("tks-run-")
            self.run.chmod(0o755)
            if self.user is not None:
                os.chown(self.run, self.user.pw_uid, self.user.pw_gid)
            if self.etc.exists():
                shutil.rmtree(self.etc)
            self.etc.mkdir(parents=True)
            try:
                self.configure()
                self.start_processes()
                if self.wait_until_ready():
                    return self
            except BaseException:
                self.stop()
                raise
            last = self.log_tail()
            self.stop()
        raise RuntimeError(f"{self.name} ({self.form}) did not start:\n{last}")

    def spawn(self, argv, log_name, env=None, user=None):
        output = open(self.site.root / f"{log_name}.out", "ab")
        kwargs = {}
        if user is not None:
            kwargs = {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": []}
        # Commands run by server-side includes start in the server's directory.
        process = tks_site.start_session(argv, cwd=self.site.htdocs, stdin=subprocess.DEVNULL, stdout=output,
                                         stderr=subprocess.STDOUT, env=env, **kwargs)
        output.close()
        self.processes.append(process)
        return process

    def run_tool(self, argv, env=None):
        """Runs an admin's command (a2enmod, lighty-enable-mod) to its end; raises when it fails."""
        run = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, argv))}: status {run.returncode}\n{run.stdout}{run.stderr}")
        return run

    def alive(self):
        return bool(self.processes) and all(p.poll() is None for p in self.processes if not self.may_end(p))

    def may_end(self, process):
        """Whether `process` ends by itself once started (spawn-fcgi)."""
        return False

    def wait_until_ready(self):
        return tks_site.wait_for_connections(self.port, self.alive, START_TIMEOUT)

    def stop(self):
        """Ends every session started and every process of the pid files, politely first;
        whatever is left is killed."""
        for number in (signal.SIGTERM, signal.SIGKILL):
            for process in self.processes:
                _signal_session(process.pid, number)
            for pid in self._listed_processes():
                try:
                    os.kill(pid, number)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + STOP_TIMEOUT
            while time.monotonic() < deadline and (self._listed_processes() or any(
                    session_members(process.pid) for process in self.processes)):
                time.sleep(0.05)
        for process in self.processes:
            try:
                process.wait(timeout=STOP_TIMEOUT)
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

    def tickard_processes(self):
        """Process ids of the resident tickard processes of this server."""
        pids = set(self._listed_processes(self.site.tickard))
        for process in self.processes:
            pids.update(pid for pid in session_members(process.pid) if self._runs(pid, self.site.tickard))
        return sorted(pids)

    def log_tail(self):
        texts = []
        for path in sorted(self.site.root.glob("*.out")) + sorted(self.site.logs.glob("*")):
            if path.is_file():
                texts.append(f"--- {path.name}\n" + path.read_text(errors="replace")[-3000:])
        return "\n".join(texts)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


def _signal_session(session, number):
    for pid in session_members(session):
        try:
            os.kill(pid, number)
        except ProcessLookupError:
            pass


def processes():
    """(pid, fields of /proc/PID/stat after the program's name) of every process: state, parent, group,
    session, ..."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        found.append((int(entry.name), stat[stat.rindex(")") + 2:].split()))
    return found


def session_members(session):
    """The processes of session `session` still running (ended ones not yet waited for left out)."""
    return [pid for pid, fields in processes() if int(fields[3]) == session and fields[0] != "Z"]


def _www_paths(server, path):
    """Points the Debian paths of the web pages and CGI programs in `path` at the scratch site."""
    text = Path(path).read_text()
    text = text.replace(DEBIAN_WWW, str(server.site.htdocs.parent)).replace(DEBIAN_CGI_BIN, str(server.cgi_bin))
    Path(path).write_text(text)


class Lighttpd(Server):
    """Debian's lighttpd with the shipped file as conf-available/20-tickard.conf, enabled by lighty-enable-mod."""

    name = "lighttpd"

    def configure(self):
        etc = self.etc / "lighttpd"
        copy_tree("/etc/lighttpd", etc)
        config = etc / "lighttpd.conf"
        site, run = self.site, self.run
        replace(config, f'"{DEBIAN_DOCUMENT_ROOT}"', f'"{site.htdocs}"')
        replace(config, '"/var/cache/lighttpd/uploads"', f'"{run}"')
        if self.errorlog:
            replace(config, '"/var/log/lighttpd/error.log"', f'"{site.logs / "error.log"}"')
        else:  # to the server's standard error
            replace(config, 'server.errorlog             = "/var/log/lighttpd/error.log"\n', "")
        replace(config, '"/run/lighttpd.pid"', f'"{run / "lighttpd.pid"}"')
        replace(config, "server.port                 = 80\n",
                f'server.port                 = {self.port}\nserver.bind = "127.0.0.1"\n')
        # Loopback IPv4 only: no socket on [::].
        replace(config, 'include_shell "/usr/share/lighttpd/use-ipv6.pl " + server.port\n', "")
        replace(config, '"/etc/lighttpd/conf-enabled/*.conf"', f'"{etc}/conf-enabled/*.conf"')
        # The demo site's front page is a page with server-side includes.
        replace(config, '( "index.php", "index.html" )', '( "index.php", "index.html", "index.shtml" )')
        if self.user is None:
            replace(config, 'server.username             = "www-data"\n', "")
            replace(config, 'server.groupname            = "www-data"\n', "")
        for path in etc.glob("conf-available/*.conf"):
            _www_paths(self, path)
        placed = self.place(FORMS["lighttpd"][self.form])
        # lighty-enable-mod knows only /etc/lighttpd: a copy of it that knows this tree.
        enable = self.run / "lighty-enable-mod"
        enable.write_text(Path(LIGHTY_ENABLE_MOD).read_text())
        replace(enable, 'my $confdir = "/etc/lighttpd/";', f'my $confdir = "{etc}/";')
        # 20-tickard.conf is enabled as "tickard".
        self.run_tool(["perl", str(enable), placed.stem.split("-", 1)[1], "ssi"])

    def start_processes(self):
        self.spawn([LIGHTTPD, "-D", "-f", str(self.etc / "lighttpd" / "lighttpd.conf")], "lighttpd")


class Apache(Server):
    """Debian's Apache (event or prefork) with the shipped file as conf-available/tickard.conf,
    enabled with a2enmod and a2enconf."""

    name = "apache"
    MODULES = {"direct": ["cgi"], "interpreter": ["cgi", "actions"], "fcgid": ["fcgid"]}

    def __init__(self, site, form, model="event", enable_modules=True, **kwargs):
        super().__init__(site, form, **kwargs)
        if model not in APACHE_MODELS:
            raise ValueError(f"unknown Apache model {model!r}")
        self.model = model
        # Without them, as an admin who forgot a2enmod has it: a configuration of its own beside the other.
        self.enable_modules = enable_modules
        if not enable_modules:
            self.etc = site.root / "etc-without-modules"

    def environment(self):
        etc = self.etc / "apache2"
        return {**os.environ, "APACHE_CONFDIR": str(etc), "APACHE_STATE_DIRECTORY": str(self.run / "state")}

    def configure(self):
        etc = self.etc / "apache2"
        copy_tree("/etc/apache2", etc)
        run, site = self.run, self.site
        envvars = etc / "envvars"
        replace(envvars, "/var/run/apache2", f"{run}/apache2", count=2)
        replace(envvars, "/var/lock/apache2", f"{run}/lock")
        replace(envvars, "/var/log/apache2$SUFFIX", str(site.logs))
        replace(etc / "ports.conf", "\nListen 80\n", f"\nListen 127.0.0.1:{self.port}\n")
        replace(etc / "sites-available" / "000-default.conf", "<VirtualHost *:80>", f"<VirtualHost *:{self.port}>")
        for path in list(etc.rglob("*.conf")):
            if not path.is_symlink():
                _www_paths(self, path)
        # The pages' server-side includes, as the README's section on text counters has them.
        replace(etc / "apache2.conf", f"<Directory {site.htdocs.parent}/>\n\tOptions Indexes FollowSymLinks",
                f"<Directory {site.htdocs.parent}/>\n\tOptions Indexes FollowSymLinks Includes")
        # mod_fcgid's sockets and process table, elsewhere under /var/lib/apache2.
        replace(etc / "mods-available" / "fcgid.conf", "  FcgidConnectTimeout 20\n",
                f"  FcgidConnectTimeout 20\n  FcgidIPCDir {run}/fcgid\n  FcgidProcessTableFile {run}/fcgid/table\n")
        env = self.environment()
        if self.model != "event":
            self.run_tool(["a2dismod", "-q", "mpm_event"], env)
            self.run_tool(["a2enmod", "-q", f"mpm_{self.model}"], env)
        if self.enable_modules:
            self.run_tool(["a2enmod", "-q", *self.MODULES[self.form], "include"], env)
        if self.form == "interpreter":
            self.install_wrapper()
        placed = self.place(FORMS["apache"][self.form])
        self.run_tool(["a2enconf", "-q", placed.stem], env)
        for folder in ("apache2", "lock", "fcgid"):
            (run / folder).mkdir(exist_ok=True)
            if self.user is not None:
                os.chown(run / folder, self.user.pw_uid, self.user.pw_gid)

    def start_processes(self):
        # What apache2ctl does: the environment of envvars, then the server in the foreground.
        etc = self.etc / "apache2"
        self.spawn(["/bin/sh", "-c", f'. "{etc}/envvars" && exec {APACHE} -d "{etc}" -DFOREGROUND'], "apache2",
                   env=self.environment())


class Nginx(Server):
    """Debian's nginx with the shipped file as snippets/tickard.conf, included from sites-enabled/default;
    fcgiwrap or spawn-fcgi started as Debian's packages (or the shipped file's comment) start them."""

    name = "nginx"

    def configure(self):
        etc = self.etc / "nginx"
        copy_tree("/etc/nginx", etc)
        run, site = self.run, self.site
        config = etc / "nginx.conf"
        replace(config, "pid /run/nginx.pid;", f"pid {run / 'nginx.pid'};")
        replace(config, "/var/log/nginx/", f"{site.logs}/", count=2)
        replace(config, "/etc/nginx/", f"{etc}/", count=None)
        # Its scratch files, elsewhere under /var/lib/nginx.
        temp = "".join(f"\t{kind}_temp_path {run / kind};\n" for kind in ("client_body", "proxy", "fastcgi", "uwsgi",
                                                                          "scgi"))
        replace(config, "http {\n", "http {\n" + temp)
        if self.user is None:
            replace(config, "user www-data;\n", "")
        default = etc / "sites-available" / "default"
        replace(default, "\tlisten 80 default_server;\n", f"\tlisten 127.0.0.1:{self.port} default_server;\n")
        replace(default, "\tlisten [::]:80 default_server;\n", "")
        replace(default, f"\troot {DEBIAN_DOCUMENT_ROOT};\n", f"\troot {site.htdocs};\n")
        placed = self.place(FORMS["nginx"][self.form])
        # The line the README adds to the server block.
        replace(default, "\tserver_name _;\n", f"\tserver_name _;\n\n\tinclude snippets/{placed.name};\n")
        if self.form == "fcgiwrap":
            self.install_wrapper()

    def start_processes(self):
        run, user = self.run, self.user
        if self.form == "fcgiwrap":
            self.spawn([FCGIWRAP, "-c", str(FCGIWRAP_PROCESSES), "-s", f"unix:{run / 'fcgiwrap.socket'}"],
                       "fcgiwrap", user=user)
        else:
            argv = self.spawn_fcgi_command()
            if user is None:  # as the tests' own user, which spawn-fcgi cannot leave
                argv = [word for index, word in enumerate(argv)
                        if word not in ("-u", "-U") and argv[index - 1] not in ("-u", "-U")]
            # spawn-fcgi's children start sessions of their own; its pid file names them.
            self.pid_files.append((run / "spawn-fcgi.pid", str(self.site.tickard)))
            # It ends once its children run and its pid file names them all.
            self.spawn([argv[0], "-P", str(run / "spawn-fcgi.pid"), *argv[1:]], "spawn-fcgi").wait(
                timeout=START_TIMEOUT)
        self.spawn([NGINX, "-c", str(self.etc / "nginx" / "nginx.conf"), "-e", str(self.site.logs / "error.log"),
                    "-g", "daemon off;"], "nginx")

    def spawn_fcgi_command(self):
        """The spawn-fcgi command of the shipped file's comment, with its paths pointed at the scratch site."""
        lines = [line[1:].strip() for line in self.shipped(FORMS["nginx"]["fastcgi"]).splitlines()]
        first = next(index for index, line in enumerate(lines) if line.startswith("spawn-fcgi -"))
        command = ""
        for line in lines[first:]:  # the command's lines, each but the last ending in a backslash
            command += line.removesuffix("\\") + " "
            if not line.endswith("\\"):
                break
        return [SPAWN_FCGI, *shlex.split(command)[1:]]

    def may_end(self, process):
        return process.args[0] == SPAWN_FCGI

    def wait_until_ready(self):
        if not super().wait_until_ready():
            return False
        socket_path = self.run / ("fcgiwrap.socket" if self.form == "fcgiwrap" else "tickard.sock")
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if socket_path.exists():
                return True
            time.sleep(0.05)
        return False


SERVERS = {"apache": Apache, "lighttpd": Lighttpd, "nginx": Nginx}


def server(name, site, form, **kwargs):
    """The server `name` ("apache-event", "apache-prefork", "lighttpd", "nginx") for `site` in `form`."""
    base, _, model = name.partition("-")
    if model:
        kwargs["model"] = model
    return SERVERS[base](site, form, **kwargs)
