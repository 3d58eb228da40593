#!/usr/bin/python3
"""A throw-away FTP server on 127.0.0.1 for the FTP tests and the benchmark.

Prints "PORT <n>" (and "FINGERPRINT <sha256>" with --tls) on one line each
once it listens, then serves until it is terminated. Optional faults:
--drop-once-after N closes the control and data connections of the first
upload that has received more than N bytes; --read-limit B throttles uploads
to B bytes per second.
"""
import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "localhost"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_path, key_path, cert.digest("sha256").decode()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", default="quor")
    p.add_argument("--password", default="secret")
    p.add_argument("--tls", metavar="CERTFOLDER")
    p.add_argument("--drop-once-after", type=int, default=-1)
    p.add_argument("--read-limit", type=int, default=0)
    a = p.parse_args()
    logging.basicConfig(level=logging.ERROR)
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    if a.tls:
        from pyftpdlib.handlers import TLS_DTPHandler

        class TlsDtp(TLS_DTPHandler):
            # Clients may start the data connection's TLS handshake before
            # sending STOR; the base class would take that early data for a
            # hang-up and close the channel.
            def readable(self):
                return self._ssl_accepting or super().readable()

        base_dtp = TlsDtp
    else:
        base_dtp = ThrottledDTPHandler if a.read_limit > 0 else DTPHandler
    state = {"dropped": False}

    class Dtp(base_dtp):
        def handle_read(self):
            super().handle_read()
            if (a.drop_once_after >= 0 and not state["dropped"] and self.receive
                    and self.tot_bytes_received > a.drop_once_after):
                state["dropped"] = True
                cmd = self.cmd_channel
                self.close()
                cmd.close()

    if not a.tls:
        # The base class binds its own handle_read to the event directly.
        Dtp.handle_read_event = Dtp.handle_read
    if a.read_limit > 0:
        Dtp.read_limit = a.read_limit

    fingerprint = None
    if a.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        cert, key, fingerprint = make_certificate(a.tls)
        handler = type("Handler", (TLS_FTPHandler,), {})
        handler.certfile = cert
        handler.keyfile = key
        handler.tls_control_required = False
        handler.tls_data_required = False
        # Clients resume the control connection's TLS session on the data
        # connections; OpenSSL serves resumption only with a session id context.
        from OpenSSL import SSL
        context = SSL.Context(SSL.SSLv23_METHOD)
        context.set_options(TLS_FTPHandler.ssl_options)
        context.use_certificate_chain_file(cert)
        context.use_privatekey_file(key)
        context.set_session_id(b"quor-loopback")
        handler.ssl_context = context
    else:
        handler = type("Handler", (FTPHandler,), {})
    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
    handler.authorizer = auth
    handler.dtp_handler = Dtp
    handler.banner = "quor test server"
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)

    # The test that started the server holds our stdin: its end is ours.
    def watch_parent():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    if fingerprint:
        print("FINGERPRINT %s" % fingerprint, flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    main()
