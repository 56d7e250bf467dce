"""The choices that shape a document's characters: the digits of Farsi numbers, the code page of
plain runs (held against Python's own codecs), and the numbers of editable documents; each the
same bytes as trd2html's."""

from __future__ import annotations

import io
import pathlib
import zipfile
from typing import Callable, Dict
from xml.etree import ElementTree

import pytest

import parsetta
from conftest import Trd2Html

ARABIC_INDIC = "٠١٢٣٤٥٦٧٨٩"
PERSIAN = "۰۱۲۳۴۵۶۷۸۹"
ASCII = "0123456789"

# Every byte of a code page's upper half but 0xFF, which is a font code in any run.
UPPER_HALF = bytes(range(0x80, 0xFF))

MAIN_PART = {"odt": "content.xml", "docx": "word/document.xml"}


def _main_text(output: bytes, to: str) -> str:
    with zipfile.ZipFile(io.BytesIO(output)) as package:
        assert package.testzip() is None
        return "".join(ElementTree.fromstring(package.read(MAIN_PART[to])).itertext())


@pytest.mark.parametrize(
    "digits, table", [("arabic", ARABIC_INDIC), ("persian", PERSIAN), ("ascii", ASCII)]
)
def test_digits_change_the_digits_alone(
    documents: Dict[str, bytes], digits: str, table: str
) -> None:
    # The map's own digits, each put in the place of its Arabic-Indic twin, order unchanged.
    for name, document in documents.items():
        expected = parsetta.to_text(document).translate(str.maketrans(ARABIC_INDIC, table))
        assert parsetta.to_text(document, digits=digits) == expected, name
        page = parsetta.to_html(document, digits=digits)
        assert page == parsetta.to_html(document).translate(str.maketrans(ARABIC_INDIC, table))


@pytest.mark.parametrize("encoding", parsetta.PLAIN_ENCODINGS)
def test_plain_runs_read_in_a_code_page_as_pythons_codec_reads_them(
    make_document: Callable[[bytes], bytes], encoding: str
) -> None:
    document = make_document(b"[" + UPPER_HALF + b"]\n")
    # A byte the code page leaves undefined is one U+FFFD, as errors="replace" gives it.
    expected = UPPER_HALF.decode(encoding, errors="replace")
    text = parsetta.to_text(document, plain_encoding=encoding)
    assert text == expected + "\n"
    assert expected in parsetta.to_html(document, plain_encoding=encoding)
    for to in MAIN_PART:
        assert expected in _main_text(parsetta.convert(document, to=to, plain_encoding=encoding), to)


def test_code_pages_have_their_usual_names_too(documents: Dict[str, bytes]) -> None:
    latin1 = documents["latin1"]
    assert "café" in parsetta.to_text(latin1, plain_encoding="latin-1")
    assert parsetta.to_text(latin1, plain_encoding="CP1252") == parsetta.to_text(
        latin1, plain_encoding="windows-1252"
    )
    for wrong in ["utf-16", "", "windows-1256"]:
        with pytest.raises(ValueError, match="plain_encoding"):
            parsetta.to_text(latin1, plain_encoding=wrong)
    with pytest.raises(ValueError, match="digits"):
        parsetta.to_text(latin1, digits="hindi")


@pytest.mark.parametrize("to", ["html", "text", "odt", "docx"])
def test_choices_give_trd2htmls_bytes(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, to: str
) -> None:
    for digits in parsetta.DIGITS:
        for encoding in [None, "windows-1252", "cp437"]:
            args = ["--to", to, "--digits", digits]
            args += [] if encoding is None else ["--plain-encoding", encoding]
            expected = trd2html.output(documents["latin1"], args, tmp_path)
            assert (
                parsetta.convert(documents["latin1"], to=to, digits=digits, plain_encoding=encoding)
                == expected
            ), args


@pytest.mark.parametrize("to", ["odt", "docx"])
def test_editable_documents_are_numbered_only_when_asked(
    documents: Dict[str, bytes], to: str
) -> None:
    # A number is a paragraph of its own: "0", "1", ... in front of each paragraph.
    document = documents["sample"]
    plain = _main_text(parsetta.convert(document, to=to), to)
    numbered = _main_text(parsetta.convert(document, to=to, numbers=True), to)
    assert plain == _main_text(parsetta.convert(document, to=to, numbers=False), to)
    assert numbered.startswith("0") and not plain.startswith("0")
    assert len(numbered) > len(plain)
    # The page keeps its numbers unless asked otherwise.
    assert "<tt>0</tt>" in parsetta.to_html(document)
