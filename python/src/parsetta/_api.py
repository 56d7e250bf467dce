"""The four conversions: bytes to text, to HTML, to any format's bytes, and file to file; and
the checks and the template handling that the batch of files shares with them."""

from __future__ import annotations

import errno
import os
import pathlib
import stat
import warnings
from typing import TYPE_CHECKING, Optional, Tuple, Union

from . import _parsetta
from ._errors import CutShortWarning, FileError, error_for, failed_file
from ._parsetta import Outcome

if TYPE_CHECKING:
    from typing_extensions import Buffer

    # What a path may be: a str, bytes or any os.PathLike of either.
    PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
    # A template: its text (str, or any buffer in its own encoding) or its file (os.PathLike).
    TemplateArg = Union[str, Buffer, "os.PathLike[str]", "os.PathLike[bytes]", None]

# The output formats by name, in the order of the core's table ("html" first).
FORMATS: Tuple[str, ...] = _parsetta.FORMATS
# The choices of ``digits=`` and the code pages of ``plain_encoding=`` (by their usual names).
DIGITS: Tuple[str, ...] = _parsetta.DIGITS
PLAIN_ENCODINGS: Tuple[str, ...] = _parsetta.PLAIN_ENCODINGS
# The formats that take each option that only some formats take ("template": ("html",)...).
_USING = _parsetta.FORMATS_USING


def _warn_if_cut_short(cut_short: bool, path: Optional[str], stacklevel: int) -> None:
    # `stacklevel` counts from here to the caller of the public function.
    if cut_short:
        where = f"{path}: " if path is not None else ""
        warnings.warn(
            CutShortWarning(
                f"{where}the document was cut short; its last paragraph ends where the "
                "bytes end"
            ),
            stacklevel=stacklevel,
        )


def _require_text(name: str, value: object, shown: bool) -> None:
    # A lone surrogate (what os.fsdecode gives for a name that is not UTF-8) is no character:
    # it has no UTF-8 form to give the engine.
    if not isinstance(value, str):
        return
    try:
        value.encode("utf-8")
    except UnicodeEncodeError as error:
        what = f"{name}={value!r}" if shown else name
        raise ValueError(
            f"{what} holds a lone surrogate (U+{ord(value[error.start]):04X} at index "
            f"{error.start}), which is not a character"
        ) from None


def native_options(
    to: str,
    template: object,
    numbers: Optional[bool],
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
    digits: str,
    plain_encoding: Optional[str],
) -> _parsetta.Options:
    """The options for the native functions. As on trd2html's command line, an option that the
    format ``to`` would ignore is a mistake: ValueError, as for an unknown format, and so is a
    string argument that is not text."""
    _require_text("to", to, shown=True)
    _require_text("font", font, shown=True)
    _require_text("digits", digits, shown=True)
    _require_text("plain_encoding", plain_encoding, shown=True)
    _require_text("template", template, shown=False)
    if to in FORMATS:
        if template is not None and to not in _USING["template"]:
            raise ValueError(f"a template is for HTML output only, not to={to!r}")
        if escape_plain and to not in _USING["escape_plain"]:
            raise ValueError(f"escape_plain is for HTML output only, not to={to!r}")
        if font is not None and to not in _USING["font"]:
            fonts = " and ".join(_USING["font"])
            raise ValueError(f"font is for {fonts} output only, not to={to!r}")
    return _parsetta.options(
        to,
        None if numbers is None else bool(numbers),
        bool(farsi_yeh),
        bool(font_sizes),
        bool(escape_plain),
        font,
        digits,
        plain_encoding,
    )


def path_bytes(path: PathArg) -> bytes:
    """``path`` as bytes for the native functions, which hand it to the system as a C string:
    a NUL would end it there (``"notes.conf\\0.html"`` naming ``notes.conf``), so it is refused
    as Python's own file functions refuse it."""
    encoded = os.fsencode(path)
    if b"\0" in encoded:
        raise ValueError("embedded null byte")
    return encoded


def _template_bytes(template: Union[str, Buffer, None]) -> Optional[Buffer]:
    if isinstance(template, str):
        return template.encode("utf-8")
    return template


def template_args(
    template: Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", None],
) -> Tuple[Optional[Buffer], Optional[bytes]]:
    """(template text, template file) for the native file functions: a PathLike is a file to
    read, a str or bytes the template's text; both None for the built-in page."""
    if isinstance(template, os.PathLike):
        return None, path_bytes(template)
    return _template_bytes(template), None


def _template_error(number: Optional[int], template: str) -> FileError:
    error = error_for(
        Outcome.HTM_OPEN_FAILED, "" if number is None else os.strerror(number), None, number,
        template,
    )
    assert isinstance(error, FileError)
    return error


