#!/usr/bin/env python3
"""Serves a web build folder on 127.0.0.1, .wasm as application/wasm.

    serve.py FOLDER [PORT]

A file with a brotli (NAME.br) or gzip (NAME.gz) copy beside it, made by the
build, goes out compressed when the browser accepts that encoding. Every
answer asks the browser to check back before using its cached copy, so a new
build is picked up and the offline cache's fill costs a 304, not the bytes.

The port is PORT, else PANDAL_PORT, else 8080; when it is taken the next free
one is used. Port 0 picks any free one (the browser test does that). Ctrl-C stops it.
"""
import email.utils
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

    # Best first.
    encodings = (("br", ".br"), ("gzip", ".gz"))

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def accepted(self):
        """The encodings the request accepts (q=0 refuses one)."""
        names = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            q = params.strip().removeprefix("q=")
            if name and not (params.strip().startswith("q=") and q.replace(".", "", 1).isdigit() and float(q) == 0):
                names.add(name.strip().lower())
        return names

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            accepted = self.accepted()
            for name, suffix in self.encodings:
                packed = path + suffix
                # A copy older than its file is left over from an earlier build (brotli keeps whole seconds).
                if name in accepted and os.path.isfile(packed) and int(os.path.getmtime(packed)) >= int(os.path.getmtime(path)):
                    return self.send_packed(path, packed, name)
        return super().send_head()

    def send_packed(self, path, packed, encoding):
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since and not self.headers.get("If-None-Match"):
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        f = open(packed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f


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
