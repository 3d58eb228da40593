#!/usr/bin/python3
"""A throw-away web server with the server extensions, on 127.0.0.1, for tests.

It speaks the protocol the client expects, written independently of the
client: MD5 from hashlib, single DES (as three-key DES with one key repeated)
from python3-cryptography.

  POST to any path: a form "user=", "pass=", "base=", "actn=", an extra line
  and, for MPUT, the data size, each ended by CR LF, then the data.
    GETMYRIGHTS  the rights lines of the user
    AUTHINI      a challenge of --challenge-length letters (default 32)
    MPUT         stores the data as <section folder>/<extra line>
    DEL          removes <section folder>/<extra line>
    CHPASS       the new password, encrypted, in the extra line
  The last three need pass = letters of MD5(challenge + password) for the
  user's last challenge, which is used up; a wrong token gets an empty reply.
  A refusal is a reply beginning "N"; success is "Y".
  GET: the files under --root (the section folders); 404 otherwise.

Every request is written to --log as NNNN.req: the request line, the headers,
an empty line and the body bytes as received (also when the server hung up).

Prints "PORT <n>" (and "CERT <path>" with --tls) once it listens; quits when
its standard input ends.

Misbehaviour on demand (--fault, repeatable):
  reply:ACTION:TEXT       answer an authenticated ACTION (or ACTION/NAME for
                          the extra line NAME) with TEXT ("" for an empty
                          reply) instead of doing it
  drop:NAME:N             hang up the first MPUT of NAME after N bytes of its data
  slow:NAME:BPS           read the data of an MPUT of NAME at BPS bytes/s
  status:PATH:CODE        answer a GET of PATH with CODE and no body
"""
import argparse
import hashlib
import os
import random
import socket
import ssl
import string
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from cryptography.hazmat.primitives.ciphers import Cipher, modes
try:
    from cryptography.hazmat.decrepit.ciphers.algorithms import TripleDES
except ImportError:  # older releases keep it with the other algorithms
    from cryptography.hazmat.primitives.ciphers.algorithms import TripleDES


def letters(data):
    return "".join(chr(65 + (b & 15)) + chr(65 + (b >> 4)) for b in data)


def unletters(text):
    out = bytearray()
    for i in range(0, len(text) - 1, 2):
        out.append((ord(text[i]) - 65) | ((ord(text[i + 1]) - 65) << 4))
    return bytes(out)


def des_key(password):
    return bytes(b or 1 for b in hashlib.md5(password).digest()[:8])


def des_decrypt(key, data):
    d = Cipher(TripleDES(key * 3), modes.ECB()).decryptor()
    return d.update(data) + d.finalize()


def make_certificate(folder, host):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    san = "IP:%s" % host if host.replace(".", "").isdigit() else "DNS:%s" % host
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=%s" % host, "-addext", "subjectAltName=%s" % san],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class State:
    def __init__(self, a):
        self.root = a.root
        self.log = a.log
        self.lock = threading.Lock()
        self.count = 0
        self.passwords = {}
        for u in a.user:
            name, _, pw = u.partition(":")
            self.passwords[name.encode("cp1252")] = pw.encode("cp1252")
        self.sections = []   # (user, base, webpath, description, quota)
        for s in a.section:
            user, base, path, desc, quota = s.split(":", 4)
            self.sections.append((user, base, path, desc, quota))
        self.rights_file = a.rights_file
        self.challenge_length = a.challenge_length
        self.challenges = {}
        self.faults = [f.split(":", 2) for f in a.fault]
        self.used = set()

    def fault(self, kind, key):
        for f in self.faults:
            if f[0] == kind and f[1] == key:
                return f[2]
        return None

    def fault_once(self, kind, key):
        with self.lock:
            if (kind, key) in self.used:
                return None
            value = self.fault(kind, key)
            if value is not None:
                self.used.add((kind, key))
            return value

    def record(self, handler, body):
        with self.lock:
            self.count += 1
            n = self.count
        head = "%s %s %s\r\n" % (handler.command, handler.path, handler.request_version)
        head += "".join("%s: %s\r\n" % (k, v) for k, v in handler.headers.items())
        with open(os.path.join(self.log, "%04d.req" % n), "wb") as f:
            f.write(head.encode("latin-1") + b"\r\n" + body)

    def section_folder(self, user, base):
        for (u, b, path, _, _) in self.sections:
            if u.encode("cp1252") == user and b.encode("cp1252") == base:
                return os.path.join(self.root, path.strip("/"))
        return None


