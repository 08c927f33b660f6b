#!/usr/bin/env python3
"""Runs web/serve.py as scripts/play does and checks what a player sees: the
address to open, a fallback when the port is taken, a quiet stop, and one plain
line (no traceback) when it cannot start."""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import urllib.request

serve = sys.argv[1]
faults = []


def taken_port():
    holder = socket.socket()
    holder.bind(("127.0.0.1", 0))
    holder.listen()
    return holder


def start(folder, args, env=None):
    return subprocess.Popen([sys.executable, serve, folder, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env={**os.environ, **(env or {})})


def address(server):
    """The address it says to open, read up to the line on how to stop it."""
    watchdog = threading.Timer(30, server.kill)
    watchdog.start()
    url, port, lines = None, None, []
    for line in server.stdout:
        lines.append(line.rstrip("\n"))
        m = re.match(r"Pandal is served on (http://127\.0\.0\.1:(\d+)/)$", lines[-1])
        if m:
            url, port = m.group(1), int(m.group(2))
        if "Ctrl-C stops" in line:
            break
    watchdog.cancel()
    if not lines or "Ctrl-C stops" not in lines[-1]:
        return None, None, lines
    return url, port, lines


def stop(server, how, case):
    server.send_signal(how)
    watchdog = threading.Timer(30, server.kill)
    watchdog.start()
    err = server.stderr.read()
    server.wait()
    watchdog.cancel()
    if server.returncode != 0:
        faults.append(f"{case}: exit {server.returncode} after {signal.Signals(how).name}")
    if "Traceback" in err:
        faults.append(f"{case}: traceback on stop:\n{err}")


with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "pandal.wasm"), "wb") as f:
        f.write(b"\0asm\1\0\0\0")

    # A port in use, given as argument or as PANDAL_PORT: the next free one, said plainly.
    for case, how in [("argument", "arg"), ("PANDAL_PORT", "env")]:
        holder = taken_port()
        busy = holder.getsockname()[1]
        args, env = ([str(busy)], None) if how == "arg" else ([], {"PANDAL_PORT": str(busy)})
        server = start(folder, args, env)
        url, port, lines = address(server)
        if url is None:
            server.kill()
            faults.append(f"{case}: no address and how to stop it: {lines} {server.stderr.read()}")
        else:
            if port == busy or not busy < port < busy + 20:
                faults.append(f"{case}: port {busy} taken, served on {port}")
            if f"Port {busy} is taken; using {port} instead." not in lines:
                faults.append(f"{case}: the move to another port is not said: {lines}")
            with urllib.request.urlopen(url + "pandal.wasm", timeout=5) as reply:
                if reply.headers["Content-Type"] != "application/wasm":
                    faults.append(f"{case}: .wasm served as {reply.headers['Content-Type']}")
            stop(server, signal.SIGINT if how == "arg" else signal.SIGTERM, case)
        holder.close()

    # Port 0: any free one, without a word about a taken port.
    server = start(folder, ["0"])
    url, port, lines = address(server)
    if url is None or len(lines) != 2:
        faults.append(f"port 0: {lines}")
        server.kill()
    else:
        stop(server, signal.SIGINT, "port 0")

    # Cannot start: one plain line on stderr, a failing exit, no traceback.
    for case, args, env in [
        ("no folder", [os.path.join(folder, "missing")], None),
        ("not a port", [folder, "eighty"], None),
        ("port out of range", [folder], {"PANDAL_PORT": "70000"}),
    ]:
        try:
            server = subprocess.run([sys.executable, serve, *args], capture_output=True, text=True, timeout=30,
                                    env={**os.environ, **(env or {})})
        except subprocess.TimeoutExpired:
            faults.append(f"{case}: still running after 30 s")
            continue
        lines = server.stderr.strip().splitlines()
        if server.returncode == 0 or len(lines) != 1 or not lines[0].startswith("serve: "):
            faults.append(f"{case}: exit {server.returncode}, stderr {server.stderr!r}")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
