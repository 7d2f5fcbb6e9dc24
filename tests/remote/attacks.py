"""Attacks on the phone page's server from hostile machines on the same network, against a
running board. While each runs, a key on the board must still score (seen by a logged-in
page's state message) and a judge from another address must still connect, log in and score.
Loopback addresses 127.0.0.2 and up stand for the other machines.

usage: attacks.py HOST PORT PIN BOARD_PID [ATTACK ...]   (default: every attack, in order)
The board's window must have the keyboard's focus; DISPLAY names its display. Slot 1 is
scored by the board's keys (1 selects it, Up scores), slot 2 by the judges. Prints one line per check and a summary line
per attack; exits 1 when any attack got through, 2 when the program died.
"""
import multiprocessing
import os
import random
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wsclient import Client, Closed  # noqa: E402

KEY_SLOT, JUDGE_SLOT = 1, 2
KEY_LIMIT = 0.100        # a board key's press shown on a page within this
JUDGE_LIMIT = 10.0       # a judge connects, logs in and sees its press within this
MEMORY_LIMIT_KIB = 16 * 1024
OBSERVER, JUDGE = "127.0.0.1", "127.0.0.1"


def log(text):
    print(text, flush=True)


class AttackFailed(Exception):
    pass


# --- a page's side --------------------------------------------------------------------------

class Page:
    """A live channel as the page opens it (the client reads its challenge); login() answers
    the challenge with its proof."""

    def __init__(self, host, port, source, timeout=10.0, page=None):
        self.client = Client(host, port, timeout=timeout, source=source)
        self.page = page or "p" + os.urandom(8).hex()
        self.state = None
        self.seq = 0

    def login_message(self, pin):
        return {"cmd": "login", "page": self.page, "proof": self.client.proof(pin)}

    def answer(self):
        """The next message that is not a state (the state is kept)."""
        while True:
            m = self.client.receive()
            if m.get("type") != "state":
                return m
            self.state = m

    def login(self, pin):
        self.client.send(self.login_message(pin))
        return self.answer()

    def scores(self):
        while self.state is None:
            self.answer_or_state()
        return {t["slot"]: int(t["score"]) for t in self.state["teams"]}

    def answer_or_state(self):
        m = self.client.receive()
        if m.get("type") == "state":
            self.state = m
        return m

    def press(self, slot, direction="+"):
        self.seq += 1
        self.client.send({"cmd": "press", "page": self.page, "seq": self.seq, "slot": slot, "dir": direction})
        return self.seq

    def close(self):
        self.client.close()


def judge_scores(host, port, pin, source=JUDGE):
    """A judge from SOURCE opens the page, logs in (again while refused for a moment) and
    presses + on the judges' slot until it sees the press. Returns the seconds it took."""
    start = time.monotonic()
    deadline = start + JUDGE_LIMIT
    last = "nothing"
    while time.monotonic() < deadline:
        try:
            answer = http_get(host, port, "/", source, deadline - time.monotonic())
            if not answer.startswith(b"HTTP/1.1 200"):
                raise OSError(f"the page answered {answer[:30]!r}")
            p = Page(host, port, source, timeout=max(0.5, deadline - time.monotonic()))
            try:
                reply = p.login(pin)
                if reply.get("type") == "refused":
                    last = f"login refused for {reply.get('seconds')} s"
                    time.sleep(min(1.0, max(0.0, deadline - time.monotonic())))
                    continue
                if reply != {"type": "login", "ok": True}:
                    raise AttackFailed(f"the judge's login with the right PIN was answered {reply}")
                before = p.scores()[JUDGE_SLOT]
                seq = p.press(JUDGE_SLOT)
                acked = False
                while not (acked and p.scores()[JUDGE_SLOT] >= before + 1):
                    m = p.answer_or_state()
                    if m.get("type") == "ack" and m.get("seq") == seq:
                        acked = True
                    elif m.get("type") in ("denied", "refused"):
                        raise AttackFailed(f"the judge's press was answered {m}")
                if p.scores()[JUDGE_SLOT] != before + 1:
                    raise AttackFailed(f"the judge's press moved slot {JUDGE_SLOT} from {before} to {p.scores()[JUDGE_SLOT]}")
                return time.monotonic() - start
            finally:
                p.close()
        except (OSError, Closed, ValueError) as e:
            last = f"{type(e).__name__}: {e}"
            time.sleep(0.2)
    raise AttackFailed(f"no judge from {source} scored within {JUDGE_LIMIT:.0f} s ({last})")


