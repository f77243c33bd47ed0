"""A FastCGI client of the responder role, as a web server speaks to an application.

Just enough of the protocol for the tests and the benchmark: one request per
connection, parameters and an empty body sent, the answer's standard output,
standard error and application status read back.
"""

import socket
import struct

VERSION = 1
BEGIN_REQUEST, ABORT_REQUEST, END_REQUEST, PARAMS, STDIN, STDOUT, STDERR = 1, 2, 3, 4, 5, 6, 7
RESPONDER = 1
REQUEST_ID = 1
TIMEOUT = 60  # seconds for one request; a visit normally takes milliseconds


def _record(kind, content=b""):
    return struct.pack(">BBHHBx", VERSION, kind, REQUEST_ID, len(content), 0) + content


def _length(n):
    return struct.pack(">B", n) if n < 128 else struct.pack(">I", n | 0x80000000)


def encode_params(params):
    body = b""
    for name, value in params.items():
        name, value = name.encode(), value.encode()
        body += _length(len(name)) + _length(len(value)) + name + value
    return body


def request_bytes(params):
    """Everything a server sends for one request without a body."""
    body = encode_params(params)
    out = _record(BEGIN_REQUEST, struct.pack(">HB5x", RESPONDER, 0))
    for start in range(0, len(body), 65535):
        out += _record(PARAMS, body[start:start + 65535])
    return out + _record(PARAMS) + _record(STDIN)


class Answer:
    def __init__(self, stdout, stderr, status):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status  # the application status of the end record


def connect(address):
    """A connection to a Unix socket path (str) or a (host, port) pair."""
    family = socket.AF_UNIX if isinstance(address, str) else socket.AF_INET
    connection = socket.socket(family, socket.SOCK_STREAM)
    connection.settimeout(TIMEOUT)
    connection.connect(address)
    return connection


def _read_exactly(connection, n):
    data = b""
    while len(data) < n:
        part = connection.recv(n - len(data))
        if not part:
            raise ConnectionError("the application closed the connection in the middle of a record")
        data += part
    return data


def read_answer(connection):
    """Reads records up to the end of the request."""
    streams = {STDOUT: b"", STDERR: b""}
    while True:
        _, kind, _, length, padding = struct.unpack(">BBHHBx", _read_exactly(connection, 8))
        content = _read_exactly(connection, length + padding)[:length]
        if kind in streams:
            streams[kind] += content
        elif kind == END_REQUEST:
            return Answer(streams[STDOUT], streams[STDERR], struct.unpack(">I", content[:4])[0])


def request(address, params):
    """One whole request: its answer."""
    with connect(address) as connection:
        connection.sendall(request_bytes(params))
        return read_answer(connection)
