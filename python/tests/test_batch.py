"""convert_files: trd2html's names and bytes for a batch, a result per document where failures
do not stop the others, and groups that stay within the process's descriptors."""

from __future__ import annotations

import json
import os
import pathlib
import resource
from typing import Dict, Iterator, List

import pytest

import parsetta
from conftest import Trd2Html

TEMPLATE = "<html><body>\n<!- farsi ->\n</body></html>\n"


def _tree(folder: pathlib.Path, documents: Dict[str, bytes]) -> List[pathlib.Path]:
    folder.mkdir()
    paths = []
    for name, document in documents.items():
        (folder / f"{name}.trd").write_bytes(document)
        paths.append(folder / f"{name}.trd")
    return paths


def _files(folder: pathlib.Path) -> Dict[str, bytes]:
    return {p.name: p.read_bytes() for p in sorted(folder.iterdir()) if p.is_file()}


# The options, and trd2html's arguments for the same.
CASES = {
    "html": ({}, []),
    "html with a template file": (
        {"template": "PAGE", "numbers": False, "escape_plain": True},
        ["-t", "PAGE", "--no-numbers", "--escape-plain"],
    ),
    "text": ({"to": "text", "farsi_yeh": True}, ["--to", "text", "--farsi-yeh"]),
    "odt": ({"to": "odt", "font": "Vazirmatn"}, ["--to", "odt", "--font", "Vazirmatn"]),
    "docx": ({"to": "docx", "font_sizes": True}, ["--to", "docx", "--font-size"]),
}


@pytest.mark.parametrize("case", CASES)
def test_a_batch_writes_what_trd2html_writes(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path, case: str
) -> None:
    options, args = CASES[case]
    page = tmp_path / "page.htm"
    page.write_text(TEMPLATE)
    if options.get("template") == "PAGE":
        options = {**options, "template": page}
        args = [str(page) if arg == "PAGE" else arg for arg in args]
    paths = _tree(tmp_path / "archive", documents)
    ran = trd2html.run([*args, "-d", tmp_path / "theirs", *paths], tmp_path)
    assert ran.returncode == 0, ran.stderr

    for jobs in (1, 2):
        ours = tmp_path / f"ours{jobs}"
        results = parsetta.convert_files(paths, ours, jobs=jobs, **options)  # type: ignore[arg-type]
        assert [r.path for r in results] == [str(p) for p in paths]
        assert all(r.ok and r.status == "DONE!" and r.error is None for r in results)
        assert [r.output.parent for r in results] == [ours] * len(paths)
        assert _files(ours) == _files(tmp_path / "theirs")

    # Without a folder each output lands next to its document.
    results = parsetta.convert_files([str(p) for p in paths], **options)  # type: ignore[arg-type]
    assert {r.output.name for r in results} == set(_files(tmp_path / "theirs"))
    assert {k: v for k, v in _files(tmp_path / "archive").items() if not k.endswith(".trd")} == (
        _files(tmp_path / "theirs")
    )