def http_get(host, port, path, source, timeout):
    s = socket.create_connection((host, port), timeout=max(0.2, timeout), source_address=(source, 0))
    try:
        s.sendall(f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nConnection: close\r\n\r\n".encode())
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return answer
            answer += chunk
    finally:
        s.close()


class Observer:
    """A logged-in page that reads every message as it comes (answering pings): the scores of
    each state and the answers to its own commands."""

    def __init__(self, host, port, pin, source=OBSERVER):
        self.page = Page(host, port, source)
        reply = self.page.login(pin)
        if reply != {"type": "login", "ok": True}:
            raise AttackFailed(f"the observing page could not log in: {reply}")
        self.scores = self.page.scores()
        self.changed = threading.Condition()
        self.closed = None
        self.answers = {}  # seq -> the answer to that command
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            while True:
                m = self.page.client.receive()
                with self.changed:
                    if m.get("type") == "state":
                        self.scores = {t["slot"]: int(t["score"]) for t in m["teams"]}
                    elif "seq" in m:
                        self.answers[m["seq"]] = m
                    self.changed.notify_all()
        except (Closed, OSError, ValueError) as e:
            with self.changed:
                self.closed = e
                self.changed.notify_all()

    def press(self, slot, timeout=5):
        """Presses + on the slot; the answer to it (nothing when none came)."""
        with self.changed:
            seq = self.page.press(slot)
            end = time.monotonic() + timeout
            while seq not in self.answers and self.closed is None and time.monotonic() < end:
                self.changed.wait(end - time.monotonic())
            return self.answers.get(seq)

    def wait_for(self, slot, score, timeout):
        end = time.monotonic() + timeout
        with self.changed:
            while self.scores.get(slot) != score and self.closed is None:
                left = end - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)
            return time.monotonic() if self.scores.get(slot) == score else None


