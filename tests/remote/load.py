"""Load on the live channel: CLIENTS logged-in pages, each pressing + RATE times a second for
SECONDS, on slots 1 to 10 in turn. Checks that the final scores equal the presses sent, and
measures how long a press takes from being sent until every page shows it.

usage: load.py HOST PORT PIN [--clients 20] [--rate 10] [--seconds 30] [--pid BOARD_PID]
Prints `name: value` lines; exits 1 when a press was lost or doubled.
"""
import argparse
import heapq
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wsclient import Client, Closed  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(host, port, pin, clients=20, rate=10, seconds=30, pid=None, subnet=0):
    """subnet: the pages connect from 127.0.SUBNET.2 and up, four from each address; their page
    ids name it too, so that a second run on the same board is no resend."""
    lock = threading.Lock()
    pages = []
    for i in range(clients):
        c = Client(host, port, timeout=60, source=f"127.0.{subnet}.{2 + i // 4}")  # 4 channels an address
        state = c.receive()
        c.login(f"load{subnet}-{i}", pin)
        if c.receive_until(lambda m: m["type"] != "state") != {"type": "login", "ok": True}:
            raise SystemExit("a load client could not log in")
        pages.append(c)
    base = {t["slot"]: int(t["score"]) for t in state["teams"]}
    slots = sorted(base)
    sends = {s: [] for s in slots}           # send times of the n-th press on a slot
    seen = [{s: 0 for s in slots} for _ in pages]   # presses each page has shown
    last_shown = {s: {} for s in slots}      # n -> when the last page showed it
    shown_by = {s: {} for s in slots}        # n -> how many pages showed it
    acks = [0] * clients
    errors = []

    def receive(index):
        c = pages[index]
        try:
            while True:
                m = c.receive()
                now = time.monotonic()
                if m["type"] == "ack":
                    with lock:
                        acks[index] += 1
                elif m["type"] == "state":
                    with lock:
                        for t in m["teams"]:
                            s = t["slot"]
                            shown = int(t["score"]) - base[s]
                            for n in range(seen[index][s] + 1, shown + 1):
                                shown_by[s][n] = shown_by[s].get(n, 0) + 1
                                if shown_by[s][n] == clients:
                                    last_shown[s][n] = now
                            seen[index][s] = max(seen[index][s], shown)
                elif m["type"] != "login":
                    errors.append(m)
        except (Closed, OSError):
            pass

    readers = [threading.Thread(target=receive, args=(i,), daemon=True) for i in range(clients)]
    for r in readers:
        r.start()

    interval = 1.0 / rate
    total = int(seconds * rate)
    start = time.monotonic() + 0.2
    schedule = [(start + k * interval + i * interval / clients, i, k) for i in range(clients) for k in range(total)]
    heapq.heapify(schedule)
    cpu_start = cpu_seconds(pid) if pid else None
    sent = 0
    while schedule:
        at, i, k = heapq.heappop(schedule)
        delay = at - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        slot = slots[(i + k) % len(slots)]
        with lock:
            sends[slot].append(time.monotonic())
        pages[i].send({"cmd": "press", "page": f"load{subnet}-{i}", "seq": k + 1, "slot": slot, "dir": "+"})
        sent += 1
    sending_ended = time.monotonic()

    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        with lock:
            done = sum(acks) == sent and all(seen[i][s] >= len(sends[s]) for i in range(clients) for s in slots)
        if done:
            break
        time.sleep(0.05)
    cpu_end = cpu_seconds(pid) if pid else None
    for c in pages:
        c.close()

    final = Client(host, port).receive()
    finals = {t["slot"]: int(t["score"]) - base[t["slot"]] for t in final["teams"]}
    latencies = sorted(last_shown[s][n] - sends[s][n - 1] for s in slots for n in last_shown[s] if n <= len(sends[s]))
    result = {
        "presses_sent": sent,
        "presses_acknowledged": sum(acks),
        "presses_applied": sum(finals.values()),
        "sending_seconds": sending_ended - start,
        "wrong_slots": [s for s in slots if finals[s] != len(sends[s])],
        "errors": errors,
        "p50_ms": 1000 * latencies[len(latencies) // 2] if latencies else None,
        "p99_ms": 1000 * latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))] if latencies else None,
        "measured": len(latencies),
    }
    if pid:
        result["board_cpu_ms_per_press"] = 1000 * (cpu_end - cpu_start) / sent
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("host")
    parser.add_argument("port", type=int)
    parser.add_argument("pin")
    parser.add_argument("--clients", type=int, default=20)
    parser.add_argument("--rate", type=float, default=10)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--pid", type=int)
    a = parser.parse_args()
    r = run(a.host, a.port, a.pin, a.clients, a.rate, a.seconds, a.pid)
    for key, value in r.items():
        print(f"{key}: {value}")
    ok = (r["presses_applied"] == r["presses_sent"] == r["presses_acknowledged"] and not r["wrong_slots"]
          and not r["errors"] and r["measured"] == r["presses_sent"])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
