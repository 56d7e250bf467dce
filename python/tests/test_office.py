"""The editable documents (odt, docx): trd2html's bytes for every option, zip files of the
right kind, and the options that do not go with them refused as trd2html refuses them."""

from __future__ import annotations

import io
import itertools
import pathlib
import re
import zipfile
from typing import Callable, Dict, List, Optional
from xml.etree import ElementTree

import pytest

import parsetta
from conftest import Trd2Html

OFFICE = ["odt", "docx"]


@pytest.mark.parametrize("to", OFFICE)
def test_office_documents_are_trd2htmls_for_every_option(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, to: str
) -> None:
    fonts: List[Optional[str]] = [None, "Vazirmatn"]
    for name, document in documents.items():
        for numbers, farsi_yeh, font_sizes, font in itertools.product(
            [True, False], [True, False], [True, False], fonts
        ):
            args = [
                "--to", to,
                "--numbers" if numbers else "--no-numbers",
                "--farsi-yeh" if farsi_yeh else "--arabic-yeh",
                "--font-size" if font_sizes else "--no-font-size",
                *(["--font", font] if font is not None else []),
            ]
            expected = trd2html.output(document, args, tmp_path)
            converted = parsetta.convert(
                document, to=to, numbers=numbers, farsi_yeh=farsi_yeh, font_sizes=font_sizes,
                font=font,
            )
            assert converted == expected, f"{name} {args}"


def test_office_documents_are_zip_files_of_their_kind(documents: Dict[str, bytes]) -> None:
    odt = zipfile.ZipFile(io.BytesIO(parsetta.convert(documents["sample"], to="odt")))
    first = odt.infolist()[0]
    assert first.filename == "mimetype"
    assert first.compress_type == zipfile.ZIP_STORED
    assert odt.read("mimetype") == b"application/vnd.oasis.opendocument.text"
    assert odt.testzip() is None

    docx = zipfile.ZipFile(
        io.BytesIO(parsetta.convert(documents["sample"], to="docx", font="Vazirmatn"))
    )
    assert "[Content_Types].xml" in docx.namelist()
    assert docx.testzip() is None
    # The font chosen is the one the document names.
    assert any(b'"Vazirmatn"' in docx.read(entry) for entry in docx.namelist())


@pytest.mark.parametrize("to", OFFICE)
def test_convert_file_writes_office_documents_under_trd2htmls_name(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, to: str
) -> None:
    (tmp_path / "letter.trd").write_bytes(documents["styles"])
    written = parsetta.convert_file(tmp_path / "letter.trd", to=to, font="Vazirmatn")
    assert written == tmp_path / f"letter.{to}"
    expected = trd2html.output(documents["styles"], ["--to", to, "--font", "Vazirmatn"], tmp_path)
    assert written.read_bytes() == expected


# Options with a format that would ignore them, and trd2html's arguments for the same.
REFUSED = {
    "font with html": (dict(to="html", font="Vazirmatn"), ["--font", "Vazirmatn"]),
    "font with text": (dict(to="text", font="Vazirmatn"), ["--to", "text", "--font", "Vazirmatn"]),
    "template with odt": (dict(to="odt", template="<!- farsi ->"), ["--to", "odt", "-t", "t.htm"]),
    "escaping with docx": (dict(to="docx", escape_plain=True), ["--to", "docx", "--escape-plain"]),
}


@pytest.mark.parametrize("case", REFUSED)
def test_options_the_format_would_ignore_are_refused(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, case: str
) -> None:
    options, args = REFUSED[case]
    (tmp_path / "t.htm").write_text("<!- farsi ->")
    (tmp_path / "in.trd").write_bytes(documents["bare"])
    assert trd2html.run([*args, "in.trd"], tmp_path).returncode == 2
    for call in (
        lambda: parsetta.convert(documents["bare"], **options),  # type: ignore[arg-type]
        lambda: parsetta.convert_file(tmp_path / "in.trd", **options),  # type: ignore[arg-type]
        lambda: parsetta.convert_files([tmp_path / "in.trd"], **options),  # type: ignore[arg-type]
    ):
        with pytest.raises(ValueError):
            call()
    assert sorted(p.name for p in tmp_path.iterdir()) == ["in.trd", "t.htm"]


