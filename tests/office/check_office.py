#!/usr/bin/python3
"""The editable documents read back by real readers.

For generated documents and the sample, under the option combinations that change the output
(numbers, Farsi YEH, font sizes), trd2html writes text, HTML, ODT and DOCX. Then:
  - every part of every ODT and DOCX is well-formed (xmllint), with a font name that holds
    markup characters and Persian letters;
  - LibreOffice opens each one headless and its text export equals trd2html's text paragraph by
    paragraph (with the paragraph numbers where the HTML has them);
  - python-docx and odfpy read the structure: right-to-left paragraphs in the default style,
    Persian runs right-to-left with the complex-script properties, Latin runs left-to-right,
    no run without text;
  - each character's bold, italic, underline, strike and size equal what an HTML5 parser
    (html5lib) gives the same character of the HTML page.
A document of a few MiB, whose parts fill the deflater's output many times over, is written as
ODT and DOCX too: every part's CRC and size check out (zipfile, `unzip -t`) and LibreOffice's
text export of it equals trd2html's text.
"""
import argparse
import itertools
import os
import re
import signal
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

import docx
import html5lib
from lxml import etree
from odf.opendocument import load as load_odt

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
FO = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
XHTML = "{http://www.w3.org/1999/xhtml}"
# One soffice call silently stops after about 250 files.
LO_BATCH = 200
ARABIC = re.compile("[\u0600-\u06FF\uFB50-\uFDFF\uFE70-\uFEFF]")
LATIN = re.compile("[A-Za-z]")
# What the documents leave out: the controls XML does not allow, DEL, U+FFFE and U+FFFF.
LEFT_OUT = re.compile("[\x00-\x08\x0B\x0C\x0E-\x1F\x7F\uFFFE\uFFFF]")
# The HTML font sizes (legacy 1..7) that `<font size=+N>` gives, and their points.
HALF_POINTS = {5: 36, 6: 48, 7: 72}
NUMBER_LINE = re.compile(rb"<br>\r\n<tt>(\d+)</tt>\r\n<br>\r\n")

failures = []


def fail(what):
    failures.append(what)
    if len(failures) <= 30:
        print("FAIL:", what, file=sys.stderr)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, check=False, **kwargs)


def option_args(numbers, farsi_yeh, sizes):
    return [
        "--numbers" if numbers else "--no-numbers",
        "--farsi-yeh" if farsi_yeh else "--arabic-yeh",
        "--font-size" if sizes else "--no-font-size",
    ]


def convert_all(trd2html, documents, combo, out, template, font):
    """Every document in every format under one option combination; returns the warnings."""
    warnings = {}
    for fmt in ("text", "html", "odt", "docx"):
        target = out / fmt
        # The page with plain runs escaped: the documents hold them as text, never as markup.
        extra = ["-t", str(template), "--escape-plain"] if fmt == "html" else []
        extra += ["--font", font] if fmt in ("odt", "docx") else []
        result = run([trd2html, "-q", "--to", fmt, "-d", str(target)] + extra +
                     option_args(*combo) + [str(d) for d in documents])
        if result.returncode != 0:
            fail(f"trd2html --to {fmt} {combo} exited {result.returncode}: {result.stderr[:300]}")
        warnings[fmt] = sorted(result.stderr.decode().splitlines())
    for fmt in ("odt", "docx"):
        if warnings[fmt] != warnings["text"]:
            fail(f"{fmt} {combo}: warnings differ from text: {warnings[fmt]} {warnings['text']}")