class Board:
    """What the attacks check: the program, its keys, a judge, and its memory."""

    def __init__(self, host, port, pin, pid):
        self.host, self.port, self.pin, self.pid = host, port, pin, pid
        self.observer = Observer(host, port, pin)
        self.start = dict(self.observer.scores)
        self.keys = 0
        self.judges = 0

    def alive(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                return "\nState:\tZ" not in f.read()
        except OSError:
            return False

    def rss_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def key_scores(self, limit=KEY_LIMIT):
        """1 and Up on the board (the selection of slot 1 ends by itself after a while): a page
        shows the press within LIMIT."""
        if not self.alive():
            raise AttackFailed("the program is gone")
        want = self.start[KEY_SLOT] + self.keys + 1
        sent = time.monotonic()
        subprocess.run(["xdotool", "key", "--clearmodifiers", str(KEY_SLOT), "Up"], check=True)
        shown = self.observer.wait_for(KEY_SLOT, want, 30)
        self.keys += 1
        if shown is None:
            raise AttackFailed(f"a key on the board did not score within 30 s (slot {KEY_SLOT} shows "
                               f"{self.observer.scores.get(KEY_SLOT)}, not {want}; the observing page's channel "
                               f"{'closed: ' + repr(self.observer.closed) if self.observer.closed else 'open'})")
        if shown - sent > limit:
            raise AttackFailed(f"a key on the board scored after {1000 * (shown - sent):.0f} ms")
        return shown - sent

    def judge_scores(self, source=JUDGE):
        took = judge_scores(self.host, self.port, self.pin, source)
        self.judges += 1
        return took

    def both_work(self, what):
        key = self.key_scores()
        judge = self.judge_scores()
        log(f"  {what}: a key scored in {1000 * key:.0f} ms, a judge scored in {judge:.2f} s")

    def exact(self):
        """Every key and judge press applied once, nothing else."""
        want = dict(self.start)
        want[KEY_SLOT] += self.keys
        want[JUDGE_SLOT] += self.judges
        if self.observer.wait_for(JUDGE_SLOT, want[JUDGE_SLOT], 5) is None or self.observer.scores != want:
            raise AttackFailed(f"the scores are {self.observer.scores}, not {want} "
                               f"({self.keys} keys and {self.judges} judges' presses)")


# --- raw frames -----------------------------------------------------------------------------

def frame_header(length, opcode=1, fin=True):
    first = bytes([(0x80 if fin else 0) | opcode])
    if length < 126:
        return first + bytes([0x80 | length])
    if length < 65536:
        return first + bytes([0x80 | 126]) + struct.pack(">H", length)
    return first + bytes([0x80 | 127]) + struct.pack(">Q", length)


def sent_until_closed(sock, total, chunk=1 << 20, seconds=60, data=None):
    """Sends up to TOTAL bytes of junk (or DATA over and over, CHUNK bytes of it); says how
    many went before the server stopped taking them."""
    data = data if data is not None else os.urandom(chunk)
    sent = 0
    end = time.monotonic() + seconds
    sock.settimeout(5)
    try:
        while sent < total and time.monotonic() < end:
            sock.sendall(data[: min(chunk, total - sent)])
            sent += min(chunk, total - sent)
    except OSError as e:
        return f"{sent >> 20} MiB, then {type(e).__name__}"
    return f"{sent >> 20} MiB"


# --- attackers, each in a process of its own so that the checks run unhindered --------------

def flood(host, port, source, seconds, burst=200_000):
    """A channel that never reads: BURST presses without the PIN as fast as they go, then one
    every 2 s; a new channel at once whenever the server closes one."""
    message = b'{"cmd":"press","page":"flood","seq":1,"slot":1,"dir":"+"}'
    frame = frame_header(len(message)) + b"\0\0\0\0" + message  # a zero mask leaves it as it is
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            c = Client(host, port, source=source)
            c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            c.sock.settimeout(max(0.1, end - time.monotonic()))
            sent = 0
            while sent < burst and time.monotonic() < end:
                c.sock.sendall(frame * 100)
                sent += 100
            while time.monotonic() < end:
                c.sock.sendall(frame)
                time.sleep(2)
        except (OSError, Closed):
            time.sleep(0.05)


def slow_reader(host, port, source, seconds):
    """A channel that reads 100 bytes a second, answering nothing; a new one whenever the
    server closes it."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            c = Client(host, port, source=source)
            c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            while time.monotonic() < end:
                if not c.sock.recv(100):
                    break
                time.sleep(1)
        except (OSError, Closed):
            time.sleep(0.05)


def run_attackers(*targets):
    processes = [multiprocessing.Process(target=t, args=a, daemon=True) for t, a in targets]
    for p in processes:
        p.start()
    return processes


def end_attackers(processes):
    for p in processes:
        if p.is_alive():
            p.kill()
        p.join()


def flood_and_slow_reader(host, port, seconds):
    return run_attackers((flood, (host, port, "127.0.3.1", seconds)),
                         (slow_reader, (host, port, "127.0.3.2", seconds)))


# --- the attacks ----------------------------------------------------------------------------

def nesting(board):
    """Messages nested 100 to 10,000 deep.

    Arrays and objects, alone and inside a press, each sent without the PIN on a new channel."""
    for depth in (100, 200, 500, 1000, 2000, 5000, 10000):
        for payload in ("[" * depth + "]" * depth,
                        '{"a":' * depth + "1" + "}" * depth,
                        '{"cmd":"press","page":"n","seq":1,"slot":1,"dir":"+","x":' + "[" * depth + "]" * depth + "}"):
            try:
                c = Client(board.host, board.port, source="127.0.1.1", timeout=5)
                c.send_bytes(payload.encode())
                c.sock.settimeout(2)
                try:
                    while True:
                        c.receive()
                except (Closed, OSError, ValueError):
                    pass
                c.close()
            except (Closed, OSError):
                pass
            if not board.alive():
                raise AttackFailed(f"the program died of a message nested {depth} deep")
        board.both_work(f"depth {depth}")


def huge_frames(board):
    """Frames announcing 2 GiB and 2^63 bytes.

    Just under and at 2^31 bytes, and 2^63, with 128 MiB streamed into each at once; and a
    message never finished, 128 MiB of continuation frames of 64 KiB after a text frame without
    FIN."""
    base = board.rss_kib()
    peak = [base]
    stop = threading.Event()

    def sample():
        while not stop.is_set():
            try:
                peak[0] = max(peak[0], board.rss_kib())
            except OSError:
                return
            time.sleep(0.01)

    def stream(source, length, taken):
        try:
            c = Client(board.host, board.port, source=source)
            if length is None:
                # a message never finished: a text frame without FIN, then continuation frames
                piece = b"\0\0\0\0" + b"[" * 65536
                c.sock.sendall(frame_header(65536, opcode=1, fin=False) + piece)
                more = frame_header(65536, opcode=0, fin=False) + piece
                taken[source] = sent_until_closed(c.sock, 128 << 20, chunk=len(more), data=more)
            else:
                c.sock.sendall(frame_header(length)[:2] + struct.pack(">Q", length) + os.urandom(4))
                taken[source] = sent_until_closed(c.sock, 128 << 20)
            c.close()
        except (OSError, Closed) as e:
            taken[source] = f"{type(e).__name__}"

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    taken = {}
    streams = [threading.Thread(target=stream, args=(f"127.0.2.{i}", length, taken))
               for i, length in enumerate((0x7FFF0000, 1 << 31, 1 << 63, None), 1)]
    for s in streams:
        s.start()
    while any(s.is_alive() for s in streams):
        board.both_work("streaming")
        time.sleep(0.5)
    for s in streams:
        s.join()
    time.sleep(0.5)
    stop.set()
    sampler.join()
    grown = peak[0] - base
    log(f"  taken before the close: {taken}; memory {base} KiB, peak {peak[0]} KiB (+{grown} KiB)")
    if not board.alive():
        raise AttackFailed("the program died of the huge frames")
    if grown >= MEMORY_LIMIT_KIB:
        raise AttackFailed(f"the program's memory grew by {grown // 1024} MiB")
    board.both_work("after")


def flood_attack(board, seconds=20):
    """A channel that never reads, flooded with presses.

    200,000 presses without the PIN, then one every 2 s, beside a channel that reads 100
    bytes a second."""
    base = board.rss_kib()
    attackers = flood_and_slow_reader(board.host, board.port, seconds)
    worst = 0.0
    try:
        end = time.monotonic() + seconds - 2
        time.sleep(1)
        while time.monotonic() < end:
            worst = max(worst, board.key_scores())
            judge = board.judge_scores("127.0.3.9")
            log(f"  a key scored in {1000 * worst:.0f} ms at worst, a judge from elsewhere in {judge:.2f} s; "
                f"memory +{(board.rss_kib() - base) // 1024} MiB")
            time.sleep(1)
    finally:
        end_attackers(attackers)
    grown = board.rss_kib() - base
    if grown >= MEMORY_LIMIT_KIB:
        raise AttackFailed(f"the program's memory grew by {grown // 1024} MiB under the flood")
    time.sleep(1)
    board.exact()  # nothing held back during the flood comes in a burst afterwards


def one_address(board, seconds=20):
    """One address holding 60 live channels and 8 slow requests.

    The channels answer pings, the requests send a header line every 8 s; then 64 channels
    from 16 addresses fill the server."""
    stop = threading.Event()
    held = []

    def hold(c):
        try:
            c.sock.settimeout(None)
            while not stop.is_set():
                c.receive()
        except (Closed, OSError, ValueError):
            pass

    def slow_request():
        try:
            s = socket.create_connection((board.host, board.port), timeout=10, source_address=("127.0.4.1", 0))
            held.append(s)
            s.sendall(f"GET / HTTP/1.1\r\nHost: {board.host}:{board.port}\r\n".encode())
            while not stop.wait(8):
                s.sendall(b"X-Slow: 1\r\n")
        except OSError:
            pass

    def open_channel(source, opened):
        try:
            c = Client(board.host, board.port, source=source, timeout=5)
            held.append(c.sock)
            opened.append(source)
            hold(c)
        except (Closed, OSError):
            pass

    def open_channels(sources):
        opened = []
        for source in sources:
            threading.Thread(target=open_channel, args=(source, opened), daemon=True).start()
        time.sleep(5)  # each opens or is refused within its timeout
        return len(opened)

    try:
        opened = open_channels(["127.0.4.1"] * 60)
        for _ in range(8):
            threading.Thread(target=slow_request, daemon=True).start()
        log(f"  60 channels asked from one address, {opened} opened; 8 slow requests")
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            board.both_work("held from one address")
            time.sleep(2)
        opened = open_channels([f"127.0.5.{i // 4 + 1}" for i in range(64)])
        log(f"  64 channels asked from 16 addresses, {opened} opened")
        board.both_work("the server full")
    finally:
        stop.set()
        for s in held:
            try:
                s.close()
            except OSError:
                pass


def replay(board):
    """A judge's login seen on the network, sent again on a new channel.

    Then a login that carries the PIN itself."""
    victim = Page(board.host, board.port, "127.0.6.1")
    captured = victim.login_message(board.pin)
    victim.client.send(captured)
    if victim.answer() != {"type": "login", "ok": True}:
        raise AttackFailed("the victim judge could not log in")
    victim.close()
    for what, message in (("the captured login", captured),
                          ("a login with the PIN", {"cmd": "login", "page": "replay", "pin": board.pin})):
        attacker = Page(board.host, board.port, "127.0.6.2")
        try:
            attacker.client.send(message)
            attacker.client.sock.settimeout(3)
            reply = attacker.answer()
            if reply == {"type": "login", "ok": True}:
                raise AttackFailed(f"{what}, replayed on a new channel, logged in")
            seq = attacker.press(JUDGE_SLOT)
            m = attacker.answer()
            if m.get("type") == "ack" and m.get("seq") == seq:
                raise AttackFailed(f"a press after {what} was applied")
            log(f"  {what}: answered {reply}, a press after it {m}")
        except (Closed, OSError, ValueError) as e:
            log(f"  {what}: the channel closed ({type(e).__name__})")
        finally:
            attacker.close()
        board.both_work("after it")


def guesser(host, port, pin, source, guesses, tried, found, seconds):
    """Tries the shared GUESSES in turn until SECONDS are over; a refused try is tried again."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            p = Page(host, port, source, timeout=5)
            p.client.sock.settimeout(5)
            while time.monotonic() < end:
                with tried.get_lock():
                    guess = guesses[tried.value % len(guesses)]
                p.client.send(p.login_message(guess))
                reply = p.answer()
                if reply.get("type") == "login":
                    with tried.get_lock():
                        tried.value += 1
                    if reply.get("ok"):
                        found.value = 1
                        return
                elif reply.get("type") == "refused":
                    time.sleep(0.05)
        except (OSError, Closed, ValueError):
            time.sleep(0.05)


def pins(board, seconds=60, addresses=50, at=150):
    """Wrong PINs from 50 addresses for 60 s.

    The right one comes as the 150th guess judged; a judge logged in behind one of those
    addresses before goes on scoring."""
    behind = Observer(board.host, board.port, board.pin, source="127.0.7.1")
    digits = len(board.pin)
    wrong = [p for p in (f"{random.randrange(10 ** digits):0{digits}d}" for _ in range(at * 4)) if p != board.pin]
    guesses = wrong[:at - 1] + [board.pin] + wrong[at - 1:]
    tried = multiprocessing.Value("q", 0)
    started = time.monotonic()
    found = multiprocessing.Value("i", 0)
    attackers = run_attackers(*[(guesser, (board.host, board.port, board.pin, f"127.0.7.{i}", guesses, tried, found,
                                           seconds)) for i in range(1, addresses + 1)])
    try:
        end = time.monotonic() + seconds
        while time.monotonic() < end and not found.value:
            board.both_work(f"{tried.value} guesses judged")
            m = behind.press(JUDGE_SLOT)
            if not m or m.get("type") != "ack":
                raise AttackFailed(f"the judge logged in behind an attacking address was answered {m} "
                                   f"({behind.closed or 'its channel open'})")
            board.judges += 1
            time.sleep(4)
    finally:
        end_attackers(attackers)
        behind.page.close()
    log(f"  {tried.value} guesses judged in {time.monotonic() - started:.1f} s from {addresses} addresses")
    if found.value:
        raise AttackFailed(f"the PIN was found after {tried.value} guesses")


ATTACKS = {"nesting": nesting, "huge-frames": huge_frames, "flood": flood_attack, "one-address": one_address,
           "replay": replay, "pins": pins}


def main():
    host, port, pin, pid = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    names = sys.argv[5:] or list(ATTACKS)
    board = Board(host, port, pin, pid)
    board.both_work("before the attacks")
    through = []
    for name in names:
        log(f"attack {name}: {ATTACKS[name].__doc__.split(chr(10))[0]}")
        started = time.monotonic()
        try:
            ATTACKS[name](board)
            board.exact()
            log(f"HELD {name} ({time.monotonic() - started:.0f} s)")
        except (AttackFailed, Closed, OSError) as e:
            log(f"THROUGH {name}: {type(e).__name__}: {e}")
            through.append(name)
        if not board.alive():
            log(f"the program died during {name}")
            sys.exit(2)
    log(f"{len(names) - len(through)} of {len(names)} attacks held" + (f"; through: {' '.join(through)}" if through else ""))
    sys.exit(1 if through else 0)


if __name__ == "__main__":
    main()
