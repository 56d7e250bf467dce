"""Every conversion gives trd2html's bytes, for every option and every kind of buffer."""

from __future__ import annotations

import array
import itertools
import mmap
import pathlib
import re
from concurrent.futures import ThreadPoolExecutor
from typing import Callable, Dict, List

import pytest

import parsetta
from conftest import REPO, Trd2Html

TEMPLATE = "<html><body dir=rtl>\n<!- FARSI ->\n</body></html>\n"

# numbers, farsi_yeh, font_sizes, escape_plain, template: every combination.
HTML_OPTIONS = list(itertools.product([True, False], repeat=4))


def html_args(numbers: bool, farsi_yeh: bool, font_sizes: bool, escape: bool) -> List[str]:
    return [
        "--numbers" if numbers else "--no-numbers",
        "--farsi-yeh" if farsi_yeh else "--arabic-yeh",
        "--font-size" if font_sizes else "--no-font-size",
        *(["--escape-plain"] if escape else []),
    ]


@pytest.mark.parametrize("with_template", [False, True], ids=["built-in page", "template"])
def test_html_is_trd2htmls_for_every_option(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, with_template: bool
) -> None:
    (tmp_path / "page.htm").write_text(TEMPLATE, encoding="utf-8")
    template = TEMPLATE if with_template else None
    for name, document in documents.items():
        for numbers, farsi_yeh, font_sizes, escape in HTML_OPTIONS:
            args = html_args(numbers, farsi_yeh, font_sizes, escape)
            args += ["-t", "page.htm"] if with_template else []
            expected = trd2html.output(document, args, tmp_path)
            options = dict(
                numbers=numbers, farsi_yeh=farsi_yeh, font_sizes=font_sizes, escape_plain=escape
            )
            case = f"{name} {args}"
            assert parsetta.convert(document, template=template, **options) == expected, case
            page = parsetta.to_html(document, template=template, **options)
            assert page.encode("utf-8", "surrogateescape") == expected, case


def test_text_is_trd2htmls(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    for name, document in documents.items():
        for farsi_yeh in (False, True):
            yeh = "--farsi-yeh" if farsi_yeh else "--arabic-yeh"
            expected = trd2html.output(document, ["--to", "text", yeh], tmp_path)
            case = f"{name} {yeh}"
            assert parsetta.convert(document, to="text", farsi_yeh=farsi_yeh) == expected, case
            text = parsetta.to_text(document, farsi_yeh=farsi_yeh)
            assert text.encode("utf-8", "surrogateescape") == expected, case


def test_options_that_do_not_apply_to_text_change_nothing(documents: Dict[str, bytes]) -> None:
    document = documents["styles"]
    assert parsetta.convert(document, to="text", numbers=False, font_sizes=True) == (
        parsetta.convert(document, to="text")
    )


def test_output_that_is_not_utf8_decodes_losslessly(documents: Dict[str, bytes]) -> None:
    # A template in Windows-1256 and a plain run in Latin-1: the str holds lone surrogates
    # for those bytes, and encoding it back gives the exact bytes.
    template = "<html><!- farsi -> پايان</html>".encode("cp1256")
    exact = parsetta.convert(documents["latin1"], template=template)
    page = parsetta.to_html(documents["latin1"], template=template)
    assert "caf\udce9" in page
    assert page.encode("utf-8", "surrogateescape") == exact
    # Text is always Unicode: the byte that is not UTF-8 is U+FFFD, and any file takes it.
    text = parsetta.to_text(documents["latin1"])
    assert text == "\u06a9\u0627\u0641\u0647 caf\ufffd <i>x</i> \u0667\n"
    assert text.encode("utf-8") == parsetta.convert(documents["latin1"], to="text")


def test_template_as_str_is_utf8_and_as_bytes_is_as_given(documents: Dict[str, bytes]) -> None:
    template = "<title>نامه</title><!- farsi ->"
    as_str = parsetta.convert(documents["bare"], template=template)
    assert as_str == parsetta.convert(documents["bare"], template=template.encode("utf-8"))
    assert as_str.startswith("<title>نامه</title>".encode("utf-8"))


# Each kind of buffer made from bytes; `path` is where an mmap keeps its file.
BUFFERS: Dict[str, Callable[[bytes, pathlib.Path], object]] = {
    "bytes": lambda data, _: data,
    "bytearray": lambda data, _: bytearray(data),
    "memoryview": lambda data, _: memoryview(data),
    "memoryview slice": lambda data, _: memoryview(b"ab" + data + b"cd")[2:-2],
    "array": lambda data, _: array.array("B", data),
    "mmap": lambda data, path: _mapped(data, path),
}


def _mapped(data: bytes, path: pathlib.Path) -> mmap.mmap:
    path.write_bytes(data)
    with open(path, "rb") as file:
        return mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)