def _template_file(template: PathArg) -> bytes:
    """The bytes of a template file, read as the file functions read one: only a regular file,
    opened without waiting (a named pipe that no one writes is refused at once). FileError
    (HTM_OPEN_FAILED) about the template otherwise."""
    name = path_bytes(template)
    shown = os.fsdecode(name)
    try:
        descriptor = os.open(name, os.O_RDONLY | os.O_NONBLOCK)
    except OSError as error:
        raise _template_error(error.errno, shown) from None
    try:
        mode = os.fstat(descriptor).st_mode
        if stat.S_ISREG(mode):
            with open(descriptor, "rb", closefd=False) as file:
                return file.read()
        number = errno.EISDIR if stat.S_ISDIR(mode) else None
    except OSError as error:
        number = error.errno
    finally:
        os.close(descriptor)
    raise _template_error(number, shown)


def _convert(
    data: Buffer,
    template: TemplateArg,
    to: str,
    numbers: Optional[bool],
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
    digits: str,
    plain_encoding: Optional[str],
    decode: bool,
) -> Union[str, bytes]:
    """The conversion in memory behind the public functions: str when `decode`, else bytes."""
    options = native_options(
        to, template, numbers, farsi_yeh, font_sizes, escape_plain, font, digits, plain_encoding
    )
    text = _template_file(template) if isinstance(template, os.PathLike) else template
    outcome, cut_short, output, detail = _parsetta.convert(
        data, _template_bytes(text), options, decode
    )
    if outcome != Outcome.DONE:
        raise error_for(outcome, detail)
    _warn_if_cut_short(cut_short, None, stacklevel=4)
    assert output is not None
    return output


def to_text(
    data: Buffer,
    *,
    farsi_yeh: bool = False,
    digits: str = "arabic",
    plain_encoding: Optional[str] = None,
) -> str:
    """The text of the document in ``data``: one line per paragraph, each ended by "\\n".

    ``data`` is anything with the buffer protocol (bytes, bytearray, memoryview, mmap), read
    without a copy. ``farsi_yeh`` gives the Farsi YEH (U+06CC) instead of the Arabic forms.
    ``digits`` is the digits of Farsi numbers: "arabic" (U+0660-U+0669, the character map's),
    "persian" (U+06F0-U+06F9) or "ascii". ``plain_encoding`` is the code page of plain (Latin)
    runs, decoded into UTF-8 (one of ``parsetta.PLAIN_ENCODINGS`` or another name Python's
    codecs give it, such as "cp1252" or "latin-1"); None reads them as UTF-8.
    The text is the words alone: no tags, numbers or character references. Plain (Latin) runs
    without a code page are read as UTF-8, each invalid sequence one U+FFFD (as a browser shows
    the page), and a byte that a code page leaves undefined is U+FFFD too, so the text never
    holds a surrogate and ``text.encode("utf-8")`` is exactly what ``convert(data, to="text")``
    gives with the same options.

    Raises NotTovarelError, TooLargeError (subclasses of ConversionError); warns with
    CutShortWarning when the document was cut short (the text up to its last byte is returned).

    >>> text = parsetta.to_text(pathlib.Path("letter.trd").read_bytes(), farsi_yeh=True)
    """
    text = _convert(
        data, None, "text", None, farsi_yeh, False, False, None, digits, plain_encoding, decode=True
    )
    assert isinstance(text, str)
    return text


def to_html(
    data: Buffer,
    *,
    template: TemplateArg = None,
    numbers: Optional[bool] = None,
    farsi_yeh: bool = False,
    font_sizes: bool = False,
    escape_plain: bool = False,
    digits: str = "arabic",
    plain_encoding: Optional[str] = None,
) -> str:
    """The HTML page of the document in ``data``, as ``trd2html`` writes it.

    ``template`` is the page's whole text holding the marker ``<!- farsi ->`` (any letter
    case): a str (written as UTF-8) or bytes in the template's own encoding, or, as an
    os.PathLike (``pathlib.Path("page.htm")``), a template file read as it is; None is the
    built-in UTF-8 Persian page. ``numbers`` puts a number before each paragraph (else
    ``<p>``; None: the format's own default, numbers in HTML), ``farsi_yeh`` gives the Farsi
    YEH, ``font_sizes`` keeps the documents' font sizes, ``escape_plain`` writes & < > " of
    plain runs as character references; ``digits`` and ``plain_encoding`` are those of
    :func:`to_text` (None: plain runs' bytes copied as they are).

    The page is decoded as UTF-8 with errors="surrogateescape": bytes that are not UTF-8 (a
    template in another encoding, plain runs copied as they are) come back as lone surrogates,
    and ``page.encode("utf-8", "surrogateescape")`` gives back exactly the bytes of
    ``convert(data, ...)``. Use :func:`convert` to get the bytes themselves.

    Raises NotTovarelError, TooLargeError, NoMarkerError (subclasses of ConversionError),
    FileError when a template file cannot be read, and ValueError for a str template holding a
    lone surrogate (give bytes for a template that is not UTF-8); warns with CutShortWarning
    when the document was cut short.
    """
    page = _convert(
        data,
        template,
        "html",
        numbers,
        farsi_yeh,
        font_sizes,
        escape_plain,
        None,
        digits,
        plain_encoding,
        decode=True,
    )
    assert isinstance(page, str)
    return page


