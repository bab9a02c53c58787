#!/usr/bin/env python3
"""An SMTP server on loopback for the tests labelled smtp (scripts/test.sh starts and stops it).

aiosmtpd on 127.0.0.1, on a free port below 32768 (the mail settings keep the port in 16 bits),
with AUTH LOGIN over plain TCP for one user. Every message is filed by recipient in the spool
folder: <spool>/<recipient>/<n>.eml (the message as received) and <n>.json (the envelope).
Recipients whose address begins with "refuse" are refused with 550. The port is written to
<folder>/port once the server listens; SIGTERM stops it.

The user name comes from QUORVEX_SMTP_USER, the password from QUORVEX_SMTP_PASSWORD.

With --tls CERTIFICATE KEY the server offers STARTTLS with that certificate and takes neither a
login nor a message before the connection is encrypted.
"""

import argparse
import json
import os
import random
import re
import signal
import socket
import ssl
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Spool:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse"):
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            number = self.count
        for recipient in envelope.rcpt_tos:
            folder = os.path.join(self.folder, re.sub(r"[^A-Za-z0-9@._-]", "_", recipient.lower()))
            os.makedirs(folder, exist_ok=True)
            base = os.path.join(folder, "%06d" % number)
            with open(base + ".json", "w", encoding="utf-8") as f:
                json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}, f)
            # Whole or not at all: a test that looks finds the message complete.
            with open(base + ".tmp", "wb") as f:
                f.write(envelope.original_content)
            os.rename(base + ".tmp", base + ".eml")
        return "250 2.0.0 Message accepted"


def free_port():
    for _ in range(200):
        port = random.randint(20000, 32767)
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
            try:
                s.bind(("127.0.0.1", port))
                return port
            except OSError:
                continue
    raise SystemExit("no free port below 32768")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--folder", required=True, help="the run's folder: port file and spool")
    parser.add_argument("--tls", nargs=2, metavar=("CERTIFICATE", "KEY"), help="offer STARTTLS and require it")
    args = parser.parse_args()
    user = os.environ["QUORVEX_SMTP_USER"].encode()
    password = os.environ["QUORVEX_SMTP_PASSWORD"].encode()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
        return AuthResult(success=ok, handled=False)

    spool = os.path.join(args.folder, "spool")
    os.makedirs(spool, exist_ok=True)
    encryption = {"auth_require_tls": False}
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*args.tls)
        encryption = {"tls_context": context, "require_starttls": True, "auth_require_tls": True}
    controller = Controller(Spool(spool), hostname="127.0.0.1", port=free_port(), authenticator=authenticator,
                            **encryption)
    controller.start()
    with open(os.path.join(args.folder, "port.tmp"), "w") as f:
        f.write(str(controller.port))
    os.rename(os.path.join(args.folder, "port.tmp"), os.path.join(args.folder, "port"))

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
