#!/usr/bin/env python3
"""The Python package on the bench archive (5,000 documents of 1 to 48 KiB, the one that
bench/compare converts): a pool of 1 thread against 2 (the engine lets go of the GIL, so two
threads should convert nearly twice as fast on 2 cores), and against `trd2html -j 2` on the
same files, with `convert_files` (pages committed in groups, as trd2html commits them) against
`convert_file` (each page flushed on its own).

    usage: python bench/python-speed.py [RUNS]     (default 5; medians of RUNS paired rounds)

Run it with a Python that has the package installed (`pip install .`), after building trd2html
and make_bench_documents (`cmake --build build/release --target trd2html make_bench_documents`);
PARSETTA_TRD2HTML and PARSETTA_MAKE_DOCUMENTS name other builds. One unmeasured round first
brings the files into the page cache; then each round runs every measurement once, in turns.
Before each run the last run's outputs are removed and `sync` empties the disk's queue, outside
the clock. See bench/README.md.
"""

from __future__ import annotations

import os
import pathlib
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from typing import Callable, Dict, List

import parsetta

REPO = pathlib.Path(__file__).resolve().parents[1]
TRD2HTML = os.environ.get("PARSETTA_TRD2HTML", str(REPO / "build/release/src/cli/trd2html"))
MAKE_DOCUMENTS = os.environ.get(
    "PARSETTA_MAKE_DOCUMENTS", str(REPO / "build/release/bench/make_bench_documents")
)
DOCUMENTS = 5000


def in_memory(threads: int, documents: List[pathlib.Path], _: pathlib.Path) -> None:
    """Each document read and converted to its page in memory: what a corpus builder does."""

    def one(document: pathlib.Path) -> int:
        return len(parsetta.convert(document.read_bytes()))

    with ThreadPoolExecutor(threads) as pool:
        sum(pool.map(one, documents))


def to_files(threads: int, documents: List[pathlib.Path], out: pathlib.Path) -> None:
    """Each page written to its own file (not flushed), as a script would."""
    out.mkdir()

    def one(document: pathlib.Path) -> None:
        (out / (document.stem + ".html")).write_bytes(parsetta.convert(document.read_bytes()))

    with ThreadPoolExecutor(threads) as pool:
        list(pool.map(one, documents))


def with_convert_file(threads: int, documents: List[pathlib.Path], out: pathlib.Path) -> None:
    """convert_file: each page replaced atomically and flushed on its own."""
    out.mkdir()

    def one(document: pathlib.Path) -> None:
        parsetta.convert_file(document, out / (document.stem + ".html"))

    with ThreadPoolExecutor(threads) as pool:
        list(pool.map(one, documents))


def with_convert_files(jobs: int, documents: List[pathlib.Path], out: pathlib.Path) -> None:
    """convert_files: the pages flushed in groups and renamed into place, as trd2html does."""
    results = parsetta.convert_files(documents, out, jobs=jobs)
    assert all(result.ok for result in results)


def trd2html(jobs: int, documents: List[pathlib.Path], out: pathlib.Path) -> None:
    """trd2html -j N -d OUT: pages flushed in groups, renamed into place."""
    subprocess.run([TRD2HTML, "-q", "-j", str(jobs), "-d", out, *documents], check=True)


MEASUREMENTS: Dict[str, Callable[[List[pathlib.Path], pathlib.Path], None]] = {
    "python, in memory, 1 thread": lambda d, o: in_memory(1, d, o),
    "python, in memory, 2 threads": lambda d, o: in_memory(2, d, o),
    "python, to files, 1 thread": lambda d, o: to_files(1, d, o),
    "python, to files, 2 threads": lambda d, o: to_files(2, d, o),
    "python, convert_file, 2 threads": lambda d, o: with_convert_file(2, d, o),
    "python, convert_files, 1 job": lambda d, o: with_convert_files(1, d, o),
    "python, convert_files, 2 jobs": lambda d, o: with_convert_files(2, d, o),
    "trd2html -j 1": lambda d, o: trd2html(1, d, o),
    "trd2html -j 2": lambda d, o: trd2html(2, d, o),
}


def cpu_seconds() -> float:
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def main() -> int:
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    times: Dict[str, List[float]] = {name: [] for name in MEASUREMENTS}
    # CPU seconds (this process and trd2html) per wall second: above 1 only when the threads
    # run at the same time, so it shows the GIL let go even when other work slows the clock.
    cores: Dict[str, List[float]] = {name: [] for name in MEASUREMENTS}
    with tempfile.TemporaryDirectory(prefix="parsetta-python-bench.") as work:
        archive = pathlib.Path(work) / "archive"
        archive.mkdir()
        subprocess.run([MAKE_DOCUMENTS, "archive", str(DOCUMENTS), archive], check=True)
        documents = sorted(archive.glob("*.trd"))
        out = pathlib.Path(work) / "out"
        load = os.getloadavg()[0]
        for round_number in range(runs + 1):
            print(f"Round {round_number} of {runs}...", file=sys.stderr)
            for name, measure in MEASUREMENTS.items():
                shutil.rmtree(out, ignore_errors=True)
                os.sync()
                cpu = cpu_seconds()
                start = time.perf_counter()
                measure(documents, out)
                wall = time.perf_counter() - start
                if round_number > 0:
                    times[name].append(wall)
                    cores[name].append((cpu_seconds() - cpu) / wall)
        size = sum(d.stat().st_size for d in documents)

    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"{DOCUMENTS} documents, {size / 2**20:.0f} MiB; medians of {runs} paired runs; "
          f"load average {load:.1f} before, {os.getloadavg()[0]:.1f} after")
    print(f"{'what':34} {'seconds':>8} {'MB/s':>6} {'cores used':>10}")
    for name, seconds in median.items():
        used = statistics.median(cores[name])
        print(f"{name:34} {seconds:8.3f} {size / seconds / 1e6:6.0f} {used:10.2f}")

    def ratio(slow: str, fast: str) -> float:
        return median[slow] / median[fast]

    print()
    print(f"{'goal':52} {'measured':>8}  target")
    goals = [
        ("in memory, 2 threads over 1 thread", ratio("python, in memory, 1 thread",
                                                      "python, in memory, 2 threads"), ">= 1.8x"),
        ("to files, 2 threads over 1 thread", ratio("python, to files, 1 thread",
                                                     "python, to files, 2 threads"), ">= 1.8x"),
        ("trd2html -j 2 over python to files, 2 threads", ratio("python, to files, 2 threads",
                                                                "trd2html -j 2"), "<= 1.3x"),
        ("trd2html -j 2 over python convert_file, 2 threads",
         ratio("python, convert_file, 2 threads", "trd2html -j 2"), "<= 1.3x"),
        ("trd2html -j 2 over python convert_files, 2 jobs",
         ratio("python, convert_files, 2 jobs", "trd2html -j 2"), "<= 1.3x"),
    ]
    for goal, value, target in goals:
        bound = float(target[3:-1])
        met = value >= bound if target.startswith(">=") else value <= bound
        print(f"{goal:52} {value:7.2f}x  {target}  {'met' if met else 'NOT MET'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
