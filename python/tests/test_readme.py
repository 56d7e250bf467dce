"""The README's Python examples, run as they are on generated documents."""

from __future__ import annotations

import contextlib
import io
import os
import pathlib
import re
from typing import Dict, List

import pytest

import parsetta
from conftest import REPO


def readme_examples() -> List[str]:
    readme = (REPO / "README.md").read_text(encoding="utf-8")
    section = readme.split("\n## From Python\n", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"```python\n(.*?)```", section, re.DOTALL)


def test_the_readme_has_the_three_examples() -> None:
    assert len(readme_examples()) == 3


@pytest.fixture
def folder(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, monkeypatch: pytest.MonkeyPatch
) -> pathlib.Path:
    """The files the examples name, in the working folder."""
    monkeypatch.chdir(tmp_path)
    (tmp_path / "letter.trd").write_bytes(documents["sample"])
    (tmp_path / "page.htm").write_text("<html><body><!- farsi -></body></html>\n")
    (tmp_path / "archive").mkdir()
    for name, document in documents.items():
        (tmp_path / "archive" / f"{name}.trd").write_bytes(document)
    (tmp_path / "archive" / "broken.trd").write_bytes(b"not a document")
    # As real archives hold them: a subfolder, and a name in capitals from DOS.
    (tmp_path / "archive" / "1370").mkdir()
    (tmp_path / "archive" / "1370" / "NOWRUZ.TRD").write_bytes(documents["sample"])
    return tmp_path


def run(example: str) -> str:
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(example, "README.md", "exec"), {"__name__": "__readme__"})
    return printed.getvalue()


def test_one_document_to_text(folder: pathlib.Path, documents: Dict[str, bytes]) -> None:
    first_line = parsetta.to_text(documents["sample"], farsi_yeh=True).splitlines()[0]
    assert run(readme_examples()[0]) == first_line + "\n"


def test_a_folder_to_text_files_in_groups(
    folder: pathlib.Path, documents: Dict[str, bytes]
) -> None:
    broken = os.path.join("archive", "broken.trd")
    assert run(readme_examples()[1]) == f"{broken}: Input file is not Tovarel file!\n"
    for name, document in documents.items():
        written = folder / "archive" / f"{name}.txt"
        assert written.read_bytes() == parsetta.convert(document, to="text")
    assert not (folder / "archive" / "broken.txt").exists()
    nowruz = folder / "archive" / "1370" / "NOWRUZ.txt"
    assert nowruz.read_bytes() == parsetta.convert(documents["sample"], to="text")


def test_a_document_to_html_with_a_template(
    folder: pathlib.Path, documents: Dict[str, bytes]
) -> None:
    run(readme_examples()[2])
    template = (folder / "page.htm").read_text()
    expected = parsetta.convert(documents["sample"], template=template, font_sizes=True)
    assert (folder / "letter.html").read_bytes() == expected