@pytest.mark.parametrize("kind", BUFFERS)
def test_every_buffer_type_gives_the_same_bytes(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, kind: str
) -> None:
    document = documents["sample"]
    data = BUFFERS[kind](document, tmp_path / "document")
    template = BUFFERS[kind](TEMPLATE.encode(), tmp_path / "template")
    assert parsetta.convert(data, template=template) == parsetta.convert(
        document, template=TEMPLATE
    )
    assert parsetta.to_text(data) == parsetta.to_text(document)


def test_what_is_not_a_contiguous_buffer_is_refused(documents: Dict[str, bytes]) -> None:
    with pytest.raises(TypeError, match="bytes-like object is required, not 'str'"):
        parsetta.to_text("سلام")
    with pytest.raises(TypeError):
        parsetta.to_html(documents["bare"], template=42)
    with pytest.raises(BufferError):
        parsetta.convert(memoryview(documents["sample"])[::2])


def test_the_buffer_is_released_after_converting(documents: Dict[str, bytes]) -> None:
    # A buffer still held would refuse to grow (BufferError), after a success or a failure.
    data = bytearray(documents["sample"])
    parsetta.to_text(data)
    data.extend(b"more")
    template = bytearray(b"no marker")
    with pytest.raises(parsetta.NoMarkerError):
        parsetta.to_html(data, template=template)
    data.extend(b"more")
    template.extend(b"more")


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda d: parsetta.convert(d, to="pdf"), "unknown format 'pdf'; known: 'html', 'text'"),
        (lambda d: parsetta.convert(d, to="text", template=TEMPLATE), "HTML output only"),
        (lambda d: parsetta.convert(d, to="text", escape_plain=True), "HTML output only"),
    ],
    ids=["unknown format", "template for text", "escape for text"],
)
def test_options_that_make_no_sense_raise_value_error(
    documents: Dict[str, bytes], call: Callable[[bytes], object], message: str
) -> None:
    with pytest.raises(ValueError, match=re.escape(message)):
        call(documents["bare"])


def test_version_is_the_projects() -> None:
    cmake = (REPO / "CMakeLists.txt").read_text()
    assert f"project(Parsetta VERSION {parsetta.__version__} " in cmake
    assert parsetta.FORMATS[0] == "html" and "text" in parsetta.FORMATS


def test_help_shows_the_docstrings() -> None:
    for function in (parsetta.to_text, parsetta.to_html, parsetta.convert, parsetta.convert_file):
        assert function.__doc__ and "Raises" in function.__doc__
    assert parsetta.__doc__ and "GIL" in parsetta.__doc__


def test_threads_converting_at_once_give_each_documents_own_bytes(
    documents: Dict[str, bytes],
) -> None:
    jobs = [(document, options) for document in documents.values() for options in HTML_OPTIONS]
    expected = [
        parsetta.convert(
            document, numbers=n, farsi_yeh=y, font_sizes=f, escape_plain=e, template=TEMPLATE
        )
        for document, (n, y, f, e) in jobs
    ]

    def run(job: tuple[bytes, tuple[bool, bool, bool, bool]]) -> bytes:
        document, (n, y, f, e) = job
        return parsetta.convert(
            document, numbers=n, farsi_yeh=y, font_sizes=f, escape_plain=e, template=TEMPLATE
        )

    with ThreadPoolExecutor(max_workers=4) as pool:
        assert list(pool.map(run, jobs * 4)) == expected * 4
