"""``python -m parsetta``: converts documents and folders as trd2html does, with its options,
through the engine's planner and batch, and says what happened in trd2html's words."""

from __future__ import annotations

import argparse
import errno
import os
import pathlib
import sys
import time
from typing import List, Optional, Sequence

from . import _parsetta
from ._api import DIGITS, FORMATS, PLAIN_ENCODINGS, _template_file, native_options
from ._batch import Result, run_batch
from ._errors import FileError
from ._parsetta import Outcome, status_line

PROGRAM = "parsetta"


def _shown(name: str) -> bytes:
    return _parsetta.shown_name(os.fsencode(name))


def _say(*parts: bytes) -> None:
    sys.stderr.buffer.write(PROGRAM.encode() + b": " + b"".join(parts) + b"\n")


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog=f"python -m {PROGRAM}",
        description="Converts Tovarel documents (.trd) as trd2html does: each DOCUMENT into an "
        "HTML page, text, ODT or DOCX; a FOLDER stands for every document in its tree.",
    )
    parser.add_argument("documents", nargs="+", metavar="DOCUMENT|FOLDER")
    parser.add_argument("-t", "--template", metavar="FILE", help="HTML template with the marker")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("-o", "--output", metavar="FILE", help='one DOCUMENT\'s output; "-" for '
                       "standard output")
    where.add_argument("-d", "--output-dir", metavar="DIR", help="every output into DIR")
    parser.add_argument("--to", choices=FORMATS, default="html", help="the output format")
    parser.add_argument("--numbers", dest="numbers", action="store_true", default=None)
    parser.add_argument("--no-numbers", dest="numbers", action="store_false")
    parser.add_argument("--farsi-yeh", dest="farsi_yeh", action="store_true", default=False)
    parser.add_argument("--arabic-yeh", dest="farsi_yeh", action="store_false")
    parser.add_argument("--font-size", dest="font_sizes", action="store_true", default=False)
    parser.add_argument("--no-font-size", dest="font_sizes", action="store_false")
    parser.add_argument("--escape-plain", action="store_true")
    parser.add_argument("--digits", choices=DIGITS, default="arabic")
    parser.add_argument("--plain-encoding", choices=PLAIN_ENCODINGS, metavar="NAME")
    parser.add_argument("--font", metavar="NAME")
    parser.add_argument("-j", "--jobs", type=int, metavar="N", help="documents at once (1 to 1024)")
    parser.add_argument("--update", action="store_true", help="only missing or older outputs")
    parser.add_argument("--report", metavar="FILE", help="a record of the run (.jsonl, .json, .csv)")
    parser.add_argument("-q", "--quiet", action="store_true", help="no summary")
    parser.add_argument("--version", action="version", version=f"{PROGRAM} {_parsetta.__version__}")
    return parser


# What trd2html says of a template it cannot take, by the system's error.
_TEMPLATE_REASONS = {
    errno.ENOENT: "no such file",
    errno.ENOTDIR: "no such file",
    errno.EACCES: "permission denied",
    errno.EISDIR: "a folder, not a file",
}


def _template(parser: argparse.ArgumentParser, name: str) -> pathlib.Path:
    """The template file, read and checked once before any document."""
    try:
        text = _template_file(name)
    except FileError as error:
        reason = _TEMPLATE_REASONS.get(error.errno or 0, error.detail or error.status)
        parser.error(f"-t, --template: {name}: {reason}")
    if not _parsetta.has_marker(text):
        parser.error(f"-t, --template: {name}: has no <!- farsi -> marker")
    return pathlib.Path(name)


def _lines(result: Result) -> List[bytes]:
    document = _shown(result.path)
    if result.up_to_date:
        return []
    if result.ok:
        if result.cut_short:
            return [b"warning: " + document + b": the document was cut short; its last "
                    b"paragraph ends where the file ends"]
        return []
    # A document whose output an earlier one writes is named with the earlier one alone.
    if result.outcome == Outcome.REPLACES_INPUT and result.detail:
        return [document + b": " + _shown(result.detail)]
    reason = status_line(result.outcome).encode()
    if result.detail:
        reason += b" (" + _shown(result.detail) + b")"
    return [document + b": " + reason]


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = _parser()
    args = parser.parse_args(argv)
    if args.jobs is not None and not 1 <= args.jobs <= 1024:
        parser.error(f"-j, --jobs: {args.jobs} is not a number of documents (1 to 1024)")
    if args.output is not None and len(args.documents) > 1:
        parser.error("-o, --output: takes one DOCUMENT only; use --output-dir for several")
    if args.output is not None and os.path.isdir(args.documents[0]):
        parser.error("-o, --output: takes one DOCUMENT, not a FOLDER; use --output-dir")
    try:
        template = None if args.template is None else pathlib.Path(args.template)
        options = native_options(args.to, template, args.numbers, args.farsi_yeh,
                                 args.font_sizes, args.escape_plain, args.font, args.digits,
                                 args.plain_encoding)
    except ValueError as error:
        parser.error(str(error))
    if template is not None:
        template = _template(parser, args.template)
    if args.report is not None and not args.report.lower().endswith((".jsonl", ".json", ".csv")):
        parser.error(f"--report: {args.report} is not a report file (.jsonl, .json or .csv)")
    folder = None if args.output_dir is None else os.fsencode(args.output_dir)
    if folder is not None and os.path.exists(folder) and not os.path.isdir(folder):
        _say(b"cannot create output folder ", _shown(args.output_dir), b": it is not a folder")
        return 1

    start = time.monotonic()
    try:
        problems, results = run_batch(
            [os.fsencode(name) for name in args.documents], folder,
            None if args.output is None else os.fsencode(args.output), None,
            None if template is None else os.fsencode(template), options, args.jobs,
            args.update, args.report)
    except OSError as error:
        _say(_shown(args.report), b": cannot write the report")
        del error
        return 1
    for problem in problems:
        _say(_shown(problem.path), b": ", problem.detail.encode())
    for result in results:
        for line in _lines(result):
            _say(line)
    converted = sum(1 for r in results if r.ok and not r.up_to_date)
    cut_short = sum(1 for r in results if r.ok and r.cut_short)
    up_to_date = sum(1 for r in results if r.up_to_date)
    failed = sum(1 for r in results if not r.ok)
    if not args.quiet:
        cut = f" ({cut_short} cut short)" if cut_short else ""
        current = f", {up_to_date} up to date" if up_to_date else ""
        _say(f"{converted} converted{cut}, {failed} failed{current} in "
             f"{time.monotonic() - start:.2f} s".encode())
    return 0 if failed == 0 and not problems else 1
