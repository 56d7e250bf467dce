"""Failures raise ConversionError's subclasses with the exact status; a document cut short
warns and still gives its text."""

from __future__ import annotations

import errno
import mmap
import os
import pathlib
import pickle
import warnings
from typing import Callable, Dict, List, Type

import pytest

import parsetta
from conftest import Trd2Html

MAX_DOCUMENT_SIZE = 2**31 - 2


def _too_large(folder: pathlib.Path) -> mmap.mmap:
    # A sparse file: the size is refused before any of it is read, so nothing is allocated.
    path = folder / "huge.trd"
    with open(path, "wb") as file:
        file.truncate(MAX_DOCUMENT_SIZE)
    with open(path, "rb") as file:
        return mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)


# data (from the documents and a temporary folder), template, the error, its outcome and status.
CASES = {
    "empty": (
        lambda docs, _: b"",
        None,
        parsetta.NotTovarelError,
        parsetta.Outcome.NOT_TOVAREL,
        "Input file is not Tovarel file!",
    ),
    "another kind of file": (
        lambda docs, _: b"%PDF-1.4\n" + bytes(range(256)),
        None,
        parsetta.NotTovarelError,
        parsetta.Outcome.NOT_TOVAREL,
        "Input file is not Tovarel file!",
    ),
    "too large": (
        lambda docs, folder: _too_large(folder),
        None,
        parsetta.TooLargeError,
        parsetta.Outcome.TOO_LARGE,
        "TRD-file is too large!",
    ),
    "template without the marker": (
        lambda docs, _: docs["bare"],
        "<html><!- farsi -></html>".replace("farsi", "persian"),
        parsetta.NoMarkerError,
        parsetta.Outcome.NO_MARKER,
        "HTM-file has no <!- farsi -> marker!",
    ),
}


@pytest.mark.parametrize("case", CASES)
def test_each_failure_raises_its_error_with_the_exact_status(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, case: str
) -> None:
    make_data, template, error, outcome, status = CASES[case]
    data = make_data(documents, tmp_path)
    calls: Dict[str, Callable[[], object]] = {
        "convert": lambda: parsetta.convert(data, template=template),
        "to_html": lambda: parsetta.to_html(data, template=template),
    }
    if template is None:
        calls["to_text"] = lambda: parsetta.to_text(data)
        calls["convert to text"] = lambda: parsetta.convert(data, to="text")
    for name, call in calls.items():
        with pytest.raises(error) as raised:
            call()
        assert isinstance(raised.value, parsetta.ConversionError), name
        assert raised.value.outcome is outcome, name
        assert raised.value.status == status, name
        assert str(raised.value) == status, name
        assert raised.value.path is None and raised.value.detail == "", name


def test_status_is_what_trd2html_reports(trd2html: Trd2Html, tmp_path: pathlib.Path) -> None:
    (tmp_path / "bad.trd").write_bytes(b"not a document")
    result = trd2html.run(["bad.trd"], tmp_path)
    with pytest.raises(parsetta.NotTovarelError) as raised:
        parsetta.to_text(b"not a document")
    assert result.stderr.decode() == f"trd2html: bad.trd: {raised.value.status}\n"


def test_errors_survive_pickling() -> None:
    error = parsetta.FileError(parsetta.Outcome.OUT_WRITE_FAILED, "disk full", "a/b.trd")
    copy = pickle.loads(pickle.dumps(error))
    assert type(copy) is parsetta.FileError
    assert (copy.outcome, copy.status, copy.detail, copy.path, str(copy)) == (
        parsetta.Outcome.OUT_WRITE_FAILED,
        "Failed to write OUT-file!",
        "disk full",
        "a/b.trd",
        "a/b.trd: Failed to write OUT-file! (disk full)",
    )
    # One with the system's error stays the OSError subclass of that error.
    missing = parsetta._errors.error_for(
        parsetta.Outcome.TRD_OPEN_FAILED, os.strerror(errno.ENOENT), "a.trd", errno.ENOENT, "a.trd"
    )
    copy = pickle.loads(pickle.dumps(missing))
    assert type(copy) is type(missing) and isinstance(copy, FileNotFoundError)
    assert (copy.errno, copy.strerror, copy.filename, str(copy)) == (
        errno.ENOENT,
        os.strerror(errno.ENOENT),
        "a.trd",
        "a.trd: Failed to open TRD-file! (No such file or directory)",
    )


def test_every_outcome_but_done_has_a_status_and_an_error_class() -> None:
    classes: Dict[str, Type[parsetta.ConversionError]] = {}
    for outcome in parsetta.Outcome:
        if outcome is parsetta.Outcome.DONE:
            continue
        error = parsetta.ConversionError(outcome)
        # One form for every status: the line trd2html prints, without CR LF.
        assert error.status and error.status == str(error), outcome
        assert "\r" not in error.status and "\n" not in error.status, outcome
        classes[outcome.name] = type(parsetta._errors.error_for(outcome))
    assert classes["UNEXPECTED"] is parsetta.ConversionError
    assert classes["HTM_AND_OUT_OPEN_FAILED"] is parsetta.FileError
    two_lines = parsetta.ConversionError(parsetta.Outcome.HTM_AND_OUT_OPEN_FAILED)
    assert two_lines.status == "Failed to open HTM-file! Failed to open OUT-file!"


def test_a_document_cut_short_warns_and_gives_what_trd2html_gives(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    cut = documents["styles"][:-5]
    (tmp_path / "cut.trd").write_bytes(cut)
    warned = trd2html.run(["-o", "-", "cut.trd"], tmp_path)
    assert b"cut short" in warned.stderr
    with pytest.warns(parsetta.CutShortWarning, match="cut short"):
        page = parsetta.convert(cut)
    assert page == warned.stdout
    expected_text = trd2html.output(cut, ["--to", "text"], tmp_path)
    with pytest.warns(parsetta.CutShortWarning):
        assert parsetta.to_text(cut).encode() == expected_text
    with pytest.warns(parsetta.CutShortWarning):
        parsetta.to_html(cut)


def test_a_whole_document_does_not_warn(documents: Dict[str, bytes]) -> None:
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for document in documents.values():
            parsetta.to_text(document)


def test_the_warning_points_at_the_callers_line(
    documents: Dict[str, bytes], tmp_path: pathlib.Path
) -> None:
    cut = documents["bare"][:-1]
    (tmp_path / "cut.trd").write_bytes(cut)
    calls: List[Callable[[], object]] = [
        lambda: parsetta.to_text(cut),
        lambda: parsetta.to_html(cut),
        lambda: parsetta.convert(cut),
        lambda: parsetta.convert_file(tmp_path / "cut.trd"),
    ]
    for call in calls:
        with pytest.warns(parsetta.CutShortWarning) as caught:
            call()
        assert caught[0].filename == __file__
