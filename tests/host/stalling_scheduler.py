#!/usr/bin/env python3
"""A CUPS scheduler that stalls, for the tests of wqprint's time bounds. It listens on 127.0.0.1
at a free port, prints the port on a line of its own, and stops by itself after LIFETIME seconds.

  silent         answers the connection probe (OPTIONS *), then never says a byte
  trickle        answers the probe, then answers every request one byte a second, never ending
  ppd PORT       passes everything to the scheduler at 127.0.0.1:PORT until a PPD is asked for,
                 then goes silent
  upload-stall PORT    passes everything on until a document is sent, then reads no more of it
  upload-slow PORT     passes everything on, reading a document slowly (far longer than the
                       timeout in all, but never stopping)

Usage: stalling_scheduler.py MODE LIFETIME [PORT]
"""
import os
import socket
import sys
import threading
import time

MODE = sys.argv[1]
LIFETIME = float(sys.argv[2])
UPSTREAM = int(sys.argv[3]) if len(sys.argv) > 3 else 0
END = time.monotonic() + LIFETIME
PROBE_ANSWER = b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
# What the request stream holds once a client asks for a PPD, or sends a document.
PPD_REQUEST = b"GET /printers/"
DOCUMENT = b"last-document"
SLOW_RATE = 2 * 1024 * 1024  # bytes a second


def alive():
    return time.monotonic() < END


def receive(conn, size=65536):
    """Bytes from conn; None when nothing came for a while; b'' at its end."""
    try:
        return conn.recv(size)
    except socket.timeout:
        return None
    except OSError:
        return b""


def fake(conn):
    data = b""
    while alive():
        chunk = receive(conn)
        if chunk == b"":
            return
        data += chunk or b""
        if b"\r\n\r\n" not in data:
            continue
        if data.startswith(b"OPTIONS "):
            conn.sendall(PROBE_ANSWER)
            return
        if MODE == "trickle":
            conn.sendall(b"HTTP/1.1 200 OK\r\nX-Trickle: ")
            while alive():
                conn.sendall(b"a")
                time.sleep(1)
        # silent: hold the connection without a word
        while alive() and receive(conn) != b"":
            pass
        return


def pump(source, sink, watch):
    seen = b""
    stalled = False
    document = False  # a document is being sent
    while alive():
        if stalled:
            time.sleep(0.1)
            continue
        chunk = receive(source)
        if chunk is None:
            continue
        if chunk == b"":
            break
        if watch:
            # The markers are looked for in the whole chunk and the tail of the one before:
            # a busy relay reads a request's header and much of its document in one chunk.
            window = seen + chunk
            seen = window[-4096:]
            if MODE == "ppd" and PPD_REQUEST in window:
                stalled = True
                continue
            document = document or DOCUMENT in window
            if MODE == "upload-stall" and document:
                stalled = True  # read no more of what the client sends after this
            if MODE == "upload-slow" and document:
                time.sleep(len(chunk) / SLOW_RATE)
        try:
            sink.sendall(chunk)
        except OSError:
            break
    for side in (source, sink):
        try:
            side.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def relay(conn):
    upstream = socket.create_connection(("127.0.0.1", UPSTREAM))
    upstream.settimeout(0.2)
    back = threading.Thread(target=pump, args=(upstream, conn, False), daemon=True)
    back.start()
    pump(conn, upstream, True)
    back.join(1)


def serve(conn):
    conn.settimeout(0.2)
    try:
        (relay if UPSTREAM else fake)(conn)
    finally:
        conn.close()


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.2)
    print(listener.getsockname()[1], flush=True)
    while alive():
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn,), daemon=True).start()
    os._exit(0)


main()
