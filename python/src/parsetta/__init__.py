"""Tovarel word processor documents (.trd) to Unicode text and HTML.

    >>> import parsetta
    >>> text = parsetta.to_text(open("letter.trd", "rb").read())
    >>> page = parsetta.to_html(data, template="<html><body><!- farsi -></body></html>")
    >>> parsetta.convert_file("letters/nowruz.trd", to="text")
    PosixPath('letters/nowruz.txt')

Every function takes the document's bytes (any buffer: bytes, bytearray, memoryview, mmap) or
its path, and releases the GIL while it converts, so that threads convert documents in parallel.
Failures raise ConversionError's subclasses; a document cut short warns with CutShortWarning.
"""

from ._api import FORMATS, convert, convert_file, to_html, to_text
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
                TooLargeError):
    _public.__module__ = __name__
del _public

__all__ = [
    "FORMATS",
    "ConversionError",
    "CutShortWarning",
    "FileError",
    "NoMarkerError",
    "NotTovarelError",
    "Outcome",
    "TooLargeError",
    "__version__",
    "convert",
    "convert_file",
    "to_html",
    "to_text",
]