def soffice_to_text(files, outdir, profile):
    """LibreOffice's text export of `files`, in batches, each call in its own process group."""
    outdir.mkdir(parents=True, exist_ok=True)
    for start in range(0, len(files), LO_BATCH):
        batch = files[start:start + LO_BATCH]
        process = subprocess.Popen(
            ["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--norestore",
             "--convert-to", "txt:Text (encoded):UTF8", "--outdir", str(outdir)] +
            [str(f) for f in batch],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        try:
            stdout, stderr = process.communicate(timeout=300)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            fail(f"soffice timed out on a batch starting with {batch[0]}")
            continue
        if process.returncode != 0:
            fail(f"soffice exited {process.returncode}: {stderr[:300]}")
        for line in stderr.decode(errors="replace").splitlines():
            if "error" in line.lower() and "javaldx" not in line:
                fail(f"soffice: {line}")


def expected_paragraphs(text_bytes, html_bytes, numbers):
    """trd2html's text as the document shows it: paragraph by paragraph, with the numbers the
    HTML gives, bytes that are not UTF-8 as U+FFFD and the controls left out."""
    lines = text_bytes.split(b"\n")[:-1]
    body = html_bytes[len(b"<!- farsi ->\r\n"):]
    pieces = NUMBER_LINE.sub(lambda m: b"\0" + m.group(1) + b"\0", body).split(b"\r\n")
    expected = []
    for line, piece in zip(lines, pieces):
        if numbers and piece.startswith(b"\0"):
            expected.append(piece[1:piece.index(b"\0", 1)].decode())
        expected.append(LEFT_OUT.sub("", line.decode("utf-8", errors="replace")))
    return expected


def html_looks(html_bytes):
    """(character, look) of each character of the page's text outside the numbers, as html5lib
    builds the tree (its recovery for misnested tags included)."""
    tree = html5lib.parse(html_bytes, transport_encoding="utf-8")
    looks = []

    def walk(element, look):
        tag = element.tag.replace(XHTML, "") if isinstance(element.tag, str) else ""
        if tag == "tt":
            return walk_tail(element, look)
        inner = dict(look)
        if tag in ("b", "i", "u", "s"):
            inner[tag] = True
        elif tag == "font" and element.get("size"):
            inner["size"] = min(3 + int(element.get("size").lstrip("+")), 7)
        for ch in element.text or "":
            looks.append((ch, inner))
        for child in element:
            walk(child, inner)
        walk_tail(element, look)

    def walk_tail(element, look):
        for ch in element.tail or "":
            looks.append((ch, look))

    body = tree.find(f"{XHTML}body")
    for child in body:
        walk(child, {})
    for ch in body.text or "":
        looks.append((ch, {}))
    return [(c, key(l)) for c, l in looks if not c.isspace() and not LEFT_OUT.match(c)]


def key(look):
    return (bool(look.get("b")), bool(look.get("i")), bool(look.get("u")), bool(look.get("s")),
            look.get("size", 0))


def check_docx(path, html_bytes, font):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if names[0] != "[Content_Types].xml":
            fail(f"{path}: first part {names[0]}")
        parts = {n: z.read(n) for n in names}
    for name, data in parts.items():
        lint = run(["xmllint", "--noout", "-"], input=data)
        if lint.returncode != 0:
            fail(f"{path}:{name} not well-formed: {lint.stderr[:200]}")
    document = docx.Document(str(path))
    styles = etree.fromstring(parts["word/styles.xml"])
    defaults = styles.find(f"{W}docDefaults")
    if defaults.find(f".//{W}pPrDefault//{W}bidi") is None:
        fail(f"{path}: no right-to-left default paragraph")
    lang = defaults.find(f".//{W}lang")
    if lang is None or lang.get(f"{W}bidi") != "fa-IR":
        fail(f"{path}: no fa-IR complex-script language in the defaults")
    fonts = defaults.find(f".//{W}rFonts")
    if fonts is None or fonts.get(f"{W}cs") != font:
        fail(f"{path}: the default complex-script font is not {font}")
    look_of = {}
    for style in styles.iter(f"{W}style"):
        if style.get(f"{W}type") != "character" or not style.get(f"{W}styleId").startswith("L"):
            continue
        rpr = style.find(f"{W}rPr")
        has = lambda t: rpr.find(W + t) is not None
        for western, complex_ in (("b", "bCs"), ("i", "iCs"), ("sz", "szCs")):
            if has(western) != has(complex_):
                fail(f"{path}: style {style.get(W + 'styleId')} has {western} without {complex_}")
        size = rpr.find(f"{W}sz")
        size = {v: k for k, v in HALF_POINTS.items()}.get(int(size.get(f"{W}val")), -1) \
            if size is not None else 0
        look_of[style.get(f"{W}styleId")] = (has("b"), has("i"), has("u"), has("strike"), size)
    looks = []
    body = etree.fromstring(parts["word/document.xml"]).find(f"{W}body")
    for p, paragraph in zip(body.iter(f"{W}p"), document.paragraphs):
        ppr = p.find(f"{W}pPr")
        if ppr is not None and (ppr.find(f"{W}jc") is not None or ppr.find(f"{W}bidi") is not None):
            fail(f"{path}: a paragraph repeats its direction or alignment")
        number = paragraph.style.name == "Paragraph Number"
        if paragraph.style.name not in ("Normal", "Paragraph Number"):
            fail(f"{path}: paragraph style {paragraph.style.name}")
        for r, run_ in zip(p.iter(f"{W}r"), paragraph.runs):
            text = run_.text
            if not text:
                fail(f"{path}: a run without text")
            rtl = r.find(f"{W}rPr/{W}rtl") is not None
            if ARABIC.search(text) and not rtl:
                fail(f"{path}: Persian run without w:rtl: {text!r}")
            if LATIN.search(text) and rtl:
                fail(f"{path}: Latin run marked w:rtl: {text!r}")
            style = r.find(f"{W}rPr/{W}rStyle")
            look = look_of[style.get(f"{W}val")] if style is not None else key({})
            if not number:
                looks += [(c, look) for c in text if not c.isspace()]
    compare_looks(path, looks, html_bytes)


def check_odt(path, html_bytes, font):
    with zipfile.ZipFile(path) as z:
        first = z.infolist()[0]
        if first.filename != "mimetype" or first.compress_type != zipfile.ZIP_STORED or first.extra:
            fail(f"{path}: mimetype is not the first entry, stored, without extra field")
        parts = {n: z.read(n) for n in z.namelist()}
    for name, data in parts.items():
        if name.endswith(".xml"):
            lint = run(["xmllint", "--noout", "-"], input=data)
            if lint.returncode != 0:
                fail(f"{path}:{name} not well-formed: {lint.stderr[:200]}")
    document = load_odt(str(path))
    default = [s for s in document.styles.childNodes if s.qname[1] == "default-style"
               and s.getAttribute("family") == "paragraph"]
    if not default:
        fail(f"{path}: no default paragraph style")
        return
    props = {n.qname[1]: n for n in default[0].childNodes}
    para = props["paragraph-properties"]
    if para.getAttribute("writingmode") != "rl-tb" or para.getAttribute("textalign") != "right":
        fail(f"{path}: default paragraphs are not right-to-left aligned right")
    text_props = props["text-properties"]
    if (text_props.getAttribute("languagecomplex"), text_props.getAttribute("countrycomplex"),
            text_props.getAttribute("fontnamecomplex")) != ("fa", "IR", font):
        fail(f"{path}: default complex-script properties wrong")
    styles = etree.fromstring(parts["styles.xml"])
    look_of = {}
    for style in styles.iter(f"{STYLE}style"):
        if style.get(f"{STYLE}family") != "text":
            continue
        tp = style.find(f"{STYLE}text-properties")
        for western, complex_ in (("font-weight", "font-weight-complex"),
                                  ("font-style", "font-style-complex"),
                                  ("font-size", "font-size-complex")):
            if (tp.get(FO + western) is None) != (tp.get(STYLE + complex_) is None):
                fail(f"{path}: style {style.get(STYLE + 'name')} has {western} alone")
        size = tp.get(f"{FO}font-size")
        size = {f"{v // 2}pt": k for k, v in HALF_POINTS.items()}.get(size, -1) if size else 0
        look_of[style.get(f"{STYLE}name")] = (
            tp.get(f"{FO}font-weight") == "bold", tp.get(f"{FO}font-style") == "italic",
            tp.get(f"{STYLE}text-underline-style") == "solid",
            tp.get(f"{STYLE}text-line-through-style") == "solid", size)
    looks = []
    office_text = etree.fromstring(parts["content.xml"]).find(f".//{TEXT}p/..")
    for p in office_text.iter(f"{TEXT}p"):
        if p.get(f"{TEXT}style-name") == "Paragraph_20_Number":
            continue
        if p.text:
            looks += [(c, key({})) for c in p.text if not c.isspace()]
        for span in p:
            look = look_of.get(span.get(f"{TEXT}style-name"), key({}))
            if span.tag == f"{TEXT}span":
                if not "".join(span.itertext()) and len(span) == 0:
                    fail(f"{path}: a span without text")
                looks += [(c, look) for c in "".join(span.itertext()) if not c.isspace()]
            looks += [(c, key({})) for c in span.tail or "" if not c.isspace()]
    compare_looks(path, looks, html_bytes)


def compare_looks(path, looks, html_bytes):
    expected = html_looks(html_bytes)
    got, want = "".join(c for c, _ in looks), "".join(c for c, _ in expected)
    if got != want:
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        fail(f"{path}: characters differ from the HTML's at {at}: "
             f"{got[max(0, at - 5):at + 10]!r} against {want[max(0, at - 5):at + 10]!r}")
        return
    for at, (got, want) in enumerate(zip(looks, expected)):
        if got[1] != want[1]:
            fail(f"{path}: character {at} {got[0]!r} looks {got[1]}, the HTML {want[1]}")
            return


def check_large(args, work, template, profile):
    """A document of a few MiB to ODT and DOCX: whole zips that LibreOffice reads."""
    folder = work / "large"
    folder.mkdir()
    document = folder / "large.trd"
    subprocess.run([args.make_bench_documents, "document", "4", str(document)], check=True)
    for fmt in ("text", "html", "odt", "docx"):
        extra = ["-t", str(template)] if fmt == "html" else []
        result = run([args.trd2html, "-q", "--to", fmt, "--no-numbers"] + extra + [str(document)])
        if result.returncode != 0:
            fail(f"trd2html --to {fmt} on the large document exited {result.returncode}: "
                 f"{result.stderr[:300]}")
            return
    for fmt in ("odt", "docx"):
        path = folder / f"large.{fmt}"
        with zipfile.ZipFile(path) as z:
            content = "content.xml" if fmt == "odt" else "word/document.xml"
            if z.getinfo(content).file_size < 8 << 20:
                fail(f"{path}: {content} is too small to fill the deflater's output often")
            bad = z.testzip()
        if bad is not None:
            fail(f"{path}: {bad} does not match its CRC")
        unzip = run(["unzip", "-tq", str(path)])
        if unzip.returncode != 0:
            fail(f"unzip -t {path}: {unzip.stdout[:300]} {unzip.stderr[:300]}")
    want = expected_paragraphs((folder / "large.txt").read_bytes(),
                               (folder / "large.html").read_bytes(), False)
    for fmt in ("odt", "docx"):
        exported = folder / "txt" / "large.txt"
        # Both exports have the same name: the second replaces the first, so each is read alone.
        soffice_to_text([folder / f"large.{fmt}"], folder / "txt", profile)
        if not exported.exists():
            fail(f"LibreOffice did not convert large.{fmt}")
            continue
        got = exported.read_bytes().decode("utf-8").lstrip("\ufeff").split("\n")
        if got and got[-1] == "":
            got.pop()
        if got != want:
            at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                      min(len(got), len(want)))
            fail(f"large.{fmt}: LibreOffice's text differs from paragraph {at} on "
                 f"({len(got)} paragraphs against {len(want)})")
        exported.unlink()
    print(f"the large document ({document.stat().st_size >> 20} MiB) checked in both formats")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--trd2html", required=True)
    parser.add_argument("--make-documents", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--make-bench-documents", required=True)
    parser.add_argument("--count", type=int, default=240)
    parser.add_argument("--font", default="Tahoma")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="office-check-") as work:
        work = Path(work)
        template = work / "template.htm"
        template.write_bytes(b"<!- farsi ->")
        docs = work / "docs"
        subprocess.run([args.make_documents, "office", str(args.count), str(docs)], check=True)
        generated = sorted(docs.glob("*.trd"))
        combos = list(itertools.product((True, False), repeat=3))
        jobs = []  # (combo, folder, names)
        for index, combo in enumerate(combos):
            group = generated[index::len(combos)] + [Path(args.sample)]
            out = work / ("out-%d%d%d" % combo)
            convert_all(args.trd2html, group, combo, out, template, args.font)
            jobs.append((combo, out, [d.stem for d in group]))

        # LibreOffice: every ODT and DOCX, renamed into one folder per format.
        profile = work / "lo-profile"
        for fmt in ("odt", "docx"):
            flat = work / f"all-{fmt}"
            flat.mkdir()
            for combo, out, names in jobs:
                for name in names:
                    (flat / f"{out.name}-{name}.{fmt}").symlink_to(out / fmt / f"{name}.{fmt}")
            soffice_to_text(sorted(flat.iterdir()), work / f"txt-{fmt}", profile)

        checked = 0
        for combo, out, names in jobs:
            for name in names:
                text = (out / "text" / f"{name}.txt").read_bytes()
                html = (out / "html" / f"{name}.html").read_bytes()
                want = expected_paragraphs(text, html, combo[0])
                for fmt in ("odt", "docx"):
                    exported = work / f"txt-{fmt}" / f"{out.name}-{name}.txt"
                    if not exported.exists():
                        fail(f"LibreOffice did not convert {out.name}/{name}.{fmt}")
                        continue
                    got = exported.read_bytes().decode("utf-8").lstrip("\ufeff")
                    got = got.split("\n")
                    if got and got[-1] == "":
                        got.pop()
                    if got != want:
                        fail(f"{out.name}/{name}.{fmt}: LibreOffice's text differs:\n"
                             f"  got  {got[:6]}\n  want {want[:6]}")
                check_docx(out / "docx" / f"{name}.docx", html, args.font)
                check_odt(out / "odt" / f"{name}.odt", html, args.font)
                checked += 1
        check_large(args, work, template, profile)
        print(f"{checked} documents checked in both formats, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
