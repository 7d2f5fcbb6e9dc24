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
    c.login(page, pin)
    reply = c.receive_until(lambda m: m["type"] != "state")
    if reply != {"type": "login", "ok": True}:
        fail(f"login answered {reply}")
    return c


def closes(c, what):
    c.sock.settimeout(5)
    deadline = time.monotonic() + 5  # the server's pings come sooner than the timeout
    try:
        while time.monotonic() < deadline:
            c.receive()
        fail(f"{what}: the connection stayed open")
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

# At most 4 live channels from one address; 64 connections in all, and when all are taken a
# channel from another address takes the place of the oldest that has not logged in.
judge = logged_in("judge")
mine = [Client(host, port, source="127.0.0.2") for _ in range(4)]
try:
    Client(host, port, source="127.0.0.2")
    fail("a fifth live channel opened from one address")
except Closed as e:
    if "426" not in str(e):
        fail(f"a fifth channel from one address was answered {e}")
channels = [Client(host, port, source=f"127.0.0.{3 + i // 4}") for i in range(59)]  # 64 with the judge's
for c in mine + channels:
    c.receive()  # the state
newcomer = Client(host, port, source="127.0.0.100")
newcomer.receive()
closes(mine[0], "the oldest channel, not logged in, when a channel was asked of a full server")
if not http(f"GET / HTTP/1.1\r\nHost: {host}:{port}\r\n\r\n".encode()).startswith(b"HTTP/1.1 200"):
    fail("the page does not load with every connection taken")
closes(mine[1], "the oldest channel, not logged in, when the page was asked of a full server")
judge.send({"cmd": "press", "page": "judge", "seq": 1, "slot": 1, "dir": "+"})
if judge.receive_until(lambda m: m["type"] != "state") != {"type": "ack", "cmd": "press", "seq": 1}:
    fail("the judge, logged in, lost the channel to a newcomer")
for c in mine + channels + [newcomer, judge]:
    c.close()
print("at most 4 live channels an address; a newcomer takes the oldest not logged in", flush=True)
