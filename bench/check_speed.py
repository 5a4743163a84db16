#!/usr/bin/env python3
"""Times `oquilane-make --check` against its targets, a fresh process per
run, with one worker (-j 1) and with one per core (the default):

  - the sample input and the sample puzzle file with the Debian word list,
    list loading included: under 0.2 s;
  - loading the Debian list alone, the difference in processor time
    between checks of one small acrostic with the list and without it:
    under 17.5 ms, a quarter of the 70 ms it took while the list was sorted
    as one string per word;
  - loading the default list the same way: scowl's files up to size 60,
    read, built into the trie and graded by size: under 35 ms, twice the
    Debian list's target;
  - the whole collection (every puzzle source in data/) with the default
    list, one process per file as scripts/check_reports.sh runs them, one
    worker each: under 0.2 s of processor time in all, twice the 0.1 s it
    took before the readings were told by kind;
  - the sample with no list but the quotations' own words, where most
    searches run to their end, and with the whole list (--all-words);
  - a crafted 4 x 30 puzzle file that no prefix pruning decides (every
    string of A to D is a word up to its last column; the Debian list is
    loaded too), which must be given up as undecided within the time limit;
    and eight of them under --time-limit 1, which one worker gives up one
    after the other and the workers of eight cores side by side;
  - the workers chosen by the work: by default no more processor time
    than one worker on the sample, which one worker checks as fast, and
    on 120 acrostics (the sample's, again and again) a wall time under
    nine tenths of one worker's;
  - memory: under 64 MB in every case.

Wall and processor time are medians of the runs (the machine is shared, so
the figures are noisy, wall time the more); the peak memory is the checked program's own, as /usr/bin/time
reads it from the kernel when the program ends, so no parent's pages count.

Needs a build (bash scripts/test.sh, or cmake with the oq_sample_data
target) and /usr/bin/time (the Debian package time). Prints one line per
case and exits 1 when a target is missed.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = 2502
TIME = "/usr/bin/time"


def cell(column, row, answer, shown):
    return struct.pack("<BBBBhB", column, row, answer, shown, 0, 0)


def text(value, capacity):
    data = value.encode("ascii")
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def acrostic_record(rows, pools, description, sentence, phrase):
    """One record as the creator writes it, from grid rows and column pools."""
    columns = len(rows[0])
    left = (80 - 2 * columns) // 2
    cells = bytearray()
    for k in range(38):
        for r in range(8):
            if k >= columns or (r % 4) >= len(rows):
                cells += bytes(7)
                continue
            screen_column = 2 * (k + 1) + left - 1
            if r < 4:
                answer = ord(rows[r][k])
                cells += cell(screen_column, 2 + 2 * (r + 1), answer, 219 if answer == 32 else 32)
            else:
                answer = ord(pools[k][r - 4])
                cells += cell(screen_column, 10 + 2 * (r - 3), answer, answer)
    filler = bytearray()
    n = len(phrase)
    for i in range(38):
        if i < n:
            filler += cell(2 * (i + 1) - n + 38, 13, ord(phrase[i]), 32)
        else:
            filler += bytes(7)
    record = (struct.pack("<hh", columns, len(rows)) + text(description, 50) + bytes(cells) +
              text(sentence, 50) + struct.pack("<h", n) + bytes(filler))
    assert len(record) == RECORD
    return record


def header_record(author):
    record = struct.pack("<hh", 0, 0) + text(author, 50)
    return record + bytes(RECORD - len(record))


def write_trap(folder, debian_words, copies):
    """TRAP.OQL: four rows of three nine-letter tokens and a blank after each,
    and TRAPS.OQL the same acrostic `copies` times. The first
    column of a token gives A to D top to bottom, the next seven D to A, and
    the last the letters W to Z that only the quotation's own words end in;
    every other word of the list ends in A. The search meets 23 dead
    arrangements of the second column before the first one that can read, each
    with 24^6 paths under it."""
    tokens = []
    for i in range(4):
        ascending, descending = "ABCD"[i], "DCBA"[i]
        tokens.append(ascending + descending * 7 + "WXYZ"[i])
    rows = [" ".join([t] * 3) + " " for t in tokens]
    pools = []
    for k in range(len(rows[0])):
        letters = "".join(row[k] for row in rows if row[k] != " ")
        pools.append(letters + "Q" * (4 - len(letters)))
    phrase = "Q" * sum(row.count(" ") for row in rows)
    for name, count in (("TRAP.OQL", 1), ("TRAPS.OQL", copies)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(header_record("Bench"))
            for _ in range(count):
                f.write(acrostic_record(rows, pools, "A trap", "be left.", phrase))
    words = []
    for n in range(4 ** 8):
        w = ""
        for _ in range(8):
            w += "ABCD"[n % 4]
            n //= 4
        words.append((w + "A").lower())  # capitals would make them names
    # With the whole Debian list too, so that the peak memory is that of the
    # full list and of a search that fills its table of dead states.
    with open(debian_words, "rb") as f:
        debian = f.read()
    with open(os.path.join(folder, "trap.words"), "wb") as f:
        f.write(debian + ("\n".join(words) + "\n").encode("ascii"))


def write_many(path, sample_input, count):
    """The sample input's acrostics again and again, `count` in all, each
    description told apart by letters."""
    with open(sample_input, encoding="utf-8") as f:
        blocks = [b for b in re.split(r"\n\s*\n", f.read()) if re.search(r"^quotation:", b, re.M)]
    lines = ["author: Bench", ""]
    for i in range(count):
        tag = chr(ord("A") + i // 26) + chr(ord("A") + i % 26)
        block = re.sub(r"^(description:.*?)$", lambda m: "%s %s" % (m.group(1)[:44], tag), blocks[i % len(blocks)],
                       flags=re.M)
        lines += [l for l in block.splitlines() if not l.lstrip().startswith("#")] + [""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def measure(command, runs):
    """Median and fastest wall time, the median processor time, the largest
    peak memory (kB), the exit status and the output over `runs` runs, each
    in a process of its own under /usr/bin/time, which reports the program's
    own peak; the processor time is the program's and its timer's, from
    wait4."""
    times, cpu, peak, status, output = [], [], 0, None, ""
    with tempfile.NamedTemporaryFile(prefix="oq_time_") as report, tempfile.TemporaryFile() as out:
        for _ in range(runs):
            out.seek(0)
            out.truncate()
            start = time.perf_counter()
            child = subprocess.Popen([TIME, "-q", "-f", "%M %x", "-o", report.name] + command, stdout=out,
                                     stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(child.pid, 0)
            times.append(time.perf_counter() - start)
            child.returncode = 0  # reaped above
            cpu.append(usage.ru_utime + usage.ru_stime)
            with open(report.name) as f:
                kilobytes, status = f.read().split()[-2:]
            peak = max(peak, int(kilobytes))
            status = int(status)
            out.seek(0)
            output = out.read().decode("latin-1")
    times.sort()
    cpu.sort()
    return times[len(times) // 2], times[0], cpu[len(cpu) // 2], peak, status, output


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default: build/)")
    parser.add_argument("--runs", type=int, default=10, help="runs per fast case (default 10)")
    parser.add_argument("--words", default="/usr/share/dict/words", help="the Debian word list")
    args = parser.parse_args()

    make = os.path.join(args.build, "src", "shell", "oquilane-make")
    sample_input = os.path.join(ROOT, "data", "classics.txt")
    sample_puzzle = os.path.join(args.build, "data", "CLASSICS.OQL")
    for needed in (make, sample_puzzle, args.words, TIME):
        if not os.path.exists(needed):
            sys.exit("missing %s: build first (bash scripts/test.sh), install wamerican and time" % needed)
    cores = os.cpu_count() or 1
    print("%d cores; figures are medians of runs on a shared machine" % cores)

    folder = tempfile.mkdtemp(prefix="oq_bench_")
    try:
        traps = 8
        write_trap(folder, args.words, traps)
        empty = os.path.join(folder, "empty.words")
        open(empty, "w").close()
        one = os.path.join(folder, "one.txt")
        with open(one, "w") as f:
            f.write("author: Bench\n\nquotation: To err is human to forgive divine.\ndescription: d\n"
                    "phrase: poet alexander pope\nsentence: s\n")
        many = os.path.join(folder, "many.txt")
        write_many(many, sample_input, 120)
        trap = os.path.join(folder, "TRAP.OQL")
        trap_words = os.path.join(folder, "trap.words")
        check = [make, "--check"]
        solo = ["-j", "1"]
        scowl = os.path.exists("/usr/share/dict/scowl/english-words.10")
        sources = sorted(os.path.join(ROOT, "data", name) for name in os.listdir(os.path.join(ROOT, "data"))
                         if name.endswith(".txt") and not name.endswith(".check.txt") and name != "CMakeLists.txt")
        cases = [
            ("sample input, Debian list, 1 worker", check + solo + ["--words", args.words, sample_input], args.runs,
             0.2),
            ("sample input, Debian list, all workers", check + ["--words", args.words, sample_input], args.runs, 0.2),
            ("sample puzzle file, Debian list, 1 worker", check + solo + ["--words", args.words, sample_puzzle],
             args.runs, 0.2),
            ("sample puzzle file, Debian list, all workers", check + ["--words", args.words, sample_puzzle],
             args.runs, 0.2),
            ("sample puzzle file, --all-words, all workers",
             check + ["--all-words", "--words", args.words, sample_puzzle], args.runs, None),
            ("sample puzzle file, own words only, 1 worker", check + solo + ["--words", empty, sample_puzzle],
             args.runs, None),
            ("120 acrostics, Debian list, 1 worker", check + solo + ["--words", args.words, many], args.runs, None),
            ("120 acrostics, Debian list, all workers", check + ["--words", args.words, many], args.runs, None),
            ("one acrostic, Debian list", check + solo + ["--words", args.words, one], args.runs * 2, None),
            ("one acrostic, no list", check + solo + ["--words", empty, one], args.runs * 2, None),
        ]
        if scowl:
            cases.append(("one acrostic, default list (scowl)", check + solo + [one], args.runs * 2, None))
        cases += [
            ("crafted 4 x 30 trap + Debian list, --time-limit 1",
             check + ["--time-limit", "1", "--words", trap_words, trap], 1, 1.0 + 0.2),
            ("crafted 4 x 30 trap + Debian list, default limit", check + ["--words", trap_words, trap], 1,
             10.0 + 0.2),
            ("%d traps, --time-limit 1, 1 worker" % traps,
             check + solo + ["--time-limit", "1", "--words", trap_words, os.path.join(folder, "TRAPS.OQL")], 1,
             traps + 0.3),
            ("%d traps, --time-limit 1, all workers" % traps,
             check + ["--time-limit", "1", "--words", trap_words, os.path.join(folder, "TRAPS.OQL")], 1,
             (traps + cores - 1) // cores + 0.3),
        ]
        missed = False
        cpu_of, wall_of = {}, {}
        print("%-50s %9s %9s %9s %8s  %s" % ("case", "median s", "min s", "cpu s", "peak MB", "outcome"))
        for name, command, runs, target in cases:
            median, fastest, cpu, peak, status, output = measure(command, runs)
            cpu_of[name] = cpu
            wall_of[name] = median
            summary = [line for line in output.splitlines() if "acrostic" in line and ":" in line][-1:]
            undecided = [line.strip() for line in output.splitlines() if "undecided after" in line][:1]
            verdict = (undecided or summary or ["status %d" % status])[0]
            ok = (target is None or median < target) and peak < 64 * 1024
            missed = missed or not ok
            print("%-50s %9.3f %9.3f %9.3f %8.1f  %s%s" % (name, median, fastest, cpu, peak / 1024, verdict,
                                                         "" if ok else "   <- target missed"))
        # The workers by the work: none beside the first where one checks as
        # fast (processor time within the noise of a millisecond), many
        # where the acrostics are many.
        extra = cpu_of["sample input, Debian list, all workers"] - cpu_of["sample input, Debian list, 1 worker"]
        ok = extra < 0.001
        missed = missed or not ok
        print("%-50s %9s %9s %9.3f %8s  %s" % ("sample: processor time of all workers over 1", "", "", extra, "",
                                             "" if ok else "   <- target missed"))
        speed = wall_of["120 acrostics, Debian list, 1 worker"] / wall_of["120 acrostics, Debian list, all workers"]
        ok = speed > 1 / 0.9
        missed = missed or not ok
        print("%-50s %9.2f %9s %9s %8s  %s" % ("120 acrostics: speed-up of all workers over 1", speed, "", "", "",
                                             "" if ok else "   <- target missed"))
        loads = [("loading the Debian list (the difference)", "one acrostic, Debian list", 0.0175)]
        if scowl:
            loads.append(("loading the default list (the difference)", "one acrostic, default list (scowl)", 0.035))
        for name, case, target in loads:
            loading = cpu_of[case] - cpu_of["one acrostic, no list"]
            ok = loading < target
            missed = missed or not ok
            print("%-50s %9s %9s %9.3f %8s  %s" % (name, "", "", loading, "", "" if ok else "   <- target missed"))
        if scowl:
            # The median over runs of the collection's sum, each file a process.
            sums = []
            for _ in range(args.runs):
                total = 0.0
                for source in sources:
                    total += measure(check + solo + [source], 1)[2]
                sums.append(total)
            sums.sort()
            collection = sums[len(sums) // 2]
            ok = collection < 0.2
            missed = missed or not ok
            print("%-50s %9s %9s %9.3f %8s  %s" % ("the collection, %d files, 1 worker each" % len(sources), "", "",
                                                 collection, "", "" if ok else "   <- target missed"))
        return 1 if missed else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
