"""The phone page under load: the ready program folder's board (offscreen platform) with the
phone page on, and 20 logged-in pages on loopback pressing 10 times a second for 30 s.

usage: remote_bench.py PROGRAM_FOLDER [SECONDS]
Prints remote_press_p99_vs_frame (a press sent until every page shows it, 99th percentile,
against a 60 Hz frame) and remote_press_cpu_vs_frame (the board process's CPU time over the
load, all threads, per press, against a frame); then the same load again while a channel that
never reads floods the server and another reads 100 bytes a second (tests/remote/attacks.py),
remote_press_p99_under_attack_vs_frame.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "remote"))
import attacks  # noqa: E402
import load  # noqa: E402

FRAME_MS = 1000 / 60


def main():
    source = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    work = tempfile.mkdtemp(prefix="remote-bench-")
    folder = os.path.join(work, "app")
    shutil.copytree(source, folder)
    for stale in ("scores.journal", "scores.journal.tmp"):
        if os.path.exists(os.path.join(folder, "opt", stale)):
            os.remove(os.path.join(folder, "opt", stale))
    port = 20000 + os.getpid() % 20000
    with open(os.path.join(folder, "opt", "remote.ini"), "w") as f:
        f.write(f"[remote]\r\nport={port}\r\npin=5678\r\nstart=1\r\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    board = subprocess.Popen([os.path.join(folder, "scoreboard")], cwd=folder, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        served = None
        deadline = time.monotonic() + 30
        while served is None and time.monotonic() < deadline:
            for p in range(port, port + 11):
                try:
                    urllib.request.urlopen(f"http://127.0.0.1:{p}/app.js", timeout=1).read()
                    served = p
                    break
                except OSError:
                    pass
            time.sleep(0.1)
        if served is None:
            sys.exit("remote_bench: the page was never served")
        def measured(what, subnet):
            r = load.run("127.0.0.1", served, "5678", clients=20, rate=10, seconds=seconds, pid=board.pid, subnet=subnet)
            if r["presses_applied"] != r["presses_sent"] or r["wrong_slots"] or r["measured"] != r["presses_sent"]:
                sys.exit(f"remote_bench: presses lost or doubled{what}: {r}")
            print(f"(remote{what}: {r['presses_sent']} presses from 20 pages, p50 {r['p50_ms']:.1f} ms, "
                  f"p99 {r['p99_ms']:.1f} ms, board CPU {r['board_cpu_ms_per_press']:.2f} ms a press)", file=sys.stderr)
            return r

        r = measured("", 0)
        print(f"remote_press_p99_vs_frame: {r['p99_ms'] / FRAME_MS:.3f}")
        print(f"remote_press_cpu_vs_frame: {r['board_cpu_ms_per_press'] / FRAME_MS:.3f}")
        attackers = attacks.flood_and_slow_reader("127.0.0.1", served, seconds + 10)
        try:
            time.sleep(1)  # the flood's burst under way
            # pages from other addresses: the first run's channels may not all be closed yet
            r = measured(" under attack", 20)
        finally:
            attacks.end_attackers(attackers)
        print(f"remote_press_p99_under_attack_vs_frame: {r['p99_ms'] / FRAME_MS:.3f}")
    finally:
        board.kill()
        board.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
