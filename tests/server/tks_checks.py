"""What the web-server tests need besides the server: HTTP requests, the built
tickard run by hand, and a look into scripts and GIF and PNG pictures."""

import http.client
import re
import struct
import subprocess
import threading
import zlib
from pathlib import Path

# The count line of a rewritten script: "count = 42", "signed count = -3", "unsigned count = 42".
_COUNT_LINE = re.compile(r"^(?:signed |unsigned )?count = (-?\d+)$", re.M)
# The date form of the picture headers, such as "Sun, 5 Dec 1999 08:03:09 GMT".
HTTP_DATE = re.compile(r"^(Sun|Mon|Tue|Wed|Thu|Fri|Sat), \d{1,2} "
                       r"(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT$")

REQUEST_TIMEOUT = 60  # seconds for one request; a visit normally takes milliseconds
RUN_TIMEOUT = 30  # seconds for one run of tickard by hand


class Response:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers  # header name in lower case -> list of values
        self.body = body

    def header(self, name):
        """The one value of header `name`, or None when it is absent; two values are an error."""
        values = self.headers.get(name.lower(), [])
        if len(values) > 1:
            raise AssertionError(f"header {name} appears {len(values)} times: {values}")
        return values[0] if values else None


def get(port, path, cookie=None):
    """GET `path` from 127.0.0.1:`port`; redirects are not followed."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_TIMEOUT)
    try:
        headers = {"Cookie": cookie} if cookie else {}
        connection.request("GET", path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        collected = {}
        for name, value in response.getheaders():
            collected.setdefault(name.lower(), []).append(value)
        return Response(response.status, collected, body)
    finally:
        connection.close()


def stored_count(script):
    """The count that `script` stores, read from its count line."""
    counts = _COUNT_LINE.findall(Path(script).read_text())
    if len(counts) != 1:
        raise AssertionError(f"{script} holds {len(counts)} count lines:\n{Path(script).read_text()}")
    return int(counts[0])


def run_tickard(tickard, *args):
    return subprocess.run([str(tickard), *map(str, args)], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=RUN_TIMEOUT)


def render(tickard, script, count):
    """The GIF that `script` draws for `count`, made by hand without touching the script."""
    run = run_tickard(tickard, "-l", "-n", count, script)
    if run.returncode != 0 or not run.stdout.startswith(b"GIF8"):
        raise AssertionError(f"tickard -l -n {count} {script}: status {run.returncode}, "
                             f"stderr {run.stderr.decode(errors='replace')!r}")
    return run.stdout


def default_output(tickard, missing_script):
    """The picture part of what tickard answers for a script it cannot open."""
    run = run_tickard(tickard, missing_script)
    if run.returncode != 2:
        raise AssertionError(f"tickard {missing_script}: status {run.returncode}, expected 2")
    head, separator, body = run.stdout.partition(b"\n\n")
    if not separator or not body.startswith(b"GIF8"):
        raise AssertionError(f"tickard {missing_script}: no picture after the headers: {run.stdout[:200]!r}")
    return body


def parses(tickard, script):
    """True when `script` parses to its end (checked without rewriting or drawing)."""
    run = run_tickard(tickard, "-c", "-n", script)
    return run.returncode == 0


def gif_size(data):
    """(width, height) of a GIF picture, from its logical screen descriptor."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise AssertionError(f"not a GIF picture: {data[:16]!r}")
    return struct.unpack("<HH", data[6:10])


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data):
    """(width, height) of a PNG picture, from its header chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise AssertionError(f"not a PNG picture: {data[:16]!r}")
    return struct.unpack(">II", data[16:24])


def picture_size(data):
    """(width, height) of a GIF or PNG picture."""
    return png_size(data) if data[:8] == PNG_SIGNATURE else gif_size(data)


def png_pixels(data):
    """The pixels of an 8-bit, not interlaced PNG (grey, RGB, palette or with alpha), row by row, each
    (red, green, blue, alpha) with alpha 0..255."""
    width, height = png_size(data)
    depth, kind, interlace = data[24], data[25], data[28]
    if depth != 8 or interlace != 0 or kind not in (0, 2, 3, 4, 6):
        raise AssertionError(f"PNG form not read here: depth {depth}, colour type {kind}, interlace {interlace}")
    chunks, palette, alphas, at = [], [], b"", 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if name == b"IDAT":
            chunks.append(body)
        elif name == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif name == b"tRNS":
            alphas = body
        at += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[kind]
    raw, stride = zlib.decompress(b"".join(chunks)), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        row = []
        for x in range(width):
            v = line[x * channels:(x + 1) * channels]
            if kind == 0:
                row.append((v[0], v[0], v[0], 255))
            elif kind == 2:
                row.append((v[0], v[1], v[2], 255))
            elif kind == 3:
                row.append(palette[v[0]] + (alphas[v[0]] if v[0] < len(alphas) else 255,))
            elif kind == 4:
                row.append((v[0], v[0], v[0], v[1]))
            else:
                row.append(tuple(v))
        rows.append(row)
    return rows


def visit_all_at_once(port, path, visits):
    """GETs `path` `visits` times at once, each from its own thread released together;
    the responses in order, with the exception instead where a request failed."""
    barrier = threading.Barrier(visits, timeout=60)
    results = [None] * visits

    def visit(index):
        try:
            barrier.wait()
            results[index] = get(port, path)
        except Exception as error:  # the caller reports it with the others
            results[index] = error

    threads = [threading.Thread(target=visit, args=(i,)) for i in range(visits)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=REQUEST_TIMEOUT + 60)
    return results


def failed_pictures(results):
    """(index, exception or status) of every result that is not a GIF answered with 200."""
    return [(i, r if isinstance(r, Exception) else r.status) for i, r in enumerate(results)
            if r is None or isinstance(r, Exception) or r.status != 200 or r.header("Content-Type") != "image/gif"]
