"""A caller's code, for `mypy --strict` (python/test.sh): the stubs and annotations must let it
pass as it is. It is type-checked, not run."""

from __future__ import annotations

import mmap
import pathlib
import warnings
from concurrent.futures import ThreadPoolExecutor

import parsetta


def corpus(folder: pathlib.Path) -> dict[str, str]:
    documents = sorted(folder.glob("*.trd"))
    with ThreadPoolExecutor(max_workers=2) as pool:
        texts = pool.map(lambda p: parsetta.to_text(p.read_bytes(), farsi_yeh=True), documents)
        return {p.name: text for p, text in zip(documents, texts)}


def page(data: bytes | bytearray | memoryview | mmap.mmap, template: str | bytes | None) -> str:
    try:
        return parsetta.to_html(
            data, template=template, numbers=False, font_sizes=True, escape_plain=True
        )
    except parsetta.NoMarkerError as error:
        status: str = error.status
        outcome: parsetta.Outcome = error.outcome
        raise ValueError(f"{status} {outcome.name}") from error


def exact(data: bytes) -> bytes:
    with warnings.catch_warnings():
        warnings.simplefilter("error", parsetta.CutShortWarning)
        return parsetta.convert(data, to=parsetta.FORMATS[1])


def to_files(path: pathlib.Path, raw: bytes) -> list[pathlib.Path]:
    try:
        return [
            parsetta.convert_file(path),
            parsetta.convert_file(raw, b"out.txt", to="text"),
            parsetta.convert_file(str(path), path.with_suffix(".htm"), template=pathlib.Path("t.htm")),
        ]
    except (parsetta.FileError, parsetta.NotTovarelError, parsetta.TooLargeError) as error:
        detail: str = error.detail
        where: str | None = error.path
        raise RuntimeError(f"{where}: {detail}") from error


version: str = parsetta.__version__


def batch(paths: list[pathlib.Path], out: pathlib.Path) -> list[pathlib.Path]:
    failed = [r.error for r in parsetta.convert_files(paths, out, to="odt", font="Vazirmatn")
              if not r.ok]
    for error in failed:
        if error is not None:
            raise error
    office: bytes = parsetta.convert(b"", to="docx", font=None)
    results: list[parsetta.Result] = parsetta.convert_files(map(str, paths), jobs=2)
    return [r.output for r in results if r.cut_short or r.outcome is parsetta.Outcome.DONE]
