#!/usr/bin/env python3
"""A server that takes connections and never answers, and a closed port.

Usage: silent-listener.py PORTFILE. Listens on a free port of 127.0.0.1 and
holds a second free port bound without listening (connections to it are
refused, and no other program takes it meanwhile); writes "SILENT CLOSED" to
PORTFILE once both are ready. What clients send is read and dropped, so they
never wait on a full buffer. Ends when its parent process ends.
"""
import os
import selectors
import socket
import sys

HELD = 64  # connections kept open at most; the oldest is closed beyond


def main():
    parent = os.getppid()
    silent = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    silent.bind(("127.0.0.1", 0))
    silent.listen(16)
    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))
    with open(sys.argv[1] + ".new", "w") as f:
        f.write(f"{silent.getsockname()[1]} {closed.getsockname()[1]}\n")
    os.replace(sys.argv[1] + ".new", sys.argv[1])

    selector = selectors.DefaultSelector()
    selector.register(silent, selectors.EVENT_READ)
    held = []
    while True:
        for key, _ in selector.select(timeout=1.0):
            if key.fileobj is silent:
                conn, _ = silent.accept()
                conn.setblocking(False)
                selector.register(conn, selectors.EVENT_READ)
                held.append(conn)
                if len(held) > HELD:
                    old = held.pop(0)
                    selector.unregister(old)
                    old.close()
            else:
                try:
                    data = key.fileobj.recv(65536)
                except OSError:
                    data = b""
                if not data:  # the client went away
                    selector.unregister(key.fileobj)
                    held.remove(key.fileobj)
                    key.fileobj.close()
        if os.getppid() != parent:
            return


if __name__ == "__main__":
    main()
