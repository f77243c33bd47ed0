"""The scratch site served through resident tickard processes (FastCGI), in
the three set-ups the README describes, each Debian's server with the shipped
file of that form (debian_servers):

  lighttpd  lighttpd-fastcgi.conf: mod_fastcgi starts the processes itself ("bin-path");
  nginx     nginx-fastcgi.conf: spawn-fcgi starts them on a Unix socket that nginx passes requests to;
  apache    apache-fcgid.conf: mod_fcgid starts them as it needs them ("FcgidWrapper").

Scripts need no "#!" line and no execute permission. Every server and process
is started in a session of its own and stopped with it whatever happens.
"""

import debian_servers

DEPLOYMENTS = ("lighttpd", "nginx", "apache")
FORMS = {"lighttpd": "fastcgi", "nginx": "fastcgi", "apache": "fcgid"}


def deployment(name, site, **kwargs):
    """The resident set-up of server `name` for `site`, not yet started."""
    return debian_servers.server(name, site, FORMS[name], **kwargs)


def Lighttpd(site, **kwargs):
    return deployment("lighttpd", site, **kwargs)


def Nginx(site, **kwargs):
    return deployment("nginx", site, **kwargs)


def Apache(site, **kwargs):
    return deployment("apache", site, **kwargs)


def NginxFcgiwrap(site, **kwargs):
    """nginx starting a process per visit through fcgiwrap and the wrapper, for comparison."""
    return debian_servers.Nginx(site, "fcgiwrap", **kwargs)
