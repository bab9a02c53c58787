#!/usr/bin/env python3
"""Prints what Python's email package reads from a message file, as JSON: the decoded headers,
the addresses, and every leaf part (type, file name, text or bytes in hex), with the defects
the parser found. The mail tests compare it with what they sent."""

import email
import email.header
import email.policy
import email.utils
import json
import sys


def addresses(message, name):
    header = message[name]
    if header is None:
        return []
    return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]


def rfc2047_name(raw_message, name):
    """The display name of the first address of a header as RFC 2047 decodes it: the blanks
    between adjacent encoded words do not count (section 6.2). The default policy's address
    parser keeps them in a phrase, so a long name split into several encoded words would read
    back with blanks that were never written."""
    value = email.message_from_bytes(raw_message, policy=email.policy.compat32)[name]
    if value is None:
        return None
    display, _ = email.utils.parseaddr(str(value))
    return str(email.header.make_header(email.header.decode_header(display)))


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    parts = []
    defects = [str(d) for d in message.defects]
    for part in message.walk():
        defects += [str(d) for d in part.defects]
        if part.is_multipart():
            continue
        entry = {"type": part.get_content_type(), "filename": part.get_filename()}
        if part.get_content_maintype() == "text":
            entry["text"] = part.get_content().replace("\r\n", "\n")
        else:
            entry["hex"] = part.get_content().hex()
        parts.append(entry)
    date = message["Date"]
    print(json.dumps({
        "subject": str(message["Subject"]),
        "from": addresses(message, "From"),
        "from_name_rfc2047": rfc2047_name(open(sys.argv[1], "rb").read(), "From"),
        "to": addresses(message, "To"),
        "cc": addresses(message, "Cc"),
        "reply_to": addresses(message, "Reply-To"),
        "has_bcc": message["Bcc"] is not None,
        "date_parsed": bool(date is not None and date.datetime is not None),
        "message_id": str(message["Message-ID"] or ""),
        "x_priority": str(message["X-Priority"] or ""),
        "x_msmail_priority": str(message["X-MSMail-Priority"] or ""),
        "x_mailer": str(message["X-Mailer"] or ""),
        "content_type": message.get_content_type(),
        "parts": parts,
        "defects": defects,
        "longest_line": max(len(line) for line in open(sys.argv[1], "rb").read().split(b"\r\n")),
    }))


if __name__ == "__main__":
    main()