def safe_name(name):
    return (name and name not in (b".", b"..") and b"/" not in name and b"\\" not in name
            and b"\0" not in name)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "QuorTest/1.0"

    def log_message(self, *args):
        pass

    def reply(self, code, body=b""):
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        st = self.server.state
        st.record(self, b"")
        path = self.path.split("?", 1)[0]
        forced = st.fault("status", path)
        if forced is not None:
            self.reply(int(forced))
            return
        from urllib.parse import unquote_to_bytes
        rel = unquote_to_bytes(path).lstrip(b"/")
        if b".." in rel.split(b"/"):
            self.reply(404)
            return
        full = os.path.join(st.root.encode(), rel)
        if not os.path.isfile(full):
            self.reply(404)
            return
        with open(full, "rb") as f:
            self.reply(200, f.read())

    def do_POST(self):
        st = self.server.state
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(min(length, 4096))
        lines = body.split(b"\r\n")
        action = lines[3][5:] if len(lines) > 3 else b""
        name = lines[4] if len(lines) > 4 else b""
        rest = length - len(body)
        if action == b"MPUT":
            key = name.decode("cp1252")
            drop = st.fault_once("drop", key)
            slow = st.fault("slow", key)
            form_end = len(b"\r\n".join(lines[:6])) + 2
            while True:
                if drop is not None and len(body) - form_end >= int(drop):
                    st.record(self, body)
                    self.connection.shutdown(socket.SHUT_RDWR)
                    self.close_connection = True
                    return
                if rest <= 0:
                    break
                step = min(rest, 65536)
                if slow is not None:
                    step = min(rest, max(1, int(slow) // 20))
                    time.sleep(0.05)
                if drop is not None:
                    step = min(step, max(1, form_end + int(drop) - len(body)))
                chunk = self.rfile.read(step)
                if not chunk:
                    break
                body += chunk
                rest -= len(chunk)
        else:
            body += self.rfile.read(rest) if rest > 0 else b""
        st.record(self, body)
        self.reply(200, self.answer(st, body))

    def answer(self, st, body):
        head_count = 6
        parts = body.split(b"\r\n", head_count)
        if len(parts) < 5:
            return b"N bad form"
        user = parts[0][5:] if parts[0].startswith(b"user=") else None
        token = parts[1][5:].decode("latin-1")
        base = parts[2][5:]
        action = parts[3][5:].decode("latin-1")
        extra = parts[4]
        if user is None:
            return b"N bad form"
        if action == "GETMYRIGHTS":
            if st.rights_file:
                with open(st.rights_file, "rb") as f:
                    return f.read()
            lines = [("%s %s %s %s;;%s\r\n" % s).encode("cp1252") for s in st.sections
                     if s[0].encode("cp1252") == user]
            return b"".join(lines)
        if action == "AUTHINI":
            challenge = "".join(random.choice(string.ascii_letters + string.digits)
                                for _ in range(st.challenge_length))
            st.challenges[user] = challenge.encode("latin-1")
            return challenge.encode("latin-1") + b"\r\n"
        challenge = st.challenges.pop(user, None)
        password = st.passwords.get(user)
        if challenge is None or password is None or token != letters(hashlib.md5(challenge + password).digest()):
            return b""
        forced = st.fault("reply", action + "/" + extra.decode("cp1252"))
        if forced is None:
            forced = st.fault("reply", action)
        if forced is not None:
            return forced.encode("cp1252")
        if action == "CHPASS":
            new = des_decrypt(des_key(password), unletters(extra.decode("latin-1"))).rstrip(b"\r")
            st.passwords[user] = new
            return b"Y"
        folder = st.section_folder(user, base)
        if folder is None:
            return b"N section not allowed"
        if not safe_name(extra):
            return b"N bad name"
        target = os.path.join(folder.encode(), extra)
        if action == "DEL":
            if not os.path.isfile(target):
                return b"N no such file"
            os.remove(target)
            return b"Y"
        if action == "MPUT":
            if len(parts) < 7:
                return b"N bad form"
            data = parts[6]
            if parts[5] != str(len(data)).encode():
                return b"N size differs"
            os.makedirs(folder, exist_ok=True)
            with open(target + b".tmp", "wb") as f:
                f.write(data)
            os.replace(target + b".tmp", target)
            return b"Y"
        return b"N unknown action"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--user", action="append", default=[], help="NAME:PASSWORD")
    p.add_argument("--section", action="append", default=[], help="USER:BASE:WEBPATH:DESCRIPTION:QUOTA")
    p.add_argument("--rights-file")
    p.add_argument("--challenge-length", type=int, default=32)
    p.add_argument("--fault", action="append", default=[])
    p.add_argument("--tls", metavar="CERTFOLDER")
    p.add_argument("--cert-host", default="127.0.0.1")
    a = p.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.state = State(a)
    cert = None
    if a.tls:
        cert, key = make_certificate(a.tls, a.cert_host)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    def watch_parent():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    if cert:
        print("CERT %s" % cert, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
