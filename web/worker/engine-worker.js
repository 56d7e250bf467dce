// The conversion worker: runs the engine (createParsettaEngine, the WebAssembly build of the byte
// core) and the zip writer (fflate) away from the page, so that the page never freezes.
//
// Requests from the page, each with an `id` that its answer carries back:
//   { id, type: 'formats' }  -> { id, formats: [{ name, extension, template, parts, mediaType,
//                                                   options: { numbers, farsiYeh, ... },
//                                                   numbersByDefault }],
//                                 choices: { digits: [string], plainEncodings: [string] } }
//   { id, type: 'names', paths: [string], flags }  -> { id, names: [string] }
//   { id, type: 'convert', document: Blob, template: Blob | null, flags, path, output }
//     -> { id, outcome, status, cutShort, output: Blob | null, reportRow }
//   { id, type: 'conflict', path, output, earlier }  -> { id, reportRow }
//   { id, type: 'zip', entries: [{ path, blob }], reportRows: [string] }
//     -> { id, zip: Blob }
// A report row is the document's CSV row of trd2html's --report (`path` its document, `output`
// its zip entry); the zip holds the rows as report.csv, after the pages.
// An editable document (ODT, DOCX) comes from the core as parts, which are zipped here.
// A failure of the worker itself answers { id, error }.
'use strict';

// Bytes are read from a Blob and written into a zip in pieces of this size, so that neither the
// document nor a page is ever held twice over in full.
const PieceSize = 8 * 1024 * 1024;

// A Blob the browser could not read (the file was moved or its permission taken away).
class UnreadableInput extends Error {}

// Editable documents' zip entries have this fixed time (1980-01-01 00:00, the first a zip entry
// can have), so that the same document gives the same bytes.
const FixedTime = new Date(1980, 0, 1);

let outputPieces = [];
// An editable document's parts: { name, compress, from, to } over `outputPieces`.
let parts = [];
let engine = startEngine();

function startEngine() {
  return createParsettaEngine({
    // Called for each piece of output (a page's come collected into a few large ones, which the
    // browser makes Blobs of far faster than of many small ones); the view is into the module's
    // memory, which the next piece overwrites, so it is copied, once, into a Blob. The output is
    // then a Blob of these, made without copying them again.
    takeOutput(bytes) {
      outputPieces.push(new Blob([bytes]));
      return true;
    },
    beginPart(name, compress) {
      parts.push({ name, compress, from: outputPieces.length });
    },
    endPart() {
      parts[parts.length - 1].to = outputPieces.length;
    },
  }).then((module) => {
    const unexpected = module._parsetta_unexpected_outcome();
    return {
      module,
      unexpected,
      unexpectedStatus: statusLine(module, unexpected),
      // The engine's table of output formats; flags name a row of it.
      formats: JSON.parse(module.UTF8ToString(module._parsetta_formats())),
      // The names of the digits and code pages that flags choose from.
      choices: JSON.parse(module.UTF8ToString(module._parsetta_text_choices())),
      // Documents this large or larger are refused by the core from their size alone.
      maxDocumentSize: module._parsetta_max_document_size(),
    };
  });
}

function statusLine(module, outcome) {
  return module.UTF8ToString(module._parsetta_status_line(outcome));
}

// Calls the module's `name` with the texts `texts` (null for none) copied in before `numbers`;
// the text it answers.
function callWithTexts(module, name, texts, numbers = []) {
  const addresses = [];
  try {
    for (const text of texts) {
      if (text === null) {
        addresses.push(0);
        continue;
      }
      const bytes = new TextEncoder().encode(text);
      const address = module._malloc(bytes.length + 1);
      if (address === 0) {
        throw new Error('out of memory');
      }
      addresses.push(address);
      module.HEAPU8.set(bytes, address);
      module.HEAPU8[address + bytes.length] = 0;
    }
    return module.UTF8ToString(module[name](...addresses, ...numbers));
  } finally {
    for (const address of addresses) {
      if (address !== 0) {
        module._free(address);
      }
    }
  }
}