def test_a_mixed_folder_gives_a_result_per_document_and_keeps_earlier_pages(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    archive = tmp_path / "archive"
    archive.mkdir()
    (archive / "good.trd").write_bytes(documents["sample"])
    (archive / "bad.trd").write_bytes(b"%PDF-1.4\n" + bytes(range(256)))
    (archive / "cut.trd").write_bytes(documents["styles"][:-5])
    (archive / "same.trd").write_bytes(documents["bare"])
    (archive / "same.TRD").write_bytes(documents["styles"])
    (archive / "late.trd").write_bytes(documents["latin1"])
    out = tmp_path / "out"
    out.mkdir()
    (out / "bad.html").write_bytes(b"an earlier page")
    (out / "gone.html").mkdir()  # an output that is a folder is refused, never replaced
    (archive / "gone.trd").write_bytes(documents["bare"])
    paths = [archive / n for n in ("good.trd", "bad.trd", "missing.trd", "cut.trd", "same.trd",
                                   "same.TRD", "late.trd", "gone.trd")]

    results = parsetta.convert_files(paths, out, jobs=2)

    outcomes = {pathlib.Path(r.path).name: r.outcome for r in results}
    O = parsetta.Outcome
    assert outcomes == {
        "good.trd": O.DONE, "bad.trd": O.NOT_TOVAREL, "missing.trd": O.TRD_OPEN_FAILED,
        "cut.trd": O.DONE, "same.trd": O.DONE, "same.TRD": O.REPLACES_INPUT, "late.trd": O.DONE,
        "gone.trd": O.OUT_OPEN_FAILED,
    }
    by_name = {pathlib.Path(r.path).name: r for r in results}
    assert [r.cut_short for r in results] == [r.path.endswith("cut.trd") for r in results]
    assert by_name["same.TRD"].detail == (
        f"{out / 'same.html'} is already the output of {archive / 'same.trd'}"
    )
    assert by_name["bad.trd"].status == "Input file is not Tovarel file!"
    error = by_name["missing.trd"].error
    assert isinstance(error, parsetta.FileError) and error.path == str(archive / "missing.trd")
    assert isinstance(by_name["bad.trd"].error, parsetta.NotTovarelError)

    # The earlier page of a failed document is kept; the others are trd2html's.
    assert (out / "bad.html").read_bytes() == b"an earlier page"
    assert (out / "gone.html").is_dir()
    theirs = tmp_path / "theirs"
    ran = trd2html.run(["-d", theirs, *paths], tmp_path)
    assert ran.returncode == 1
    for name in ("good.html", "cut.html", "same.html", "late.html"):
        assert (out / name).read_bytes() == (theirs / name).read_bytes(), name
    assert (out / "same.html").read_bytes() == parsetta.convert(documents["bare"])


@pytest.fixture
def few_descriptors() -> Iterator[None]:
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (100, hard))
    yield
    resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))


def test_groups_stay_within_the_descriptors(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, few_descriptors: None
) -> None:
    # 300 pages: more than the process may hold open at once, so several groups per thread.
    archive = tmp_path / "archive"
    archive.mkdir()
    paths = []
    for number in range(300):
        paths.append(archive / f"{number:03}.trd")
        paths[-1].write_bytes(documents["bare"])
    expected = parsetta.convert(documents["bare"], to="text")
    # Far more threads asked for than descriptors allow, the second time over earlier pages:
    # the engine starts only as many as its descriptors hold.
    for jobs in (2, 500):
        results = parsetta.convert_files(paths, tmp_path / "out", to="text", jobs=jobs)
        assert [r.outcome for r in results] == [parsetta.Outcome.DONE] * 300, jobs
        assert all(r.output.read_bytes() == expected for r in results)


def test_nothing_to_convert_gives_no_result(tmp_path: pathlib.Path) -> None:
    assert parsetta.convert_files([], tmp_path / "out") == []


# Two spellings of one output: the first document keeps it, the second is refused with the
# first one's name, as trd2html refuses it.
SPELLINGS = {
    "a folder and its ./ form": ("a/letter.trd", "./a/letter.TRD"),
    "a bare name and its ./ form": ("letter.trd", "./letter.TRD"),
    "through ..": ("a/letter.trd", "a/../a/letter.TRD"),
    "through a linked folder": ("a/letter.trd", "linked/letter.TRD"),
}


@pytest.mark.parametrize("case", SPELLINGS)
def test_other_spellings_of_one_output_are_refused(
    documents: Dict[str, bytes],
    tmp_path: pathlib.Path,
    monkeypatch: pytest.MonkeyPatch,
    case: str,
) -> None:
    first, second = SPELLINGS[case]
    monkeypatch.chdir(tmp_path)
    (tmp_path / "a").mkdir()
    (tmp_path / "linked").symlink_to("a")
    for name in ("letter.TRD", "a/letter.TRD"):
        (tmp_path / name).write_bytes(documents["styles"])
    (tmp_path / first).write_bytes(documents["bare"])

    results = parsetta.convert_files([first, second])

    O = parsetta.Outcome
    assert [r.outcome for r in results] == [O.DONE, O.REPLACES_INPUT]
    second_page = second.rsplit(".", 1)[0] + ".html"
    assert results[1].detail == f"{second_page} is already the output of {first}"
    page = pathlib.Path(first).with_suffix(".html")
    assert page.read_bytes() == parsetta.convert(documents["bare"])