# Font names the editable documents cannot hold as they are: refused as trd2html refuses them,
# with the engine's reason, before anything is written.
BAD_FONTS = {
    "empty": ("", "font: the name is empty"),
    "a control character": ("a\x01b", "font: the name holds a control character"),
    "a line feed": ("two\nlines", "font: the name holds a control character"),
    "U+FFFE": ("x\ufffe", "font: the name holds a control character, U+FFFE or U+FFFF"),
    "a C1 control": ("next\x85line", "font: the name holds a control character"),
}


@pytest.mark.parametrize("case", BAD_FONTS)
def test_font_names_xml_cannot_hold_are_refused(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, case: str
) -> None:
    font, message = BAD_FONTS[case]
    (tmp_path / "in.trd").write_bytes(documents["bare"])
    assert trd2html.run(["--to", "docx", "--font", font, "in.trd"], tmp_path).returncode == 2
    for to in OFFICE:
        for call in (
            lambda: parsetta.convert(documents["bare"], to=to, font=font),
            lambda: parsetta.convert_file(tmp_path / "in.trd", to=to, font=font),
            lambda: parsetta.convert_files([tmp_path / "in.trd"], to=to, font=font),
        ):
            with pytest.raises(ValueError, match=re.escape(message)):
                call()
    assert [p.name for p in tmp_path.iterdir()] == ["in.trd"]


@pytest.mark.parametrize("to", OFFICE)
def test_a_font_name_with_markup_and_persian_keeps_the_styles_well_formed(
    documents: Dict[str, bytes], to: str
) -> None:
    font = 'Vazir & <Co> "Sans" وزیر'
    package = zipfile.ZipFile(io.BytesIO(parsetta.convert(documents["sample"], to=to, font=font)))
    part = "styles.xml" if to == "odt" else "word/styles.xml"
    styles = ElementTree.fromstring(package.read(part))
    named = {value for element in styles.iter() for value in element.attrib.values()}
    assert font in named


def test_a_document_past_the_limit_of_its_format_raises_too_large_error(
    make_document: Callable[[bytes], bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    # A look switched for every letter, repeated until the DOCX's main part would pass 4 GiB
    # (the growth of a small one tells how many times): refused before anything is written,
    # with the reason trd2html gives, at the cost of counting the document's bytes.
    fonts = "@font a 700 bold\n@font b 1400 italic\n"
    one = make_document(f"{fonts}{{a}}ب{{b}}ب\n".encode())
    two = make_document(f"{fonts}{{a}}ب{{b}}ب{{a}}ب{{b}}ب\n".encode())
    size = len(two) - len(one)
    end = next(i for i, (a, b) in enumerate(zip(one, two)) if a != b)
    unit = two[end - size : end]
    assert two[end : end + size] == unit

    def repeated(times: int) -> bytes:
        return two[:end] + unit * (times - 1) + two[end:]

    def main_part(times: int) -> int:
        package = zipfile.ZipFile(io.BytesIO(parsetta.convert(repeated(times), to="docx")))
        return package.getinfo("word/document.xml").file_size

    growth = (main_part(2000) - main_part(1000)) / 1000
    document = repeated(int(2**32 / growth) + 1)
    detail = "the document's text is too large for DOCX: its part would pass 4 GiB"

    with pytest.raises(parsetta.TooLargeError) as raised:
        parsetta.convert(document, to="docx")
    assert raised.value.outcome == parsetta.Outcome.OUT_WRITE_FAILED
    assert raised.value.detail == detail
    assert str(raised.value) == f"Failed to write OUT-file! ({detail})"

    (tmp_path / "large.trd").write_bytes(document)
    with pytest.raises(parsetta.TooLargeError, match=re.escape(detail)):
        parsetta.convert_file(tmp_path / "large.trd", to="docx")
    [result] = parsetta.convert_files([tmp_path / "large.trd"], tmp_path / "out", to="docx")
    assert isinstance(result.error, parsetta.TooLargeError)
    assert result.detail == detail
    assert sorted(p.name for p in tmp_path.iterdir()) == ["large.trd", "out"]
    assert list((tmp_path / "out").iterdir()) == []
    run = trd2html.run(["--to", "docx", "large.trd"], tmp_path)
    assert run.stderr.decode() == f"trd2html: large.trd: Failed to write OUT-file! ({detail})\n"
