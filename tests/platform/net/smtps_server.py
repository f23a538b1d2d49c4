#!/usr/bin/env python3
"""A small SMTPS server for the mail tests: TLS from the first byte, AUTH PLAIN or LOGIN, one
message. Prints its port, then writes what it received as JSON to the output file.

    smtps_server.py CERT KEY OUTPUT [refuse-auth]
"""
import base64
import json
import socket
import ssl
import sys

cert, key, output = sys.argv[1:4]
refuse = len(sys.argv) > 4 and sys.argv[4] == "refuse-auth"

ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(4)
srv.settimeout(30)
print(srv.getsockname()[1], flush=True)

got = {"auth": None, "from": None, "rcpt": [], "data": None}


def serve(conn):
    f = conn.makefile("rb")

    def send(line):
        conn.sendall(line.encode() + b"\r\n")

    def readline():
        line = f.readline()
        if not line:
            raise EOFError
        return line.decode("utf-8", "replace").rstrip("\r\n")

    send("220 localhost ESMTP test")
    while True:
        line = readline()
        verb = line.split(" ")[0].upper()
        if verb in ("EHLO", "HELO"):
            send("250-localhost")
            send("250 AUTH PLAIN LOGIN")
        elif verb == "AUTH":
            parts = line.split(" ")
            mech = parts[1].upper()
            if mech == "PLAIN":
                if len(parts) > 2:
                    blob = parts[2]
                else:
                    send("334 ")
                    blob = readline()
                _, user, pw = base64.b64decode(blob).decode().split("\0")
            else:
                send("334 VXNlcm5hbWU6")
                user = base64.b64decode(readline()).decode()
                send("334 UGFzc3dvcmQ6")
                pw = base64.b64decode(readline()).decode()
            got["auth"] = [user, pw]
            if refuse:
                send("535 5.7.8 Authentication credentials invalid")
            else:
                send("235 2.7.0 Authentication successful")
        elif verb == "MAIL":
            got["from"] = line[len("MAIL FROM:"):].split(" ")[0]
            send("250 OK")
        elif verb == "RCPT":
            got["rcpt"].append(line[len("RCPT TO:"):].split(" ")[0])
            send("250 OK")
        elif verb == "DATA":
            send("354 go ahead")
            data = b""
            while not data.endswith(b"\r\n.\r\n"):
                chunk = f.readline()
                if not chunk:
                    raise EOFError
                data += chunk
            got["data"] = data[:-5].decode("utf-8", "replace")
            send("250 OK queued")
        elif verb == "QUIT":
            send("221 bye")
            return
        else:
            send("502 unknown")


try:
    raw, _ = srv.accept()
    with ctx.wrap_socket(raw, server_side=True) as conn:
        serve(conn)
except (EOFError, ssl.SSLError, OSError, socket.timeout):
    pass
with open(output, "w") as out:
    json.dump(got, out)
