"""Tovarel word processor documents (.trd) to Unicode text, HTML and editable documents.

    >>> import parsetta
    >>> text = parsetta.to_text(open("letter.trd", "rb").read())
    >>> page = parsetta.to_html(data, template="<html><body><!- farsi -></body></html>")
    >>> parsetta.convert_file("letters/nowruz.trd", to="text")
    PosixPath('letters/nowruz.txt')
    >>> [r.output for r in parsetta.convert_files(["a.trd", "b.trd"], "out", to="docx")]
    [PosixPath('out/a.docx'), PosixPath('out/b.docx')]

Every function takes the document's bytes (any buffer: bytes, bytearray, memoryview, mmap) or
its path, and releases the GIL while it converts, so that threads convert documents in parallel.
Failures raise ConversionError's subclasses; a document cut short warns with CutShortWarning.
convert_files, for many documents, reports both in the Result of each instead.
"""

from ._api import DIGITS, FORMATS, PLAIN_ENCODINGS, convert, convert_file, to_html, to_text
from ._batch import Result, convert_files
from ._errors import (
    ConversionError,
    CutShortWarning,
    FileError,
    NoMarkerError,
    NotTovarelError,
    TooLargeError,
)
from ._parsetta import Outcome, __version__

# Shown as parsetta.NotTovarelError in tracebacks, where callers catch them.
for _public in (ConversionError, CutShortWarning, FileError, NoMarkerError, NotTovarelError,
                Result, TooLargeError):
    _public.__module__ = __name__
del _public

__all__ = [
    "DIGITS",
    "FORMATS",
    "PLAIN_ENCODINGS",
    "ConversionError",
    "CutShortWarning",
    "FileError",
    "NoMarkerError",
    "NotTovarelError",
    "Outcome",
    "Result",
    "TooLargeError",
    "__version__",
    "convert",
    "convert_file",
    "convert_files",
    "to_html",
    "to_text",
]
