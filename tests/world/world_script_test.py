#!/usr/bin/env python3
"""Checks world.sh itself: that it stops at once, in one line, when another
process holds one of the world's ports; and that it starts again over its own
earlier world (waiting for a process slow to end, sparing one that a stale pid
file names) and over the connections that world left in TIME_WAIT.

Each case moves the whole world (CORVANE_WORLD_PORT_BASE) to a set of ports
that nothing else uses, so the real world that the net and e2e tests share is
never touched, whatever runs beside this.

Usage: world_script_test.py held|restart
"""
import fcntl
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
WORLD_SH = os.path.join(HERE, "world.sh")

# The moved world's ports, as offsets from its base (the maker's server).
MAKER = 0
UPSTREAMS = [13, 14, 15, 16, 17]
SCRIPTED = list(range(22, 33))
OFFSETS = [MAKER] + UPSTREAMS + SCRIPTED
SPAN = 33

# A start that went on past a held port would wait 10 s for a port in vain;
# one that stops at once takes a fraction of a second.
AT_ONCE_S = 8

failures = []
base_lock = None  # the lock of the moved world's ports, held until the test ends


def expect(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)
    return ok


def port_free(port):
    probe = socket.socket()
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        probe.close()


def moved_base():
    """A base whose ports are all free, below the ephemeral ports that clients
    get; a byte-range lock keeps two runs of this test apart."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        ephemeral = int(f.read().split()[0])
    top = ephemeral if ephemeral > 21000 else 61000
    candidates = list(range(20000, top - SPAN, SPAN))
    global base_lock
    lock = open(os.path.join(tempfile.gettempdir(), "corvane-moved-world.lock"), "a")
    first = os.getpid() % len(candidates)
    for i in range(len(candidates)):
        index = (first + i) % len(candidates)
        base = candidates[index]
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, index)
        except OSError:
            continue
        if all(port_free(base + offset) for offset in OFFSETS):
            base_lock = lock
            return base
        fcntl.lockf(lock, fcntl.LOCK_UN, 1, index)
    sys.exit("no free set of %d ports for a moved world" % SPAN)


def world(command, state, base):
    env = dict(os.environ, CORVANE_WORLD_PORT_BASE=str(base))
    started = time.monotonic()
    result = subprocess.run(["bash", WORLD_SH, command, state], env=env,
                            capture_output=True, text=True, timeout=60)
    result.seconds = time.monotonic() - started
    result.lines = [line for line in (result.stdout + result.stderr).splitlines() if line.strip()]
    return result


def processes_of(state, base):
    """Processes of the world in STATE or on the moved ports."""
    marks = [state + "/", "--state " + state, "--port %d" % base,
             "--base-port %d" % (base + SCRIPTED[0])]
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
            with open("/proc/%s/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
        except OSError:
            continue
        if any(mark in cmdline for mark in marks):
            found.append("%s: %s" % (pid, cmdline.strip()))
    return found


def listening(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=2).close()
        return True
    except OSError:
        return False


def expect_nothing_left(state, base, what, except_port=None):
    left = processes_of(state, base)
    expect(not left, "%s: world processes still running: %s" % (what, left))
    taken = [base + o for o in OFFSETS if base + o != except_port and listening(base + o)]
    expect(not taken, "%s: something still listens on %s" % (what, taken))


def pids(state):
    found = {}
    for name in os.listdir(state):
        if name.endswith(".pid"):
            with open(os.path.join(state, name)) as f:
                found[name] = f.read().strip()
    return found


def running(pid):
    try:
        with open("/proc/%s/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def time_wait_on(port):
    """Whether a connection on local port PORT waits in TIME_WAIT."""
    local = ":%04X" % port
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[1].endswith(local) and fields[3] == "06":
                return True
    return False


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as reply:
        return reply.read()


# Ports of the moved world held by a listener of the test's own: the first and
# last of the set, and one of each kind between.
HELD = [
    ("the maker's server", MAKER),
    ("an upstream with authentication", 14),
    ("the upstream of every credential length", 17),
    ("the scripted origin", SCRIPTED[0]),
    ("the last scripted proxy", SCRIPTED[-1]),
]


def test_held():
    base = moved_base()
    for what, offset in HELD:
        port = base + offset
        case = "%s (port %d) held" % (what, port)
        listener = socket.socket()
        listener.bind(("127.0.0.1", port))
        listener.listen(8)
        state = tempfile.mkdtemp(prefix="corvane-world-")
        try:
            result = world("start", state, base)
            expect(result.returncode != 0, "%s: world.sh start exited 0" % case)
            expected = "world: port %d is held by another process; stop it and run again" % port
            expect(result.lines == [expected],
                   "%s: said %r instead of the one line %r" % (case, result.lines, expected))
            expect(result.seconds < AT_ONCE_S, "%s: took %.1f s to give up" % (case, result.seconds))
            expect_nothing_left(state, base, case, except_port=port)
            # Untouched: nobody knocked on it, and it still takes a connection.
            listener.setblocking(False)
            try:
                knock, _ = listener.accept()
                knock.close()
                expect(False, "%s: world.sh connected to the test's listener" % case)
            except BlockingIOError:
                pass
            listener.setblocking(True)
            listener.settimeout(5)
            client = socket.create_connection(("127.0.0.1", port), timeout=5)
            try:
                accepted = listener.accept()[0]
            except OSError as e:
                accepted = None
                expect(False, "%s: the test's listener no longer takes a connection: %s" % (case, e))
            # The client closes first, so that TIME_WAIT stays on its side and
            # the held port is free for the next case.
            client.close()
            if accepted:
                accepted.settimeout(5)
                accepted.recv(1)
                accepted.close()
        finally:
            world("stop", state, base)
            listener.close()
            shutil.rmtree(state, ignore_errors=True)


# A process of an earlier world that takes a second to end: it holds the port
# given and names the state directory on its command line, as the world's do.
SLOW_ENDER = """
import signal, socket, sys, time
held = socket.socket()
held.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
held.bind(("127.0.0.1", int(sys.argv[1])))
held.listen(8)
def end_late(*_):
    time.sleep(1)
    sys.exit(0)
