"""Many documents and folders to files at once, planned and converted by the engine's batch, as
trd2html converts them: the pages committed in groups, one flush to the disk per group instead
of one per page."""

from __future__ import annotations

import dataclasses
import os
import pathlib
from concurrent.futures import ThreadPoolExecutor, wait
from typing import TYPE_CHECKING, Iterable, List, Optional, Tuple, Union

from . import _parsetta
from ._api import native_options, path_bytes, template_args
from ._errors import ConversionError, error_for, failed_file
from ._parsetta import Outcome, status_line

if TYPE_CHECKING:
    from typing_extensions import Buffer

    from ._api import PathArg

# How long the caller's thread waits for the batch before it looks for a Ctrl-C that reached it
# just before the wait began, or reached another thread: neither wakes the wait.
_INTERRUPT_CHECK_SECONDS = 0.1


@dataclasses.dataclass(frozen=True)
class Result:
    """How one document of :func:`convert_files` ended.

    ``path`` is the document as given (decoded with os.fsdecode), ``output`` where its output
    goes (written when ``ok``; otherwise an earlier file there is left as it was), ``outcome``
    the :class:`Outcome`, ``cut_short`` whether the document ended before its end mark (it was
    converted all the same), ``detail`` what the status alone does not say (the system's
    reason), or ``""``. A failure about a file has the :class:`FileError`'s ``errno`` (the
    system's error number where it gave one) and ``filename`` (the document, the template or
    the output); both are None otherwise. ``up_to_date`` is true for a document not converted
    because its output was up to date (``update=True``).
    """

    path: str
    output: pathlib.Path
    outcome: Outcome
    cut_short: bool
    detail: str
    errno: Optional[int] = None
    filename: Optional[str] = None
    up_to_date: bool = False

    @property
    def ok(self) -> bool:
        """True when the document was converted and its output is in place."""
        return self.outcome == Outcome.DONE

    @property
    def status(self) -> str:
        """The status text as trd2html prints it, as :class:`ConversionError`'s (``"DONE!"``
        when ``ok``)."""
        return status_line(self.outcome)

    @property
    def error(self) -> Optional[ConversionError]:
        """The exception :func:`convert_file` would have raised, or None when ``ok``."""
        if self.ok:
            return None
        return error_for(self.outcome, self.detail, self.path, self.errno, self.filename)


def convert_files(
    paths: Iterable[PathArg],
    output_dir: Optional[PathArg] = None,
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
    jobs: Optional[int] = None,
    update: bool = False,
    report: Optional[PathArg] = None,
) -> List[Result]:
    """Converts every document in ``paths`` to a file, as ``trd2html [-d output_dir] PATHS...``
    does, and returns one :class:`Result` per document, in the order given.

    A path that names a folder stands for every document of its tree, as for trd2html: the
    files whose names end in ``.trd`` in any letter case, sorted by the bytes of their names
    within each folder, links to folders inside the tree not followed. Each output is named as
    :func:`convert_file` names it, next to its document, or in ``output_dir`` (created when
    missing) with ``output_dir`` given, a folder's tree mirrored below it. A document whose
    output an earlier one already writes (by any spelling of its path, or in another letter case
    where the folder ignores case) is not converted: its outcome is ``REPLACES_INPUT`` and its
    ``detail`` trd2html's words (``"out/a.html is already the output of a/a.trd"``). A folder
    that cannot be read, or whose tree holds no document, gives a result of its own before the
    documents' (``TRD_OPEN_FAILED``, the folder's path as ``path`` and ``output``, trd2html's
    reason as ``detail``). The options are those of :func:`convert_file`; ``jobs`` is how many
    documents are converted at once (None: one per core), fewer where the process's limit of
    open files or of address space would not hold them.

    The pages are written in groups that are flushed to the disk together and then renamed into
    place, which makes a batch of small documents several times faster than one
    :func:`convert_file` per document, which flushes each page on its own. The safety is the
    same: after a crash each output is absent, its earlier content, or the complete new page,
    and a failure leaves an earlier output as it was. Use convert_files for many documents;
    use convert_file for one, or when each page must be in place before the next is converted.

    A document that fails does not raise: its result tells (``.ok``, ``.outcome``, ``.status``,
    ``.error`` to raise), and the others go on. A document cut short gives ``.cut_short`` and
    no warning. Raises ValueError for options that do not go together, OSError when
    ``output_dir`` cannot be created.

    With ``update=True`` (``trd2html --update``) a document is converted only when its output
    is missing or older than the document or the template file; the others are left as they
    are, with ``ok`` and ``up_to_date`` true. ``report`` names a file that receives the record
    of the run as ``trd2html --report`` writes it (JSON Lines for ``.jsonl`` and ``.json``,
    CSV for ``.csv``; ValueError for any other name, OSError when it cannot be written).

    Ctrl-C stops the batch: no page is started after it, the pages of groups not yet committed
    are discarded (their earlier outputs left as they were), and KeyboardInterrupt reaches the
    caller once no thread of the batch is left; the pages already in place stay.
    """
    options = native_options(
        to, template, numbers, farsi_yeh, font_sizes, escape_plain, font, digits, plain_encoding
    )
    arguments = [path_bytes(path) for path in paths]
    folder = None if output_dir is None else path_bytes(output_dir)
    template_text, template_path = template_args(template)
    if folder is not None:
        os.makedirs(folder, exist_ok=True)
    problems, results = run_batch(
        arguments, folder, None, template_text, template_path, options, jobs, update, report
    )
    return problems + results

