#!/usr/bin/python3
"""A display that goes away at a chosen moment: a TCP relay on 127.0.0.1
to an X server's socket that closes every connection once the server has
sent CUT bytes (the last reply cut short), and turns away later ones.

    cut_display.py X_SOCKET DISPLAY_FILE [CUT]

Writes the display number clients use (127.0.0.1:N) to DISPLAY_FILE once it
listens. Without CUT nothing is cut, and DISPLAY_FILE.bytes keeps the count
of bytes the server has sent so far.
"""
import os
import socket
import sys
import threading

x_socket, display_file = sys.argv[1], sys.argv[2]
cut = int(sys.argv[3]) if len(sys.argv) > 3 else None
lock = threading.Lock()
sent = 0
dead = False
pairs = []


def close_all():
    global dead
    dead = True
    for s in pairs:
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        s.close()


def pump(src, dst, from_server):
    global sent
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            if from_server:
                with lock:
                    if dead:
                        return
                    if cut is not None and sent + len(data) >= cut:
                        dst.sendall(data[:cut - sent])
                        sent = cut
                        close_all()
                        return
                    sent += len(data)
                    if cut is None:
                        with open(display_file + ".bytes.new", "w") as f:
                            f.write(str(sent))
                        os.replace(display_file + ".bytes.new", display_file + ".bytes")
            dst.sendall(data)
    except OSError:
        pass
    try:
        dst.shutdown(socket.SHUT_WR)
    except OSError:
        pass


listener = None
for n in range(80, 200):
    try:
        listener = socket.create_server(("127.0.0.1", 6000 + n))
        break
    except OSError:
        continue
if listener is None:
    sys.exit("cut_display: no free display number")
with open(display_file + ".new", "w") as f:
    f.write(str(n))
os.replace(display_file + ".new", display_file)
if cut == 0:
    dead = True

while True:
    client, _ = listener.accept()
    with lock:
        if dead:
            client.close()
            continue
        server = socket.socket(socket.AF_UNIX)
        server.connect(x_socket)
        pairs.extend((client, server))
    threading.Thread(target=pump, args=(client, server, False), daemon=True).start()
    threading.Thread(target=pump, args=(server, client, True), daemon=True).start()