signal.signal(signal.SIGTERM, end_late)
print("holding", flush=True)
while True:
    time.sleep(1)
"""


def test_restart():
    base = moved_base()
    state = tempfile.mkdtemp(prefix="corvane-world-")
    # The pid files of an earlier world: its maker's server, slow to end, and
    # one whose pid now names a process that is none of the world's.
    slow = subprocess.Popen([sys.executable, "-c", SLOW_ENDER, str(base), state + "/earlier"],
                            stdout=subprocess.PIPE)
    stranger = subprocess.Popen(["sleep", "120"])
    try:
        slow.stdout.readline()
        with open(os.path.join(state, "maker_server.pid"), "w") as f:
            f.write("%d\n" % slow.pid)
        with open(os.path.join(state, "stale.pid"), "w") as f:
            f.write("%d\n" % stranger.pid)

        first = world("start", state, base)
        if not expect(first.returncode == 0 and first.lines == ["world: up in " + state],
                      "start over a slow earlier world: exit %d, said %r" % (first.returncode, first.lines)):
            return
        expect(not running(slow.pid), "the earlier maker's server still runs")
        expect(stranger.poll() is None, "world.sh ended a process that its stale pid file named")
        earlier = pids(state)
        # The maker's server closes each connection first, so each leaves
        # TIME_WAIT on its port: a restart must not take that for a holder.
        body = fetch("http://127.0.0.1:%d/Corvane/testurl.txt" % base)
        expect(body.startswith(b"http://127.0.0.1:"), "the moved maker's server answered %r" % body)
        expect(time_wait_on(base), "no connection in TIME_WAIT on the maker's port %d" % base)

        again = world("start", state, base)
        if not expect(again.returncode == 0 and again.lines == ["world: up in " + state],
                      "start over its own world: exit %d, said %r" % (again.returncode, again.lines)):
            return
        later = pids(state)
        expect(sorted(later) == sorted(earlier), "pid files %s, then %s" % (sorted(earlier), sorted(later)))
        still = [pid for pid in earlier.values() if running(pid)]
        expect(not still, "the earlier world's processes %s still run" % still)
        expect(not set(earlier.values()) & set(later.values()), "the earlier world was not replaced")
        body = fetch("http://127.0.0.1:%d/Corvane/testurl.txt" % base)
        expect(body.startswith(b"http://127.0.0.1:"), "the restarted maker's server answered %r" % body)

        stopped = world("stop", state, base)
        expect(stopped.returncode == 0 and stopped.lines == ["world: down"],
               "stop: exit %d, said %r" % (stopped.returncode, stopped.lines))
        expect_nothing_left(state, base, "after stop")
    finally:
        world("stop", state, base)
        for helper in (slow, stranger):
            helper.kill()
            helper.wait()
        shutil.rmtree(state, ignore_errors=True)


def main():
    cases = {"held": test_held, "restart": test_restart}
    if len(sys.argv) != 2 or sys.argv[1] not in cases:
        sys.exit("usage: world_script_test.py " + "|".join(cases))
    cases[sys.argv[1]]()
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("ok")


if __name__ == "__main__":
    main()
