"""Many documents to files at once, their pages committed in groups: one flush to the disk per
group instead of one per page, as trd2html does with several documents."""

from __future__ import annotations

import dataclasses
import os
import pathlib
import resource
from concurrent.futures import ThreadPoolExecutor, wait
from typing import TYPE_CHECKING, Dict, Iterable, List, Optional, Tuple, Union

from . import _parsetta
from ._api import native_options, path_bytes, template_args
from ._errors import ConversionError, error_for
from ._parsetta import Outcome, status_text

if TYPE_CHECKING:
    from ._api import PathArg

# The most pages of one group, as the engine's own limit; fewer when descriptors are short.
_GROUP_PAGES = 256
# Descriptors kept free of temporary pages for everything else the process opens.
_RESERVED_DESCRIPTORS = 64
# How long the caller's thread waits for a chunk before it looks for a Ctrl-C that reached it
# just before the wait began, or reached another thread: neither wakes the wait.
_INTERRUPT_CHECK_SECONDS = 0.1


@dataclasses.dataclass(frozen=True)
class Result:
    """How one document of :func:`convert_files` ended.

    ``path`` is the document as given (decoded with os.fsdecode), ``output`` where its output
    goes (written when ``ok``; otherwise an earlier file there is left as it was), ``outcome``
    the :class:`Outcome`, ``cut_short`` whether the document ended before its end mark (it was
    converted all the same), ``detail`` what the status alone does not say (the system's
    reason), or ``""``.
    """

    path: str
    output: pathlib.Path
    outcome: Outcome
    cut_short: bool
    detail: str

    @property
    def ok(self) -> bool:
        """True when the document was converted and its output is in place."""
        return self.outcome == Outcome.DONE

    @property
    def status(self) -> str:
        """The exact status text, as trd2html reports it (``"   DONE!"`` when ``ok``)."""
        return status_text(self.outcome)

    @property
    def error(self) -> Optional[ConversionError]:
        """The exception :func:`convert_file` would have raised, or None when ``ok``."""
        if self.ok:
            return None
        return error_for(self.outcome, self.detail, self.path)


def _pages_per_group(jobs: int) -> int:
    # Each page of a group holds an open temporary file until the group is committed: the
    # groups of all threads stay within the process's descriptors.
    soft, _ = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft == resource.RLIM_INFINITY:
        return _GROUP_PAGES
    spare = soft - _RESERVED_DESCRIPTORS if soft > 2 * _RESERVED_DESCRIPTORS else soft // 2
    return max(1, min(_GROUP_PAGES, (spare - jobs) // jobs))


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
) -> List[Result]:
    """Converts every document in ``paths`` to a file, as ``trd2html [-d output_dir] PATHS...``
    does, and returns one :class:`Result` per document, in the order given.

    Each output is named as :func:`convert_file` names it, next to its document, or in
    ``output_dir`` (created when missing) with ``output_dir`` given. A document whose output an
    earlier one of the list already writes is not converted (its outcome is
    ``REPLACES_INPUT``, with the earlier document named in ``detail``). The options are those of
    :func:`convert_file`; ``jobs`` is how many threads convert at once (None: one per core).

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

    Ctrl-C stops the batch: no page is started after it, the pages of groups not yet committed
    are discarded (their earlier outputs left as they were), and KeyboardInterrupt reaches the
    caller once no thread of the batch is left; the pages already in place stay.
    """
    options = native_options(
        to, template, numbers, farsi_yeh, font_sizes, escape_plain, font, digits, plain_encoding
    )
    documents = [path_bytes(path) for path in paths]
    folder = None if output_dir is None else path_bytes(output_dir)
    template_text, template_path = template_args(template)
    if folder is not None:
        os.makedirs(folder, exist_ok=True)
    outputs = [_output_for(document, folder, to) for document in documents]

    results: List[Optional[Result]] = [None] * len(documents)
    to_convert: List[int] = []
    writers: Dict[bytes, int] = {}
    same_file = _SameFileKeys()
    for index, (document, output) in enumerate(zip(documents, outputs)):
        earlier = writers.setdefault(same_file.of(output), index)
        if earlier == index:
            to_convert.append(index)
        else:
            detail = f"already the output of {os.fsdecode(documents[earlier])}"
            results[index] = _result(document, output, (Outcome.REPLACES_INPUT, False, detail))

    threads = max(1, os.cpu_count() or 1) if jobs is None else max(1, jobs)
    size = _pages_per_group(threads)
    if to_convert:
        size = min(size, -(-len(to_convert) // threads))
    chunks = [to_convert[start : start + size] for start in range(0, len(to_convert), size)]

    stop = _parsetta.StopRequest()

    def convert_chunk(chunk: List[int]) -> List[Tuple[Outcome, bool, str]]:
        done: List[Tuple[Outcome, bool, str]] = []
        # A group may be committed before the chunk's end (its bytes or its age): the rest
        # goes into the next one.
        while len(done) < len(chunk) and not stop.is_set():
            rest = chunk[len(done) :]
            done += _parsetta.convert_group(
                [documents[i] for i in rest],
                [outputs[i] for i in rest],
                template_text,
                template_path,
                options,
                stop,
            )
        return done

    pool = ThreadPoolExecutor(min(threads, max(1, len(chunks))))
    try:
        futures = [pool.submit(convert_chunk, chunk) for chunk in chunks]
        for chunk, future in zip(chunks, futures):
            while not future.done():
                wait([future], timeout=_INTERRUPT_CHECK_SECONDS)
            for index, outcome in zip(chunk, future.result()):
                results[index] = _result(documents[index], outputs[index], outcome)
    except BaseException:
        # Ctrl-C (or any failure): no chunk or page starts, the running pages end and their
        # groups are discarded, so the exception reaches the caller once no thread writes.
        stop.set()
        raise
    finally:
        pool.shutdown(cancel_futures=True)
    return [result for result in results if result is not None]


def _output_for(document: bytes, folder: Optional[bytes], to: str) -> bytes:
    output = _parsetta.output_path_for(document, to)
    return output if folder is None else os.path.join(folder, os.path.basename(output))


def _result(document: bytes, output: bytes, outcome: Tuple[Outcome, bool, str]) -> Result:
    return Result(os.fsdecode(document), pathlib.Path(os.fsdecode(output)), *outcome)


class _SameFileKeys:
    """The name under which two spellings of one output compare equal ("a/../x.html",
    "./x.html"): its folder resolved (once per folder), then its own name. An output that is a
    link is replaced by its name, never written through, so its name is the output."""

    def __init__(self) -> None:
        self._folders: Dict[bytes, bytes] = {}

    def of(self, output: bytes) -> bytes:
        folder, name = os.path.split(output)
        if folder not in self._folders:
            self._folders[folder] = os.path.realpath(folder or b".")
        return os.path.join(self._folders[folder], name)
