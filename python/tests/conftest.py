"""What the tests of the parsetta package share: the built trd2html that gives the expected
bytes, and the project's document builder (examples/make-sample) that writes the documents.

Both are found through PARSETTA_TRD2HTML and PARSETTA_MAKE_SAMPLE (python/test.sh sets them),
or else in build/release of this repository.
"""

from __future__ import annotations

import os
import pathlib
import subprocess
from typing import Callable, Dict, List, Sequence

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
SAMPLE = REPO / "examples" / "sample.trd"

# Readable documents for make-sample (format in examples/sample.txt): each option of the
# converter changes at least one of them.
SOURCES: Dict[str, bytes] = {
    # Fonts of every style, sizes on both sides of 300, digits, both YEH forms, HTML specials
    # in a plain run and in a Farsi run.
    "styles": """\
@font big 460 bold
@font body 280 plain
@font slanted 350 italic
@font under 280 underline
@font struck 320 strike
{big}سلام 12
{body}متن {slanted}کج{body} و {under}زیر{body} و {struck}خط{body} [a<b & "c">d] پایان 345
{body}یکی بود یکي نبود «<>»
""".encode(),
    # A plain run in Latin-1 (not UTF-8) and markup in a plain run.
    "latin1": "@font body 280 plain\n{body}کافه [caf".encode()
    + b"\xe9"
    + " <i>x</i>] 7\n".encode(),
    # No fonts: one short paragraph.
    "bare": "سلام [hello] 2024\n".encode(),
}


def _tool(variable: str, default: str) -> pathlib.Path:
    path = pathlib.Path(os.environ.get(variable, REPO / default))
    if not os.access(path, os.X_OK):
        pytest.exit(f"{path} is not built: build it, or set {variable}", returncode=3)
    return path


@pytest.fixture(scope="session")
def trd2html_path() -> pathlib.Path:
    return _tool("PARSETTA_TRD2HTML", "build/release/src/cli/trd2html")


@pytest.fixture(scope="session")
def make_document(tmp_path_factory: pytest.TempPathFactory) -> Callable[[bytes], bytes]:
    """The document that make-sample builds from a readable source."""
    make_sample = _tool("PARSETTA_MAKE_SAMPLE", "build/release/examples/make-sample")
    folder = tmp_path_factory.mktemp("sources")

    def make(source: bytes) -> bytes:
        (folder / "source.txt").write_bytes(source)
        subprocess.run([make_sample, folder / "source.txt", folder / "made.trd"], check=True)
        return (folder / "made.trd").read_bytes()

    return make


@pytest.fixture(scope="session")
def documents(make_document: Callable[[bytes], bytes]) -> Dict[str, bytes]:
    """Every test document by name: the generated ones and the bundled sample."""
    made = {"sample": SAMPLE.read_bytes()}
    for name, source in SOURCES.items():
        made[name] = make_document(source)
    return made


class Trd2Html:
    """Runs the real trd2html."""

    def __init__(self, path: pathlib.Path) -> None:
        self.path = path

    def run(self, args: Sequence[object], cwd: pathlib.Path) -> subprocess.CompletedProcess[bytes]:
        return subprocess.run(
            [self.path, "-q", *map(str, args)], cwd=cwd, capture_output=True, check=False
        )

    def output(self, document: bytes, args: List[str], folder: pathlib.Path) -> bytes:
        """What trd2html writes for `document` with `args` (on standard output)."""
        (folder / "in.trd").write_bytes(document)
        result = self.run([*args, "-o", "-", "in.trd"], folder)
        assert result.returncode == 0, result.stderr
        return result.stdout


@pytest.fixture(scope="session")
def trd2html(trd2html_path: pathlib.Path) -> Trd2Html:
    return Trd2Html(trd2html_path)