def convert(
    data: Buffer,
    *,
    to: str = "html",
    template: TemplateArg = None,
    numbers: Optional[bool] = None,
    farsi_yeh: bool = False,
    font_sizes: bool = False,
    escape_plain: bool = False,
    font: Optional[str] = None,
    digits: str = "arabic",
    plain_encoding: Optional[str] = None,
) -> bytes:
    """The document in ``data`` converted to the format ``to`` (one of ``parsetta.FORMATS``:
    "html", "text", "odt", "docx"), as exact bytes: byte for byte what ``trd2html --to FORMAT``
    writes. "odt" and "docx" give editable documents (OpenDocument text, Word), zip files.

    The options are those of :func:`to_html`; ``template`` and ``escape_plain`` are for HTML
    only (ValueError otherwise), ``numbers`` and ``font_sizes`` do not change text, and
    ``numbers`` None numbers the paragraphs of HTML only (odt and docx are for editing, where a
    number would be a line of text before each paragraph). ``font`` is
    the font that odt and docx documents name (None: Tahoma), for those two only (ValueError
    otherwise); a name that is empty or holds a control character, U+FFFE or U+FFFF raises
    ValueError, as ``trd2html --font`` refuses it.

    Raises ValueError for an unknown format or a str argument holding a lone surrogate (which
    is no character: os.fsdecode gives them for bytes that are not UTF-8), ConversionError's
    subclasses for a document that cannot be converted (FileError for a template file that
    cannot be read); warns with CutShortWarning when the document was cut short.
    """
    output = _convert(
        data,
        template,
        to,
        numbers,
        farsi_yeh,
        font_sizes,
        escape_plain,
        font,
        digits,
        plain_encoding,
        decode=False,
    )
    assert isinstance(output, bytes)
    return output


def convert_file(
    path: PathArg,
    output: Optional[PathArg] = None,
    *,
    to: str = "html",
    template: Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", None] = None,
    numbers: Optional[bool] = None,
    farsi_yeh: bool = False,
    font_sizes: bool = False,
    escape_plain: bool = False,
    font: Optional[str] = None,
    digits: str = "arabic",
    plain_encoding: Optional[str] = None,
) -> pathlib.Path:
    """Converts the document at ``path`` into the file ``output`` and returns the output's path.

    Without ``output`` the name is trd2html's: ``letter.trd`` gives ``letter.html`` (``.txt``,
    ``.odt``, ``.docx`` for the other formats) next to it. Paths are str, bytes or os.PathLike
    (ValueError for one holding a NUL, as ``open`` raises). ``template`` is the template's
    text (str or bytes, as in :func:`to_html`) or, as an os.PathLike, a template file to read;
    None is the built-in page. The other options are those of :func:`convert`.

    The output is written to a temporary file beside it, flushed and renamed into place only
    when complete: on any failure an earlier output is left exactly as it was. An existing
    output that is not a regular file (a folder, a device) is refused.

    Raises FileError when a file cannot be read or written (or the output would replace the
    document or the template), NotTovarelError, TooLargeError, NoMarkerError; each names the
    document in ``.path``. Warns with CutShortWarning when the document was cut short.
    """
    options = native_options(
        to, template, numbers, farsi_yeh, font_sizes, escape_plain, font, digits, plain_encoding
    )
    document = path_bytes(path)
    target = _parsetta.output_path_for(document, to) if output is None else path_bytes(output)
    template_text, template_path = template_args(template)
    outcome, cut_short, detail, number = _parsetta.convert_file(
        document, target, template_text, template_path, options
    )
    shown = os.fsdecode(document)
    if outcome != Outcome.DONE:
        template_file = None if template_path is None else os.fsdecode(template_path)
        filename = failed_file(outcome, shown, template_file, os.fsdecode(target))
        raise error_for(outcome, detail, shown, number, filename)
    _warn_if_cut_short(cut_short, shown, stacklevel=3)
    return pathlib.Path(os.fsdecode(target))
