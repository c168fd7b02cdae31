#!/usr/bin/env python3
"""pomvella-cli.exe build under Wine, run as Windows users run it.

  concurrent  12 rounds of two runs at once from one tool folder, for one host
              (both runs write the same B) and for two hosts with different
              archives: every run exits 0, every output equals a lone run's
              and no temporary file is left
  killed      12 runs killed with SIGKILL at random moments while they write
              (strace holds each flush to the disk 150 ms, so that the kill
              lands inside the writes): no temporary file anywhere, every file
              there whole (the earlier run's or this run's)
  probe       runs killed with SIGKILL while the Wine server creates their
              trial file in the tool folder (strace holds the server's every
              open 100 ms, and the kill comes as the file appears): the
              system removes it, nothing is left beside the tool
  held        each of the four outputs in B held open without sharing by
              another program: the run stops with the create error naming that
              file and no file of B or beside the tool changes; a hold of half
              a second is waited out and the run succeeds
  paths       a drive-relative index and host ("Z:Ruvelle.exe"), paths with
              "..\\" and a bare host name: the character set lands beside the
              host, as a lone run writes it

usage: check_windows_runs.py WINDOWS_CLI SAMPLE_ARCHIVE_TOOL [SECTION...]
Runs in the Wine prefix of the environment (WINEPREFIX, see scripts/wine-prefix);
the file-holding helper is built with the mingw-w64 cross compiler.
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUTS = ["001.BMP", "002.BMP", "003.BMP", "000.NAD"]
ROUNDS = 12
FLUSH_DELAY_US = 150000
SERVER_OPEN_DELAY_US = 100000
PROBE_KILLS = 3
TRIAL_PREFIX = ".pomvella-write-trial-"
WINE = shutil.which("wine") or "wine"
WINESERVER = shutil.which("wineserver") or "wineserver"


def files_in(folder):
    """Name -> bytes of the files in folder, the program itself left out."""
    if not os.path.isdir(folder):
        return {}
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))
            if not name.lower().endswith(".exe")}


def temporaries(*folders):
    """The hidden ".<name>.<hex>.tmp" files of unfinished replacements."""
    return [os.path.join(f, n) for f in folders if os.path.isdir(f) for n in os.listdir(f)
            if n.startswith(".") or n.endswith(".tmp")]


class Work:
    def __init__(self, cli, generator, root):
        self.cli, self.generator, self.root = cli, generator, root
        self.count = 0
        self.indexes = {seed: self.archive(seed) for seed in (3, 4)}
        # What a lone run writes: the character set and the crop files.
        self.lone = {}
        for seed, index in self.indexes.items():
            tool, host = self.tool(), self.host()
            status, _ = self.run(tool, index, host)
            assert status == 0, f"a lone run of archive {seed} failed"
            self.lone[seed] = (files_in(self.b_of(host)), files_in(tool))

    def holder(self):
        """The file-holding helper, built on first use."""
        holder = os.path.join(self.root, "hold-file.exe")
        if not os.path.exists(holder):
            subprocess.run(["x86_64-w64-mingw32-g++-posix", "-std=c++20", "-O1", "-municode", "-static", "-o", holder,
                            os.path.join(HERE, "HoldFile.cpp")], check=True)
        return holder

    def fresh(self, name):
        self.count += 1
        folder = os.path.join(self.root, f"{name} {self.count}")
        os.makedirs(folder)
        return folder

    def archive(self, seed):
        index = os.path.join(self.fresh("game"), "TH2Data.000")
        subprocess.run([self.generator, "--seed", str(seed), "--out", index], check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return index

    def tool(self):
        tool = self.fresh("tool")
        shutil.copy2(self.cli, os.path.join(tool, "pomvella-cli.exe"))
        return tool

    def host(self, with_set_of=None):
        """A host folder; with_set_of=seed puts a lone run's character set in its B."""
        host = os.path.join(self.fresh("Ruvelle"), "Ruvelle.exe")
        open(host, "w").write("host\n")
        if with_set_of is not None:
            os.makedirs(self.b_of(host))
            for name, data in self.lone[with_set_of][0].items():
                open(os.path.join(self.b_of(host), name), "wb").write(data)
        return host

    @staticmethod
    def b_of(host):
        return os.path.join(os.path.dirname(host), "B")

    def command(self, tool, index, host):
        return [WINE, os.path.join(tool, "pomvella-cli.exe"), "build", index, host, "--yes"]

    def start(self, argv, cwd=None):
        """Starts argv with its streams in files of its own (never a pipe that
        a starting Wine server could keep open)."""
        self.count += 1
        log = os.path.join(self.root, f"run {self.count}.log")
        with open(os.path.join(self.root, "empty"), "w"):
            pass
        stdin = open(os.path.join(self.root, "empty"), "rb")
        out = open(log, "wb")
        process = subprocess.Popen(argv, cwd=cwd or self.root, stdin=stdin, stdout=out, stderr=subprocess.STDOUT)
        stdin.close()
        out.close()
        return process, log

    def run(self, tool, index, host, cwd=None):
        process, log = self.start(self.command(tool, index, host), cwd)
        status = process.wait()
        return status, open(log, encoding="utf-8", errors="replace").read()


