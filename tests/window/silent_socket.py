#!/usr/bin/python3
"""A display server that takes every connection and never answers.

    silent_socket.py tcp FILE   on 127.0.0.1; writes the X display number
                                clients use (port - 6000) to FILE
    silent_socket.py unix PATH  a Unix socket at PATH (a Wayland display)
"""
import socket
import sys

kind, where = sys.argv[1], sys.argv[2]
if kind == "tcp":
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
else:
    s = socket.socket(socket.AF_UNIX)
    s.bind(where)
s.listen(8)
if kind == "tcp":
    with open(where, "w") as f:
        f.write(str(s.getsockname()[1] - 6000))
held = []
while True:
    held.append(s.accept()[0])