def run_batch(
    arguments: List[bytes],
    folder: Optional[bytes],
    output_file: Optional[bytes],
    template_text: Optional[Buffer],
    template_path: Optional[bytes],
    options: _parsetta.Options,
    jobs: Optional[int],
    update: bool,
    report: Optional[PathArg],
) -> Tuple[List[Result], List[Result]]:
    """Plans and converts the batch of DOCUMENT and FOLDER ``arguments`` as trd2html does, into
    ``folder`` or ``output_file`` (``b"-"`` for standard output) when given: (the results of
    the folders that gave no documents, the results of the documents), both in the plan's
    order. The template is as :func:`template_args` gives it."""
    threads = max(1, os.cpu_count() or 1) if jobs is None else max(1, jobs)

    # The batch runs on a thread of its own, so that this one sees Ctrl-C: the engine's threads
    # are not Python's and never look for it.
    stop = _parsetta.StopRequest()
    pool = ThreadPoolExecutor(1)
    try:
        batch = pool.submit(
            _parsetta.convert_batch,
            arguments,
            folder,
            output_file,
            template_text,
            template_path,
            options,
            threads,
            update,
            None if report is None else path_bytes(report),
            stop,
        )
        while not batch.done():
            wait([batch], timeout=_INTERRUPT_CHECK_SECONDS)
        problems, documents, reported = batch.result()
    except BaseException:
        # Ctrl-C (or any failure): no document starts, the pages not in place are discarded,
        # and the exception reaches the caller once no thread of the batch writes.
        stop.set()
        raise
    finally:
        pool.shutdown()

    shown_template = None if template_path is None else os.fsdecode(template_path)
    folders = [
        Result(os.fsdecode(path), pathlib.Path(os.fsdecode(path)), Outcome.TRD_OPEN_FAILED,
               False, what)
        for path, what in problems
    ]
    results: List[Result] = []
    if not reported:
        assert report is not None
        raise OSError(f"{os.fsdecode(path_bytes(report))}: cannot write the report")
    for document, output, outcome, earlier, up_to_date in documents:
        shown, shown_output = os.fsdecode(document), os.fsdecode(output)
        if earlier is not None:
            # Not converted: its output is an earlier document's, as trd2html reports it.
            detail = f"{shown_output} is already the output of {os.fsdecode(earlier)}"
            results.append(Result(shown, pathlib.Path(shown_output), Outcome.REPLACES_INPUT,
                                  False, detail))
            continue
        filename = failed_file(outcome[0], shown, shown_template, shown_output)
        results.append(
            Result(shown, pathlib.Path(shown_output), *outcome, filename, up_to_date)
        )
    return folders, results