def test_folders_are_walked_and_mirrored_as_trd2html_does(
    documents: Dict[str, bytes], trd2html: Trd2Html, tmp_path: pathlib.Path
) -> None:
    archive = tmp_path / "archive"
    (archive / "1370").mkdir(parents=True)
    (archive / "b.trd").write_bytes(documents["sample"])
    (archive / "1370" / "NOWRUZ.TRD").write_bytes(documents["styles"])
    (archive / "1370" / "broken.trd").write_bytes(b"not a document")
    (archive / "1370" / "notes.txt").write_bytes(b"not a document either")
    (archive / "away").symlink_to("1370")  # a link to a folder of the tree is not followed
    (tmp_path / "empty").mkdir()
    arguments = [archive, tmp_path / "empty", archive / "b.trd"]

    ran = trd2html.run(["-d", tmp_path / "theirs", *arguments], tmp_path)
    results = parsetta.convert_files(arguments, tmp_path / "ours")

    def pages(root: pathlib.Path) -> Dict[str, bytes]:
        return {str(p.relative_to(root)): p.read_bytes() for p in root.rglob("*") if p.is_file()}

    assert pages(tmp_path / "ours") == pages(tmp_path / "theirs")
    assert sorted(pages(tmp_path / "ours")) == ["1370/NOWRUZ.html", "b.html"]
    O = parsetta.Outcome
    assert [(pathlib.Path(r.path).relative_to(tmp_path), r.outcome) for r in results] == [
        (pathlib.Path("empty"), O.TRD_OPEN_FAILED),
        (pathlib.Path("archive/1370/NOWRUZ.TRD"), O.DONE),
        (pathlib.Path("archive/1370/broken.trd"), O.NOT_TOVAREL),
        (pathlib.Path("archive/b.trd"), O.DONE),
        (pathlib.Path("archive/b.trd"), O.REPLACES_INPUT),
    ]
    # trd2html's lines, word for word, from the results (trd2html writes them as documents
    # finish, the results come in the order of the plan).
    lines = []
    for r in results:
        said = r.detail if r.path.endswith("empty") or r.outcome == O.REPLACES_INPUT else r.status
        if not r.ok:
            lines.append(f"trd2html: {r.path}: {said}".replace("/ours/", "/theirs/"))
    assert sorted(ran.stderr.decode().splitlines()) == sorted(lines)
    assert ran.returncode == 1


def test_update_and_report_as_trd2html(
    documents: Dict[str, bytes], tmp_path: pathlib.Path, trd2html: Trd2Html
) -> None:
    (tmp_path / "a.trd").write_bytes(documents["sample"])
    (tmp_path / "b.trd").write_bytes(documents["sample"])
    (tmp_path / "bad.trd").write_bytes(b"not a document")
    paths = [tmp_path / "a.trd", tmp_path / "b.trd", tmp_path / "bad.trd"]
    parsetta.convert_files(paths)
    written = (tmp_path / "a.html").stat().st_mtime_ns
    os.utime(tmp_path / "b.trd", ns=(written + 2 * 10**9, written + 2 * 10**9))

    results = parsetta.convert_files(paths, update=True, report=tmp_path / "run.jsonl")
    assert [(r.ok, r.up_to_date) for r in results] == [(True, True), (True, False), (False, False)]
    assert (tmp_path / "a.html").stat().st_mtime_ns == written
    records = [json.loads(line) for line in (tmp_path / "run.jsonl").read_text().splitlines()]
    assert [(r["document"], r["outcome"]) for r in records] == [
        (str(tmp_path / "a.trd"), "UP_TO_DATE"),
        (str(tmp_path / "b.trd"), "DONE"),
        (str(tmp_path / "bad.trd"), "NOT_TOVAREL"),
    ]
    # The same record as trd2html's.
    os.utime(tmp_path / "b.trd", ns=(written + 4 * 10**9, written + 4 * 10**9))
    parsetta.convert_files(paths, update=True, report=tmp_path / "python.csv")
    os.utime(tmp_path / "b.trd", ns=(written + 6 * 10**9, written + 6 * 10**9))
    trd2html.run(["--update", "--report", "cli.csv", *map(str, paths)], tmp_path)
    assert (tmp_path / "python.csv").read_bytes() == (tmp_path / "cli.csv").read_bytes()

    with pytest.raises(ValueError):
        parsetta.convert_files(paths, report=tmp_path / "run.txt")
    with pytest.raises(OSError):
        parsetta.convert_files(paths, report=tmp_path / "nowhere" / "run.csv")
