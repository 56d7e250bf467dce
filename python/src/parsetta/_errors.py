"""The exceptions and the warning of parsetta, one class per case a caller tells apart."""

from __future__ import annotations

import os
from typing import Any, Callable, Dict, Optional, Tuple, cast

from ._parsetta import FORMAT_LIMITS, Outcome, status_line


class ConversionError(Exception):
    """A document could not be converted.

    ``outcome`` is the :class:`Outcome`, ``status`` its status text as ``trd2html`` prints it,
    the same form for every outcome: one line, without the CR LF that ends some of them, the
    two lines of HTM_AND_OUT_OPEN_FAILED joined by a space (``"Input file is not Tovarel
    file!"``, ``"Failed to open TRD-file!"``). ``detail`` is what the status alone does not say,
    as trd2html says it in parentheses (why a file could not be read or written: ``"no such
    file"``, ``"cannot create out/a.html: permission denied"``; otherwise ``""``), ``path``
    the document's path for :func:`parsetta.convert_file` (``None`` for bytes in memory).
    """

    outcome: Outcome
    status: str
    detail: str
    path: Optional[str]

    def __init__(self, outcome: Outcome, detail: str = "", path: Optional[str] = None) -> None:
        self.outcome = outcome
        self.status = status_line(outcome)
        self.detail = detail
        self.path = path
        message = self.status
        if detail:
            message += f" ({detail})"
        if path is not None:
            message = f"{path}: {message}"
        super().__init__(message)

    def __reduce__(self) -> Tuple[Callable[..., ConversionError], Tuple[Any, ...]]:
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


class FileError(ConversionError, OSError):
    """A file could not be read or written: the document or the template cannot be read, the
    output cannot be created or written, or the output would replace the document or the
    template (or, in :func:`parsetta.convert_files`, an earlier document's output). An earlier
    output is left exactly as it was.

    It is also an OSError: ``filename`` is the file it is about (the document, the template or
    the output), ``errno`` and ``strerror`` the system's error where it gave one (None
    otherwise), and it is then the OSError subclass Python gives that error, so that ``except
    FileNotFoundError`` catches a missing document and ``except PermissionError`` a folder
    that refuses the output. ``str()`` is the message, as for every ConversionError.
    """

    filename: Optional[str]

    def __init__(
        self,
        outcome: Outcome,
        detail: str = "",
        path: Optional[str] = None,
        errno: Optional[int] = None,
        filename: Optional[str] = None,
    ) -> None:
        super().__init__(outcome, detail, path)
        self.errno = errno
        self.strerror = None if errno is None else os.strerror(errno)
        self.filename = filename

    def __str__(self) -> str:
        # The message, not OSError's "[Errno 2] ...: 'name'".
        return Exception.__str__(self)

    def __reduce__(self) -> Tuple[Callable[..., ConversionError], Tuple[Any, ...]]:
        return (
            _file_error,
            (self.outcome, self.detail, self.path, self.errno, self.filename),
        )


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


# FileError joined with each OSError subclass that an error number gives, made when first met.
_FILE_ERRORS: Dict[type, type] = {}


def _file_error(
    outcome: Outcome,
    detail: str = "",
    path: Optional[str] = None,
    errno: Optional[int] = None,
    filename: Optional[str] = None,
) -> FileError:
    """A FileError that is also the OSError subclass that Python gives ``errno``
    (FileNotFoundError for ENOENT), as ``OSError(errno, ...)`` is."""
    kind: type = FileError
    builtin = OSError if errno is None else type(OSError(errno, ""))
    if builtin is not OSError:
        if builtin not in _FILE_ERRORS:
            _FILE_ERRORS[builtin] = type(
                "FileError",
                (FileError, builtin),
                {"__module__": FileError.__module__, "__doc__": FileError.__doc__},
            )
        kind = _FILE_ERRORS[builtin]
    return cast(FileError, kind(outcome, detail, path, errno, filename))


def failed_file(
    outcome: Outcome, document: Optional[str], template: Optional[str], output: Optional[str]
) -> Optional[str]:
    """Which of a job's files the failure ``outcome`` is about, or None when it is no FileError.
    HTM_AND_OUT_OPEN_FAILED is about the output, whose error number it carries."""
    if outcome == Outcome.TRD_OPEN_FAILED:
        return document
    if outcome == Outcome.HTM_OPEN_FAILED:
        return template
    return output if _ERRORS.get(outcome) is FileError else None


def error_for(
    outcome: Outcome,
    detail: str = "",
    path: Optional[str] = None,
    errno: Optional[int] = None,
    filename: Optional[str] = None,
) -> ConversionError:
    """The exception that reports ``outcome``; ``errno`` and ``filename`` for a FileError."""
    if outcome == Outcome.OUT_WRITE_FAILED and detail in FORMAT_LIMITS:
        return TooLargeError(outcome, detail, path)
    kind = _ERRORS.get(outcome, ConversionError)
    if kind is FileError:
        return _file_error(outcome, detail, path, errno, filename)
    return kind(outcome, detail, path)
