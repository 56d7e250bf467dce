"""Ctrl-C during convert_files, for real: a Python process converting a large batch is sent
SIGINT in the middle of it."""

from __future__ import annotations

import os
import pathlib
import shutil
import signal
import subprocess
import sys
import time
from typing import Callable

import parsetta

# Documents of about 1 MB, two chunks of 200 running at once: Ctrl-C must stop the chunks that
# are running, not only those still queued.
COUNT = 400
PARAGRAPHS = 18_000

CHILD = """
import pathlib, sys, threading
import parsetta

paths = sorted(pathlib.Path(sys.argv[1]).iterdir())
print("converting", flush=True)
try:
    parsetta.convert_files(paths, sys.argv[2], jobs=2)
except KeyboardInterrupt:
    print("interrupted with", threading.active_count(), "thread(s)", flush=True)
    raise
print("finished", flush=True)
"""


def _has_a_page(folder: pathlib.Path) -> bool:
    if not folder.is_dir():
        return False
    with os.scandir(folder) as entries:
        return any(entry.name.endswith(".html") for entry in entries)


def test_ctrl_c_stops_a_batch_at_once_and_leaves_only_whole_pages(
    make_document: Callable[[bytes], bytes], tmp_path: pathlib.Path
) -> None:
    source = "@font body 280 plain\n@font big 460 bold\n" + (
        "{body}سلام [hello] 2024 {big}یکی بود یکي نبود {body}متن و زیر\n" * PARAGRAPHS
    )
    document = make_document(source.encode())
    archive, out = tmp_path / "archive", tmp_path / "out"
    archive.mkdir()
    first = archive / "000.trd"
    first.write_bytes(document)
    for number in range(1, COUNT):
        os.link(first, archive / f"{number:03}.trd")

    child = subprocess.Popen(
        [sys.executable, "-c", CHILD, str(archive), str(out)],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
    )
    try:
        assert child.stdout is not None and child.stdout.readline() == b"converting\n"
        deadline = time.monotonic() + 60
        while not _has_a_page(out) and child.poll() is None and time.monotonic() < deadline:
            time.sleep(0.001)
        child.send_signal(signal.SIGINT)
        # A hang guard, not a measure of speed: the call ends after the pages being written.
        stdout, stderr = child.communicate(timeout=10)
    finally:
        child.kill()
        child.wait()

    # The exception reached the caller once no thread of the batch was left, and the process
    # ended by it at once, with nothing leaked.
    assert stdout == b"interrupted with 1 thread(s)\n", stderr
    assert child.returncode == -signal.SIGINT
    assert stderr.rstrip().endswith(b"KeyboardInterrupt") and b"leak" not in stderr, stderr
    # No page started after the signal: most of the batch is not converted, the running
    # chunks included. What is there is whole, and no temporary page is left.
    pages = sorted(out.iterdir())
    assert 0 < len(pages) < COUNT // 2
    expected = parsetta.convert(document)
    for page in pages:
        assert page.suffix == ".html" and page.read_bytes() == expected, page
    shutil.rmtree(out)  # a hundred megabytes that pytest would keep
