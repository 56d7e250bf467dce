"""convert_file: trd2html's output names and bytes, paths of every kind, and failures that leave
an earlier output as it was."""

from __future__ import annotations

import errno
import os
import pathlib
from typing import Callable, Dict, List

import pytest

import parsetta
from conftest import Trd2Html

TEMPLATE = "<html><body>\n<!- farsi ->\n</body></html>\n"


def test_outputs_are_named_and_written_as_trd2html_does(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    ours, theirs = tmp_path / "ours", tmp_path / "theirs"
    ours.mkdir()
    theirs.mkdir()
    (tmp_path / "page.htm").write_text(TEMPLATE)
    # The document's path in each form, the options, and trd2html's arguments for the same.
    cases: List[tuple[Callable[[pathlib.Path], object], Dict[str, object], List[str]]] = [
        (str, {}, []),
        (os.fsencode, {"to": "text", "farsi_yeh": True}, ["--to", "text", "--farsi-yeh"]),
        (lambda p: p, {"template": TEMPLATE, "numbers": False}, ["-t", "../page.htm", "--no-numbers"]),
        (
            lambda p: p,
            {"template": tmp_path / "page.htm", "font_sizes": True, "escape_plain": True},
            ["-t", "../page.htm", "--font-size", "--escape-plain"],
        ),
    ]
    for number, (form, options, args) in enumerate(cases):
        for folder in (ours, theirs):
            (folder / f"letter{number}.v1.trd").write_bytes(documents["styles"])
        written = parsetta.convert_file(form(ours / f"letter{number}.v1.trd"), **options)
        result = trd2html.run([*args, f"letter{number}.v1.trd"], theirs)
        assert result.returncode == 0, result.stderr
        suffix = "txt" if options.get("to") == "text" else "html"
        assert written == ours / f"letter{number}.v1.{suffix}"
        assert written.read_bytes() == (theirs / written.name).read_bytes(), options


def test_an_output_path_may_be_given_in_any_form(
    documents: Dict[str, bytes], tmp_path: pathlib.Path
) -> None:
    document = tmp_path / "letter.trd"
    document.write_bytes(documents["sample"])
    expected = parsetta.convert(documents["sample"])
    for output in ("out1.htm", b"out2.htm", pathlib.Path("out3.htm")):
        target = tmp_path / os.fsdecode(output)
        assert parsetta.convert_file(document, tmp_path / target.name) == target
        assert target.read_bytes() == expected
    # A name that is not UTF-8 is kept byte for byte.
    odd = os.fsencode(tmp_path) + b"/caf\xe9.trd"
    with open(odd, "wb") as file:
        file.write(documents["bare"])
    written = parsetta.convert_file(odd, to="text")
    assert os.fsencode(written) == os.fsencode(tmp_path) + b"/caf\xe9.txt"
    assert written.read_bytes() == parsetta.convert(documents["bare"], to="text")
    # As str, such a name holds a lone surrogate: a path, unlike a font's name, may.
    assert parsetta.convert_file(os.fsdecode(odd), to="text") == written


# A failing job: how to name the document, the output and the template (in `folder`), the
# error, its outcome, and trd2html's arguments for the same job (None where its command line
# refuses the job before any conversion).
FAILURES = {
    "document missing": ("missing.trd", "out.html", None, parsetta.FileError,
                         parsetta.Outcome.TRD_OPEN_FAILED, ["-o", "out.html", "missing.trd"]),
    "document is a folder": ("folder", "out.html", None, parsetta.FileError,
                             parsetta.Outcome.TRD_OPEN_FAILED, None),
    "not a document": ("bad.trd", "out.html", None, parsetta.NotTovarelError,
                       parsetta.Outcome.NOT_TOVAREL, ["-o", "out.html", "bad.trd"]),
    "template missing": ("good.trd", "out.html", "missing.htm", parsetta.FileError,
                         parsetta.Outcome.HTM_OPEN_FAILED, None),
    # (trd2html refuses such a template, as a missing one, before any document.)
    "template without the marker": ("good.trd", "out.html", "nomarker.htm",
                                    parsetta.NoMarkerError, parsetta.Outcome.NO_MARKER, None),
    "output is a folder": ("good.trd", "folder", None, parsetta.FileError,
                           parsetta.Outcome.OUT_OPEN_FAILED, ["-o", "folder", "good.trd"]),
    "output in a missing folder": ("good.trd", "nowhere/out.html", None, parsetta.FileError,
                                   parsetta.Outcome.OUT_OPEN_FAILED,
                                   ["-o", "nowhere/out.html", "good.trd"]),
    "output replaces the document": ("good.trd", "good.trd", None, parsetta.FileError,
                                     parsetta.Outcome.REPLACES_INPUT,
                                     ["-o", "good.trd", "good.trd"]),
}


@pytest.mark.parametrize("case", FAILURES)
def test_a_failure_raises_its_error_and_changes_no_file(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, case: str
) -> None:
    document, output, template, error, outcome, args = FAILURES[case]
    (tmp_path / "folder").mkdir()
    (tmp_path / "good.trd").write_bytes(documents["sample"])
    (tmp_path / "bad.trd").write_bytes(b"\x00" * 100)
    (tmp_path / "nomarker.htm").write_text("<html></html>")
    if not (tmp_path / output).exists() and (tmp_path / output).parent.exists():
        (tmp_path / output).write_bytes(b"an earlier page")
    before = {p: p.read_bytes() for p in tmp_path.rglob("*") if p.is_file()}

    with pytest.raises(error) as raised:
        parsetta.convert_file(
            tmp_path / document,
            tmp_path / output,
            template=None if template is None else tmp_path / template,
        )
    assert raised.value.outcome is outcome
    assert raised.value.path == str(tmp_path / document)
    assert str(raised.value).startswith(f"{tmp_path / document}: {raised.value.status.strip()}")
    after = {p: p.read_bytes() for p in tmp_path.rglob("*") if p.is_file()}
    assert after == before

    # trd2html reports the same job with the same status.
    if args is None:
        return
    reported = trd2html.run(args, tmp_path).stderr.decode()
    assert f"{raised.value.status.strip()}" in reported, reported


# A failure about a file, as in FAILURES: the OSError subclass it also is (None: only OSError),
# the system's error number (None where the system gave none) and which file it is about.
OS_ERRORS = {
    "document missing": ("missing.trd", "out.html", None, FileNotFoundError, errno.ENOENT,
                         "missing.trd"),
    "document is a folder": ("folder", "out.html", None, IsADirectoryError, errno.EISDIR,
                             "folder"),
    "template missing": ("good.trd", "out.html", "missing.htm", FileNotFoundError, errno.ENOENT,
                         "missing.htm"),
    "template is a folder": ("good.trd", "out.html", "folder", IsADirectoryError, errno.EISDIR,
                             "folder"),
    "output in a missing folder": ("good.trd", "nowhere/out.html", None, FileNotFoundError,
                                   errno.ENOENT, "nowhere/out.html"),
    "output is a folder": ("good.trd", "folder", None, None, None, "folder"),
    "output replaces the document": ("good.trd", "good.trd", None, None, None, "good.trd"),
}


@pytest.mark.parametrize("case", OS_ERRORS)
def test_a_file_error_is_the_oserror_of_the_systems_error(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, case: str
) -> None:
    document, output, template, kind, number, about = OS_ERRORS[case]
    (tmp_path / "folder").mkdir()
    (tmp_path / "good.trd").write_bytes(documents["sample"])
    with pytest.raises(kind or OSError) as raised:
        parsetta.convert_file(
            tmp_path / document,
            tmp_path / output,
            template=None if template is None else tmp_path / template,
        )
    error = raised.value
    assert isinstance(error, parsetta.FileError)
    assert (error.errno, error.filename) == (number, str(tmp_path / about))
    if number is not None:
        # The system's reason, as OSError gives it; the detail as trd2html says it.
        assert error.strerror == os.strerror(number) and error.detail
        assert str(error) == f"{tmp_path / document}: {error.status} ({error.detail})"
    else:
        assert error.strerror is None and type(error) is parsetta.FileError


def test_a_batchs_results_give_the_same_errors(
    documents: Dict[str, bytes], tmp_path: pathlib.Path
) -> None:
    (tmp_path / "good.trd").write_bytes(documents["sample"])
    # (A folder is no document for convert_files: it stands for its tree, as for trd2html.)
    missing, below_a_file = tmp_path / "missing.trd", tmp_path / "good.trd" / "x.trd"
    results = parsetta.convert_files([missing, below_a_file], tmp_path / "out")
    assert [(r.errno, r.filename) for r in results] == [
        (errno.ENOENT, str(missing)),
        (errno.ENOTDIR, str(below_a_file)),
    ]
    assert isinstance(results[0].error, FileNotFoundError)
    assert isinstance(results[1].error, NotADirectoryError)
    assert results[0].detail == results[0].error.detail == "no such file"
    # A template that cannot be read is the template's error.
    page = tmp_path / "missing.htm"
    (result,) = parsetta.convert_files([tmp_path / "good.trd"], tmp_path / "out", template=page)
    assert (result.outcome, result.errno, result.filename) == (
        parsetta.Outcome.HTM_OPEN_FAILED,
        errno.ENOENT,
        str(page),
    )
    assert isinstance(result.error, FileNotFoundError) and result.error.filename == str(page)


def test_a_template_file_may_be_given_to_the_conversions_in_memory(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    # In its own encoding, which only the file keeps: its bytes are copied as they are.
    page = tmp_path / "page.htm"
    page.write_bytes("<html><body>caf\u00e9\n<!- farsi ->\n</body></html>\n".encode("latin-1"))
    expected = trd2html.output(documents["styles"], ["-t", str(page)], tmp_path)
    for form in (page, _BytesPath(os.fsencode(page))):
        assert parsetta.convert(documents["styles"], template=form) == expected
        text = parsetta.to_html(documents["styles"], template=form)
        assert text.encode("utf-8", "surrogateescape") == expected

    # What cannot be read is the template's FileError, at once (a named pipe is not waited on).
    os.mkfifo(tmp_path / "pipe.htm")
    unreadable = {
        "missing.htm": (FileNotFoundError, errno.ENOENT),
        "folder": (IsADirectoryError, errno.EISDIR),
        "pipe.htm": (parsetta.FileError, None),
    }
    (tmp_path / "folder").mkdir()
    for name, (kind, number) in unreadable.items():
        with pytest.raises(kind) as raised:
            parsetta.to_html(documents["styles"], template=tmp_path / name)
        error = raised.value
        assert isinstance(error, parsetta.FileError), name
        assert error.outcome is parsetta.Outcome.HTM_OPEN_FAILED, name
        assert (error.errno, error.filename, error.path) == (number, str(tmp_path / name), None)
    with pytest.raises(ValueError, match="HTML output only"):
        parsetta.convert(documents["styles"], to="text", template=page)


class _BytesPath:
    """An os.PathLike that gives bytes."""

    def __init__(self, path: bytes) -> None:
        self.path = path

    def __fspath__(self) -> bytes:
        return self.path


def test_a_document_cut_short_is_written_with_a_warning_naming_it(
    documents: Dict[str, bytes], tmp_path: pathlib.Path
) -> None:
    document = tmp_path / "cut.trd"
    document.write_bytes(documents["bare"][:-1])
    with pytest.warns(parsetta.CutShortWarning, match=f"^{document}: the document was cut short"):
        written = parsetta.convert_file(document, to="text")
    assert written.read_bytes() == "سلام hello ٢٠٢٤\n".encode()


def test_options_that_make_no_sense_write_nothing(
    documents: Dict[str, bytes], tmp_path: pathlib.Path
) -> None:
    document = tmp_path / "letter.trd"
    document.write_bytes(documents["bare"])
    with pytest.raises(ValueError, match="unknown format"):
        parsetta.convert_file(document, to="odf")
    with pytest.raises(ValueError, match="HTML output only"):
        parsetta.convert_file(document, to="text", template=TEMPLATE)
    assert list(tmp_path.iterdir()) == [document]
