"""Arguments refused before any work: a path with a NUL (which the system would read as a shorter
path) and strings that are not text."""

from __future__ import annotations

import os
import pathlib
from typing import Callable, Dict, Union

import pytest

import parsetta
from parsetta import _parsetta


class _BytesPathLike:
    """An os.PathLike that gives bytes (pathlib only gives str)."""

    def __init__(self, path: bytes) -> None:
        self.path = path

    def __fspath__(self) -> bytes:
        return self.path


PathForm = Callable[[str], Union[str, bytes, "os.PathLike[str]", _BytesPathLike]]

# Every form a path may take.
FORMS: Dict[str, PathForm] = {
    "str": str,
    "bytes": os.fsencode,
    "Path": pathlib.Path,
    "PathLike of bytes": lambda path: _BytesPathLike(os.fsencode(path)),
}

# Each path argument of each function, given `bad` there and good paths elsewhere (in the
# folder `at`). Cut at the NUL, each bad path names a file that exists.
CALLS: Dict[str, Callable[[pathlib.Path, object], object]] = {
    "convert_file document": lambda at, bad: parsetta.convert_file(bad, at / "out.html"),
    "convert_file output": lambda at, bad: parsetta.convert_file(at / "good.trd", bad),
    "convert_file template": lambda at, bad: parsetta.convert_file(
        at / "good.trd", at / "out.html", template=bad
    ),
    "convert_files document": lambda at, bad: parsetta.convert_files(
        [at / "good.trd", bad], at / "out"
    ),
    "convert_files output_dir": lambda at, bad: parsetta.convert_files([at / "good.trd"], bad),
    "convert_files template": lambda at, bad: parsetta.convert_files(
        [at / "good.trd"], at / "out", template=bad
    ),
}

# The bad path of each argument: what the system would open instead is the part before the NUL.
BAD_PATHS = {
    "document": "good.trd\0.trd",
    "output": "notes.conf\0.html",
    "output_dir": "out\0dir",
    "template": "page.htm\0.htm",
}


def _snapshot(folder: pathlib.Path) -> Dict[str, bytes]:
    return {
        str(p.relative_to(folder)): b"" if p.is_dir() else p.read_bytes()
        for p in sorted(folder.rglob("*"))
    }


@pytest.mark.parametrize(
    "call, form",
    [
        (call, form)
        for call in CALLS
        for form in FORMS
        # A template given as str or bytes is the template's text, not a path.
        if not (call.endswith("template") and form in ("str", "bytes"))
    ],
)
def test_a_path_with_a_nul_is_refused_before_anything_is_opened(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, call: str, form: str
) -> None:
    argument = call.split()[-1]
    (tmp_path / "good.trd").write_bytes(documents["sample"])
    (tmp_path / "notes.conf").write_bytes(b"settings = kept\n")
    (tmp_path / "page.htm").write_text("<html><!- farsi -></html>")
    before = _snapshot(tmp_path)
    bad = FORMS[form](str(tmp_path / BAD_PATHS[argument]))
    with pytest.raises(ValueError, match="^embedded null byte$"):
        CALLS[call](tmp_path, bad)
    # Nothing created, nothing replaced: not even the output folder or the good document's page.
    assert _snapshot(tmp_path) == before


def test_the_native_module_refuses_a_nul_too() -> None:
    # For any caller of the module, not only the package's functions.
    with pytest.raises(ValueError, match="^embedded null byte$"):
        _parsetta.output_path_for(b"letter.trd\0.x", "html")


# A string argument holding a lone surrogate (what os.fsdecode gives for bytes that are not
# UTF-8), and what the error says of it.
SURROGATES = {
    "format": (
        {"to": "html\udce9"},
        r"^to='html\\udce9' holds a lone surrogate \(U\+DCE9 at index 4\)",
    ),
    "font": (
        {"to": "odt", "font": "caf\udce9"},
        r"^font='caf\\udce9' holds a lone surrogate \(U\+DCE9 at index 3\)",
    ),
    "font, a high surrogate": (
        {"to": "docx", "font": "\ud83d"},
        r"^font='\\ud83d' holds a lone surrogate \(U\+D83D at index 0\)",
    ),
    "template": (
        {"template": "<!- farsi -> caf\udce9"},
        r"^template holds a lone surrogate \(U\+DCE9 at index 16\)",
    ),
}


@pytest.mark.parametrize("case", SURROGATES)
def test_a_string_that_is_not_text_raises_value_error_saying_so(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, case: str
) -> None:
    options, message = SURROGATES[case]
    (tmp_path / "good.trd").write_bytes(documents["sample"])
    calls: Dict[str, Callable[[], object]] = {
        "convert": lambda: parsetta.convert(documents["sample"], **options),
        "convert_file": lambda: parsetta.convert_file(tmp_path / "good.trd", **options),
        "convert_files": lambda: parsetta.convert_files(
            [tmp_path / "good.trd"], tmp_path / "out", **options
        ),
    }
    if "template" in options:
        calls["to_html"] = lambda: parsetta.to_html(documents["sample"], **options)
    for call in calls.values():
        with pytest.raises(ValueError, match=message + r", which is not a character$"):
            call()
    assert [p.name for p in tmp_path.iterdir()] == ["good.trd"]