// The report row of the document at `path` whose job gave `result`; `output` its entry and
// `outputBytes` its size when it was converted, the sizes -1 where unknown.
function reportRow(module, path, output, result, inputBytes, outputBytes) {
  return callWithTexts(module, '_parsetta_report_row', [path, output],
                       [result, inputBytes, outputBytes]);
}

// The core's name for the output of the document at `path`, as the zip may store it.
function outputName(module, path, flags) {
  return entryName(callWithTexts(module, '_parsetta_output_path', [path], [flags]));
}

// A path as the zip stores it. Extractors on Windows take "\" for a folder separator, and an
// entry named with "..", a leading "/" or a drive letter may land outside the folder it is
// extracted into. So "\" becomes "_", empty, "." and ".." segments are dropped, and so is a
// drive ("C:") at the start: "..\..\evil.html" is stored as ".._.._evil.html", and
// "/C:/a/../b.html" as "a/b.html".
function entryName(path) {
  const segments = path.replaceAll('\\', '_').split('/')
    .filter((segment) => segment !== '' && segment !== '.' && segment !== '..');
  const drive = /^[A-Za-z]:/.exec(segments[0] ?? '');
  if (drive) {
    segments[0] = segments[0].slice(drive[0].length);
    if (segments[0] === '') {
      segments.shift();
    }
  }
  return segments.join('/');
}

// Copies a Blob into the module's memory; returns the address, or 0 when memory ran out.
async function copyIn(module, blob) {
  const address = module._malloc(Math.max(blob.size, 1));
  if (address === 0) {
    return 0;
  }
  try {
    for (let offset = 0; offset < blob.size; offset += PieceSize) {
      const piece = new Uint8Array(await blob.slice(offset, offset + PieceSize).arrayBuffer());
      module.HEAPU8.set(piece, address + offset);
    }
  } catch {
    module._free(address);
    throw new UnreadableInput();
  }
  return address;
}

// Runs the core on the document and template bytes; its result (the outcome's number, with
// ParsettaResult.CutShort when the document was cut short). The addresses of what was copied
// into the module's memory are added to `addresses`, for the caller to free.
async function runCore({ module, maxDocumentSize }, document, template, flags, addresses) {
  if (document.size >= maxDocumentSize) {
    // The core refuses it from its size before reading a byte, so the bytes are never loaded.
    return module._parsetta_convert(0, Math.min(document.size, 2 ** 32 - 1), 0, 0, flags);
  }
  const templateBlob = flags & ParsettaFlags.BuiltInTemplate ? new Blob([]) : template;
  const inputs = [[document, module._parsetta_document_unreadable_outcome()],
                  [templateBlob, module._parsetta_template_unreadable_outcome()]];
  for (const [blob, unreadableOutcome] of inputs) {
    try {
      addresses.push(await copyIn(module, blob));
    } catch (failure) {
      if (failure instanceof UnreadableInput) {
        return unreadableOutcome;
      }
      throw failure;
    }
  }
  const [documentAddress, templateAddress] = addresses;
  if (documentAddress === 0 || templateAddress === 0) {
    return module._parsetta_unexpected_outcome();
  }
  return module._parsetta_convert(
    documentAddress, document.size, templateAddress, templateBlob.size, flags);
}

async function formats() {
  const { formats, choices } = await engine;
  return { formats, choices };
}

async function names({ paths, flags }) {
  const { module } = await engine;
  return { names: paths.map((path) => outputName(module, path, flags)) };
}