failures = 0


def check(what, good, detail=""):
    global failures
    if good:
        print(f"ok   {what}")
    else:
        failures += 1
        print(f"FAIL {what}{': ' + detail if detail else ''}")


def concurrent(work):
    for layout in ("one host", "two hosts"):
        tool = work.tool()
        hosts = [work.host()] + ([work.host()] if layout == "two hosts" else [])
        seeds = [3, 4] if layout == "two hosts" else [3, 3]
        bad = []
        for round_number in range(1, ROUNDS + 1):
            runs = [work.start(work.command(tool, work.indexes[seed], hosts[i % len(hosts)]))
                    for i, seed in enumerate(seeds)]
            statuses = [process.wait() for process, _ in runs]
            for (process, log), status in zip(runs, statuses):
                if status != 0:
                    bad.append(f"round {round_number}: exit {status}: {open(log, errors='replace').read().strip()}")
            for host, seed in zip(hosts, seeds):
                if files_in(work.b_of(host)) != work.lone[seed][0]:
                    bad.append(f"round {round_number}: B of {os.path.basename(os.path.dirname(host))} differs")
            crops = files_in(tool)
            if sorted(crops) != sorted(work.lone[3][1]) or any(
                    data not in (work.lone[3][1][name], work.lone[seeds[-1]][1][name]) for name, data in crops.items()):
                bad.append(f"round {round_number}: the crop files differ from both lone runs'")
            left = temporaries(tool, *(work.b_of(h) for h in hosts))
            if left:
                bad.append(f"round {round_number}: left {left}")
        check(f"concurrent, {layout}: {ROUNDS} rounds of two runs at once", not bad, "; ".join(bad[:4]))


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parent = int(open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def killed(work):
    if shutil.which("strace") is None:
        check("killed: strace is installed (scripts/setup installs it)", False)
        return
    generator = random.Random(18)
    landed = 0
    bad = []
    # A Wine program that stays keeps the Wine server running: a server that
    # a traced run started would be traced and killed with it, and the
    # runs would be killed while Wine starts rather than while they write.
    keeper_file = os.path.join(work.fresh("keeper"), "kept")
    open(keeper_file, "w").close()
    keeper = hold(work, work.holder(), keeper_file, 600000)
    for attempt in range(1, ROUNDS + 1):
        # An earlier run's files are there; the killed run writes another archive's.
        tool, host = work.tool(), work.host(with_set_of=4)
        for name, data in work.lone[4][1].items():
            open(os.path.join(tool, name), "wb").write(data)
        argv = ["strace", "-f", "-qq", "-o", os.path.join(work.root, f"strace {attempt}.log"),
                "-e", "trace=fsync,fdatasync", "-e", f"inject=fsync,fdatasync:delay_enter={FLUSH_DELAY_US}",
                *work.command(tool, work.indexes[3], host)]
        process, _ = work.start(argv)
        time.sleep(generator.uniform(0.3, 1.8))
        for pid in descendants(process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        status = process.wait()
        # A kill that counts ended the run after its first flush began.
        trace = open(os.path.join(work.root, f"strace {attempt}.log"), errors="replace").read()
        landed += status != 0 and "fsync(" in trace
        # The Wine server closes a killed process's handles as it notices the death.
        folders = (tool, work.b_of(host))
        deadline = time.monotonic() + 5
        while temporaries(*folders) and time.monotonic() < deadline:
            time.sleep(0.1)
        left = temporaries(*folders)
        if left:
            bad.append(f"kill {attempt}: left {[os.path.basename(p) for p in left]}")
        for folder, number in ((work.b_of(host), 0), (tool, 1)):
            for name, data in files_in(folder).items():
                if name in work.lone[3][number] and data not in (work.lone[3][number][name],
                                                                  work.lone[4][number][name]):
                    bad.append(f"kill {attempt}: {name} is not whole")
    keeper.kill()
    keeper.wait()
    check(f"killed: {ROUNDS} runs killed at random ({landed} inside their writes): nothing left, every file whole",
          not bad and landed >= ROUNDS // 2, "; ".join(bad[:6]) or f"only {landed} kills landed inside the writes")


def server_socket():
    """The socket of this prefix's Wine server, named after the prefix's device and inode."""
    prefix = os.stat(os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine")))
    return f"/tmp/.wine-{os.getuid()}/server-{prefix.st_dev:x}-{prefix.st_ino:x}/socket"


def stop_server(work):
    """Stops the test's own Wine server; what it says goes to a log of the work folder."""
    with open(os.path.join(work.root, "wineserver.log"), "ab") as log:
        subprocess.run([WINESERVER, "-k"], stdout=log, stderr=log)


def probe(work):
    """The tool's check of whether its folder takes files makes a file there:
    on Windows the Wine server creates it. Every open of a server traced by
    strace is held, so the kill lands while the trial file exists and before
    the run could close it."""
    if shutil.which("strace") is None:
        check("probe: strace is installed (scripts/setup installs it)", False)
        return
    stop_server(work)
    subprocess.run([WINESERVER, "-w"])
    server, _ = work.start(["strace", "-qq", "-o", os.path.join(work.root, "strace server.log"), "-e", "trace=openat",
                            "-e", f"inject=openat:delay_exit={SERVER_OPEN_DELAY_US}", WINESERVER, "-f", "-p"])
    deadline = time.monotonic() + 20
    while not os.path.exists(server_socket()) and server.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    bad = []
    for attempt in range(1, PROBE_KILLS + 1):
        tool, host = work.tool(), work.host()
        process, log = work.start(work.command(tool, work.indexes[3], host))
        seen = False
        # Every open of the server is slow now: Wine's start takes minutes.
        deadline = time.monotonic() + 300
        while not seen and process.poll() is None and time.monotonic() < deadline:
            seen = any(name.startswith(TRIAL_PREFIX) for name in os.listdir(tool))
            if not seen:
                time.sleep(0.01)
        for pid in descendants(process.pid) + [process.pid]:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        status = process.wait()
        if not seen:
            bad.append(f"kill {attempt}: no trial file appeared (exit {status}): "
                       f"{open(log, errors='replace').read().strip()!r}")
            continue
        # The server removes a file marked for deletion once it has closed the dead run's handles.
        deadline = time.monotonic() + 20
        while temporaries(tool) and time.monotonic() < deadline:
            time.sleep(0.1)
        if temporaries(tool):
            bad.append(f"kill {attempt}: left {[os.path.basename(p) for p in temporaries(tool)]}")
    stop_server(work)
    try:
        server.wait(timeout=30)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    check(f"probe: {PROBE_KILLS} runs killed while their trial file is being created: nothing left beside the tool",
          not bad, "; ".join(bad))


def hold(work, holder, path, milliseconds):
    """Starts the helper holding path; returns it once the file is held."""
    ready = os.path.join(work.root, f"held {work.count}")
    process, _ = work.start([WINE, holder, path, str(milliseconds), ready])
    deadline = time.monotonic() + 20
    while not os.path.exists(ready):
        if process.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(f"the helper could not hold {path}")
        time.sleep(0.05)
    return process


def held(work):
    holder = work.holder()
    for name in OUTPUTS:
        tool, host = work.tool(), work.host(with_set_of=4)
        for crop, data in work.lone[4][1].items():
            open(os.path.join(tool, crop), "wb").write(data)
        helper = hold(work, holder, os.path.join(work.b_of(host), name), 30000)
        status, log = work.run(tool, work.indexes[3], host)
        helper.kill()
        helper.wait()
        message = re.search(r"ﾌｧｲﾙ .*B[\\/]" + re.escape(name) + r" を作成できません", log)
        unchanged = files_in(work.b_of(host)) == work.lone[4][0] and files_in(tool) == work.lone[4][1]
        left = temporaries(tool, work.b_of(host))
        check(f"held: {name} held open, the run stops before any file changes",
              status == 3 and message and unchanged and not left,
              f"exit {status}, {log.strip()!r}, files {'unchanged' if unchanged else 'changed'}, left {left}")
    tool, host = work.tool(), work.host(with_set_of=4)
    helper = hold(work, holder, os.path.join(work.b_of(host), "001.BMP"), 500)
    status, log = work.run(tool, work.indexes[3], host)
    helper.wait()
    check("held: 001.BMP held for half a second is waited for, the run succeeds",
          status == 0 and files_in(work.b_of(host)) == work.lone[3][0], f"exit {status}, {log.strip()!r}")


def paths(work):
    index = work.indexes[3]
    game = os.path.dirname(index)
    cases = [
        ("drive-relative index and host (Z:..., relative to Z:'s current folder)",
         lambda host: ("Z:" + os.path.relpath(index, os.path.dirname(host)).replace("/", "\\"), "Z:Ruvelle.exe"),
         "host"),
        ("relative paths with ..\\", lambda host: ("..\\" + os.path.basename(game) + "\\TH2Data.000",
                                                   "..\\" + os.path.basename(os.path.dirname(host)) + "\\Ruvelle.exe"),
         "beside"),
        ("a bare host name", lambda host: (os.path.relpath(index, os.path.dirname(host)).replace("/", "\\"),
                                          "Ruvelle.exe"), "host"),
    ]
    for what, arguments, where in cases:
        tool, host = work.tool(), work.host()
        cwd = os.path.dirname(host) if where == "host" else work.fresh("elsewhere")
        index_argument, host_argument = arguments(host)
        process, log = work.start([WINE, os.path.join(tool, "pomvella-cli.exe"), "build", index_argument,
                                   host_argument, "--yes"], cwd=cwd)
        status = process.wait()
        check(f"paths: {what}", status == 0 and files_in(work.b_of(host)) == work.lone[3][0],
              f"exit {status}, {open(log, errors='replace').read().strip()!r}")


SECTIONS = {"concurrent": concurrent, "killed": killed, "probe": probe, "held": held, "paths": paths}


def main(argv):
    if len(argv) < 3 or any(s not in SECTIONS for s in argv[3:]):
        print(__doc__)
        return 2
    cli, generator = (os.path.abspath(a) for a in argv[1:3])
    with tempfile.TemporaryDirectory(prefix="pomvella-windows-runs-") as root:
        work = Work(cli, generator, root)
        for name in argv[3:] or SECTIONS:
            started = time.monotonic()
            SECTIONS[name](work)
            print(f"     ({name}: {time.monotonic() - started:.0f} s)")
    print(f"windows-runs: {'all passed' if failures == 0 else f'{failures} failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
