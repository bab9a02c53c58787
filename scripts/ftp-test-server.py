#!/usr/bin/env python3
"""The FTP server of the test run (label `ftp`): pyftpdlib on 127.0.0.1.

It listens on a free port below 32768 (the FTP client keeps ports in 16 bits), serves a named
user with a password and an anonymous user, both allowed to write, each in a folder of its own
under the given root, and speaks UTF-8 on the control connection. Once it listens it writes
"port user password" to the ready file; it runs until it is ended by a signal.

Each session runs in a process of its own: test programs run side by side, and with several
sessions at once the single-process server stalls in active mode while the threaded one shares
one working folder between its sessions (CWD changes it for a moment).

With --tls the server offers AUTH TLS (pyftpdlib's TLS handler, which needs pyOpenSSL) with the
given certificate and key, and appends every command line it receives before the control
connection is encrypted to the plain-text log: what anyone on the wire could read. It then runs
in one process, for the one client of the test that started it.

  ftp-test-server.py <root> <ready-file> [--tls <certificate> <key> <plain-text log>]
"""

import os
import random
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer, MultiprocessFTPServer

USER = "quorvex"
PASSWORD = "Publish-4-tests"
WRITE = "elradfmwMT"


def tls_handler(certificate, key, plain_log):
    from pyftpdlib.handlers import TLS_FTPHandler

    class RecordingHandler(TLS_FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if not self._ssl_established:
                with open(plain_log, "a", encoding="utf-8") as f:
                    f.write(line + "\n")
            return super().pre_process_command(line, cmd, arg)

    RecordingHandler.certfile = certificate
    RecordingHandler.keyfile = key
    return RecordingHandler


def main() -> int:
    root, ready = sys.argv[1], sys.argv[2]
    named = os.path.join(root, "named")
    anonymous = os.path.join(root, "anonymous")
    os.makedirs(named, exist_ok=True)
    os.makedirs(anonymous, exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, named, perm=WRITE)
    authorizer.add_anonymous(anonymous, perm=WRITE)

    tls = sys.argv[3:4] == ["--tls"]
    handler = tls_handler(*sys.argv[4:7]) if tls else FTPHandler
    handler.authorizer = authorizer
    handler.encoding = "utf8"
    handler.banner = "Quorvex test server ready."
    handler.timeout = 120
    # Passive ports above 32767, as servers usually offer them: the client reads them unsigned.
    handler.passive_ports = range(40000, 50000)

    server = None
    ports = list(range(20000, 32768))
    random.shuffle(ports)
    for port in ports[:200]:
        try:
            server = (FTPServer if tls else MultiprocessFTPServer)(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    if server is None:
        print("ftp-test-server: no free port below 32768", file=sys.stderr)
        return 1

    def stop(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    with open(ready + ".part", "w") as f:
        f.write(f"{server.address[1]} {USER} {PASSWORD}\n")
    os.replace(ready + ".part", ready)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
