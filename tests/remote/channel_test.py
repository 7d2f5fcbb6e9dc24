"""The live channel and the page's server at the socket level, against a running board.

usage: channel_test.py HOST PORT PIN   (the board's slot 1 starts at 0, step 1)
Prints one line per check; exits non-zero at the first that fails.
"""
import socket
import sys
import time

from wsclient import Client, Closed

host, port, pin = sys.argv[1], int(sys.argv[2]), sys.argv[3]


def fail(message):
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def scores():
    c = Client(host, port)
    state = c.receive()
    c.close()
    return {t["slot"]: t["score"] for t in state["teams"]}


def logged_in(page="t"):
    c = Client(host, port)
    c.receive()  # the state
    c.send({"cmd": "login", "page": page, "pin": pin})
    reply = c.receive_until(lambda m: m["type"] != "state")
    if reply != {"type": "login", "ok": True}:
        fail(f"login answered {reply}")
    return c


def closes(c, what):
    c.sock.settimeout(5)
    try:
        while True:
            c.receive()
    except Closed:
        return
    except socket.timeout:
        fail(f"{what}: the connection stayed open")
    except OSError:
        return


def http(raw):
    s = socket.create_connection((host, port), timeout=5)
    s.sendall(raw)
    answer = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
    except (socket.timeout, ConnectionResetError):
        pass
    s.close()
    return answer


start = scores()

# Bad messages close their connection and change nothing.
bad = {
    "over 4 KiB": ('{"cmd":"undo","page":"t","seq":1,"pad":"' + "x" * 4200 + '"}').encode(),
    "not JSON": b"press 1 +",
    "unknown command": b'{"cmd":"reset","page":"t","seq":1}',
    "slot 11": b'{"cmd":"press","page":"t","seq":1,"slot":11,"dir":"+"}',
    "seq a string": b'{"cmd":"press","page":"t","seq":"1","slot":1,"dir":"+"}',
}
for what, payload in bad.items():
    c = logged_in()
    c.send_bytes(payload)
    closes(c, what)
c = logged_in()
c.send_bytes(b'{"cmd":"undo","page":"t","seq":1}', opcode=2)
closes(c, "a binary frame")
if scores() != start:
    fail("a bad message changed the scores")
print("bad messages close their connection and change nothing", flush=True)

# Another origin, no origin, and a name that points at us are refused at the handshake.
for origin, hostname in ((f"http://evil.example:{port}", None), ("", None),
                         (f"http://evil.example:{port}", "evil.example")):
    try:
        if hostname:
            s = socket.create_connection((host, port), timeout=5)
            s.sendall((f"GET /live HTTP/1.1\r\nHost: {hostname}:{port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       f"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                       f"Origin: {origin}\r\n\r\n").encode())
            head = s.recv(4096)
            s.close()
            if head.startswith(b"HTTP/1.1 101"):
                fail(f"the channel opened for Host {hostname}")
        else:
            Client(host, port, origin=origin)
            fail(f"the channel opened for origin {origin!r}")
    except Closed:
        pass
print("other origins are refused", flush=True)

# Only the page and its resources; nothing from the disk.
for path in ("/opt/opt.ini", "/../opt/opt.ini", "/scoreboard", "/live", "/index.htm", "/app.js/"):
    answer = http(f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\n\r\n".encode())
    if not answer.startswith(b"HTTP/1.1 404"):
        fail(f"{path} answered {answer[:40]!r}")
answer = http(f"POST / HTTP/1.1\r\nHost: {host}:{port}\r\nContent-Length: 2\r\n\r\nab".encode())
if not answer.startswith(b"HTTP/1.1 404"):
    fail(f"POST answered {answer[:40]!r}")
answer = http(f"GET / HTTP/1.1\r\nHost: {host}:{port}\r\nX-Pad: {'x' * 5000}\r\n\r\n".encode())
if answer.startswith(b"HTTP/1.1 200"):
    fail("a request head over 4 KiB was served")
for path in ("/", "/app.js", "/style.css"):
    if not http(f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\n\r\n".encode()).startswith(b"HTTP/1.1 200"):
        fail(f"{path} is not served")
print("only the page and its resources are served", flush=True)

# A command resent over a new connection is applied once.
c = logged_in("resend")
c.send({"cmd": "press", "page": "resend", "seq": 1, "slot": 1, "dir": "+"})
c.receive_until(lambda m: m["type"] == "ack")
c.close()
c = logged_in("resend")
c.send({"cmd": "press", "page": "resend", "seq": 1, "slot": 1, "dir": "+"})
if c.receive_until(lambda m: m["type"] != "state") != {"type": "ack", "cmd": "press", "seq": 1}:
    fail("the resend was not acknowledged")
c.close()
if int(scores()[1]) != int(start[1]) + 1:
    fail(f"slot 1 is {scores()[1]} after one press and its resend")
print("a resent command is applied once", flush=True)

# 60 live channels at once; the next is refused, and the page still loads.
channels = []
for _ in range(60):
    channels.append(Client(host, port))
    channels[-1].receive()
try:
    Client(host, port)
    fail("a 61st live channel opened")
except Closed:
    pass
if not http(f"GET / HTTP/1.1\r\nHost: {host}:{port}\r\n\r\n".encode()).startswith(b"HTTP/1.1 200"):
    fail("the page does not load with 60 live channels open")
channels.pop().close()
deadline = time.monotonic() + 10
while True:
    try:
        channels.append(Client(host, port))
        break
    except Closed:
        if time.monotonic() > deadline:
            fail("no channel opened after one closed")
        time.sleep(0.05)
for c in channels:
    c.close()
print("at most 60 live channels, and the page still loads", flush=True)