async function convert({ document, template, flags, path, output: entry }) {
  const started = await engine;
  const { module, unexpected, unexpectedStatus } = started;
  const format = started.formats[ParsettaFormatRow(flags)];
  const addresses = [];
  outputPieces = [];
  parts = [];
  try {
    const result = await runCore(started, document, template, flags, addresses);
    for (const address of addresses.splice(0)) {
      module._free(address);
    }
    const outcome = result & ParsettaResult.Outcome;
    let output = null;
    if (outcome === 0 && format.parts) {
      output = await zipParts(parts, outputPieces, format.mediaType);
    } else if (outcome === 0) {
      output = new Blob(outputPieces, { type: format.mediaType });
    }
    // The document's size is known where it was read: not for one refused from its size alone
    // or one the browser could not read.
    const read = document.size < started.maxDocumentSize &&
      outcome !== module._parsetta_document_unreadable_outcome();
    return {
      outcome,
      // With the format's limit when the job was refused for it.
      status: statusLine(module, result & (ParsettaResult.Outcome | ParsettaResult.FormatLimit)),
      cutShort: outcome === 0 && (result & ParsettaResult.CutShort) !== 0,
      output,
      reportRow: reportRow(module, path, output ? entry : null, result, read ? document.size : -1,
                           output ? output.size : -1),
    };
  } catch {
    // The module aborts when memory runs out inside the core; it cannot be used again, so the
    // next document gets a fresh one.
    engine = startEngine();
    const fresh = (await engine).module;
    return { outcome: unexpected, status: unexpectedStatus, cutShort: false, output: null,
             reportRow: reportRow(fresh, path, null, unexpected, document.size, -1) };
  } finally {
    outputPieces = [];
    parts = [];
  }
}

// The parts of an editable document in one zip: `mimetype` (ODT's first part) stored, the
// others deflated, every entry at the fixed time.
function zipParts(documentParts, pieces, type) {
  const files = documentParts.map(({ name, compress, from, to }) =>
    ({ name, compress, blobs: pieces.slice(from, to) }));
  return writeZip(files, type, FixedTime);
}


async function conflict({ path, output, earlier }) {
  const { module } = await engine;
  const row = callWithTexts(module, '_parsetta_report_conflict_row', [path, output, earlier]);
  return { reportRow: row };
}

// The entries' paths come from `names`: they are the zip's already.
async function zip({ entries, reportRows }) {
  const files = entries.map(({ path, blob }) => ({ name: path, compress: true, blobs: [blob] }));
  const { module } = await engine;
  const header = module.UTF8ToString(module._parsetta_report_header());
  files.push({ name: 'report.csv', compress: true, blobs: [new Blob([header, ...reportRows])] });
  return { zip: await writeZip(files, 'application/zip') };
}

// A zip of `files` ({ name, compress, blobs }), each file's Blobs read in pieces.
async function writeZip(files, type, mtime) {
  const pieces = [];
  let failure = null;
  const archive = new fflate.Zip((error, bytes) => {
    if (error) {
      failure = error;
    } else {
      pieces.push(bytes);
    }
  });
  for (const { name, compress, blobs } of files) {
    const file = compress ? new fflate.ZipDeflate(name, { level: 6 }) : new fflate.ZipPassThrough(name);
    if (mtime) {
      file.mtime = mtime;
    }
    archive.add(file);
    for (const blob of blobs) {
      for (let offset = 0; offset < blob.size; offset += PieceSize) {
        file.push(new Uint8Array(await blob.slice(offset, offset + PieceSize).arrayBuffer()), false);
      }
    }
    file.push(new Uint8Array(0), true);
  }
  archive.end();
  if (failure) {
    throw failure;
  }
  return new Blob(pieces, { type });
}

const handlers = { formats, names, convert, conflict, zip };

// One request at a time, in the order they came: a batch's documents come back in order.
let queue = Promise.resolve();
self.onmessage = ({ data }) => {
  queue = queue.then(async () => {
    try {
      self.postMessage({ id: data.id, ...(await handlers[data.type](data)) });
    } catch (failure) {
      self.postMessage({ id: data.id, error: String(failure) });
    }
  });
};
