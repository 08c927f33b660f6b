#!/usr/bin/env python3
"""Serves a web build folder on 127.0.0.1, .wasm as application/wasm.

    serve.py FOLDER [PORT]

The port is PORT, else PANDAL_PORT, else 8080; when it is taken the next free
one is used. Port 0 picks any free one (the browser test does that). Ctrl-C stops it.
"""
import functools
import http.server
import os
import signal
import sys

TRIES = 20


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def log_message(self, format, *args):
        pass


def fail(text):
    print(f"serve: {text}", file=sys.stderr, flush=True)
    sys.exit(1)


def open_server(handler, wanted):
    # Port 0 asks the system for any free port, so it never needs a second try.
    ports = [0] if wanted == 0 else range(wanted, min(wanted + TRIES, 65536))
    for port in ports:
        try:
            return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        except PermissionError:
            fail(f"port {port} needs more rights; choose one above 1023 (PANDAL_PORT)")
        except OSError:
            continue
    fail(f"ports {wanted} to {wanted + TRIES - 1} are all taken; choose a free one (PANDAL_PORT)")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    given = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("PANDAL_PORT", "8080")
    if not given.isdigit() or int(given) > 65535:
        fail(f"the port must be a number from 0 to 65535, not {given!r}")
    if not os.path.isdir(folder):
        fail(f"there is no folder {folder}; build the web version first (cmake --build --preset web)")
    wanted = int(given)
    handler = functools.partial(Handler, directory=folder)
    # A stop from outside ends it as quietly as Ctrl-C.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    server = open_server(handler, wanted)
    with server:
        port = server.server_address[1]
        if wanted and port != wanted:
            print(f"Port {wanted} is taken; using {port} instead.", flush=True)
        print(f"Pandal is served on http://127.0.0.1:{port}/", flush=True)
        print("Open that address in a browser. Ctrl-C stops the server.", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print("Stopped.", flush=True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
