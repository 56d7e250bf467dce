"""``python -m parsetta``: trd2html's conversion, options, messages and exit statuses."""

from __future__ import annotations

import pathlib
import subprocess
import sys
from typing import Dict, List

from conftest import Trd2Html


def run(args: List[str], cwd: pathlib.Path) -> subprocess.CompletedProcess[bytes]:
    return subprocess.run(
        [sys.executable, "-m", "parsetta", *args], cwd=cwd, capture_output=True, check=False
    )


def archive(folder: pathlib.Path, documents: Dict[str, bytes]) -> None:
    (folder / "arc" / "sub").mkdir(parents=True)
    (folder / "arc" / "a.trd").write_bytes(documents["sample"])
    (folder / "arc" / "sub" / "B.TRD").write_bytes(documents["sample"])
    (folder / "arc" / "sub" / "bad.trd").write_bytes(b"not a document")
    (folder / "arc" / "sub" / "empty.trd").write_bytes(b"")
    (folder / "arc" / "odd\x1b[2J.trd").write_bytes(documents["sample"])


def test_converts_and_reports_as_trd2html(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, trd2html: Trd2Html
) -> None:
    for name in ("python", "cli"):
        (tmp_path / name).mkdir()
        archive(tmp_path / name, documents)
    args = ["--farsi-yeh", "-j", "4", "-d", "out", "--report", "run.csv", "arc", "missing.trd"]
    ours = run(["-q", *args], tmp_path / "python")
    theirs = trd2html.run(args, tmp_path / "cli")

    assert (ours.returncode, theirs.returncode) == (1, 1)
    assert ours.stderr == theirs.stderr.replace(b"trd2html: ", b"parsetta: ")
    for page in ("out/a.html", "out/sub/B.html", "out/odd\x1b[2J.html", "run.csv"):
        assert (tmp_path / "python" / page).read_bytes() == (tmp_path / "cli" / page).read_bytes()
    assert not (tmp_path / "python" / "out" / "sub" / "bad.html").exists()

    # Nothing newer: everything up to date, as trd2html counts it.
    again = run(["--update", "-d", "out", "arc/a.trd"], tmp_path / "python")
    assert again.returncode == 0
    assert again.stderr.startswith(b"parsetta: 0 converted, 0 failed, 1 up to date in ")


def test_standard_output_and_command_line_mistakes(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, trd2html: Trd2Html
) -> None:
    (tmp_path / "a.trd").write_bytes(documents["sample"])
    (tmp_path / "nomark.htm").write_text("<html></html>")
    ours = run(["--to", "text", "-o", "-", "a.trd"], tmp_path)
    assert ours.returncode == 0
    assert ours.stdout == trd2html.run(["--to", "text", "-o", "-", "a.trd"], tmp_path).stdout

    # Refused before any document: nothing is created.
    for args, said in [
        (["-t", "nomark.htm", "-d", "out", "a.trd"], b"nomark.htm: has no <!- farsi -> marker"),
        (["-t", "missing.htm", "a.trd"], b"missing.htm: no such file"),
        (["--report", "run.txt", "a.trd"], b"run.txt is not a report file"),
        (["-o", "x.html", "a.trd", "a.trd"], b"takes one DOCUMENT only"),
        (["-j", "0", "a.trd"], b"0 is not a number of documents"),
    ]:
        refused = run(args, tmp_path)
        assert refused.returncode == 2, args
        assert said in refused.stderr, refused.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == ["a.trd", "nomark.htm"]
