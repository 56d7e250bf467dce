"""The exceptions and the warning of parsetta, one class per case a caller tells apart."""

from __future__ import annotations

from typing import Optional, Tuple

from ._parsetta import FORMAT_LIMITS, Outcome, status_line, status_text


class ConversionError(Exception):
    """A document could not be converted.

    ``outcome`` is the :class:`Outcome`, ``status`` its exact status text as ``trd2html``
    prints it (``"Input file is not Tovarel file!"``, ``"Failed to open TRD-file!\\r\\n"``),
    ``detail`` what the status alone does not say (the system's reason when a file could not be
    written, otherwise ``""``), ``path`` the document's path for :func:`parsetta.convert_file`
    (``None`` for bytes in memory).
    """

    outcome: Outcome
    status: str
    detail: str
    path: Optional[str]

    def __init__(self, outcome: Outcome, detail: str = "", path: Optional[str] = None) -> None:
        self.outcome = outcome
        self.status = status_text(outcome)
        self.detail = detail
        self.path = path
        message = status_line(outcome)
        if detail:
            message += f" ({detail})"
        if path is not None:
            message = f"{path}: {message}"
        super().__init__(message)

    def __reduce__(self) -> Tuple[type, Tuple[Outcome, str, Optional[str]]]:
        # So that the error crosses process boundaries (multiprocessing, concurrent.futures).
        return (type(self), (self.outcome, self.detail, self.path))


class NotTovarelError(ConversionError):
    """The bytes are not a Tovarel document (no body: another kind of file, or empty)."""


class TooLargeError(ConversionError):
    """The document has 2,147,483,646 bytes (2**31 - 2) or more (``TOO_LARGE``), or its text is
    too large for the format: an odt or docx part would pass 4 GiB (``OUT_WRITE_FAILED``, with
    the limit in ``detail``: "the document's text is too large for DOCX: its part would pass 4
    GiB"). Nothing was written."""


class NoMarkerError(ConversionError):
    """The HTML template holds no ``<!- farsi ->`` marker (in any letter case)."""


class FileError(ConversionError):
    """A file could not be read or written: the document or the template cannot be read, the
    output cannot be created or written, or the output would replace the document or the
    template (or, in :func:`parsetta.convert_files`, an earlier document's output). An earlier
    output is left exactly as it was."""


class CutShortWarning(UserWarning):
    """The document ended before its end mark (a file cut short): it was converted up to its
    last byte, its last paragraph ending where the bytes end."""


_ERRORS = {
    Outcome.NOT_TOVAREL: NotTovarelError,
    Outcome.TOO_LARGE: TooLargeError,
    Outcome.NO_MARKER: NoMarkerError,
    Outcome.TRD_OPEN_FAILED: FileError,
    Outcome.HTM_OPEN_FAILED: FileError,
    Outcome.OUT_OPEN_FAILED: FileError,
    Outcome.HTM_AND_OUT_OPEN_FAILED: FileError,
    Outcome.REPLACES_INPUT: FileError,
    Outcome.OUT_WRITE_FAILED: FileError,
}


def error_for(outcome: Outcome, detail: str = "", path: Optional[str] = None) -> ConversionError:
    """The exception that reports ``outcome``."""
    if outcome == Outcome.OUT_WRITE_FAILED and detail in FORMAT_LIMITS:
        return TooLargeError(outcome, detail, path)
    return _ERRORS.get(outcome, ConversionError)(outcome, detail, path)
