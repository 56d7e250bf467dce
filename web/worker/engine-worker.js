// The conversion worker: runs the engine (createParsettaEngine, the WebAssembly build of the byte
// core) and the zip writer (fflate) away from the page, so that the page never freezes.
//
// Requests from the page, each with an `id` that its answer carries back:
//   { id, type: 'convert', document: Blob, template: Blob | null, flags }
//     -> { id, outcome, status, cutShort, output: [Blob | Uint8Array] | null, type }
//   (`output`: the page's bytes in order, for one `new Blob(output, { type })`; the typed
//   arrays' buffers are transferred, not copied)
//   { id, type: 'zip', entries: [{ path, blob }] }  -> { id, zip: Blob }
// A failure of the worker itself answers { id, error }.
'use strict';

// Bytes are read from a Blob and written into a zip in pieces of this size, so that neither the
// document nor a page is ever held twice over in full.
const PieceSize = 8 * 1024 * 1024;
// Documents this large or larger are refused by the core from their size alone.
const MaxDocumentSize = 2 ** 31 - 2;

// A Blob the browser could not read (the file was moved or its permission taken away).
class UnreadableInput extends Error {}

// The output of the document being converted is collected in one buffer that grows by doubling
// up to this size; past it, the full buffer becomes a Blob and a new one starts.
const MaxOutputBuffer = 256 * 1024 * 1024;

// The output collected so far: finished parts, then the buffer being filled.
class OutputBytes {
  // `expected`: the first buffer's size, made at the first piece.
  constructor(expected) {
    this.expected = expected;
    this.parts = [];
    this.buffer = new Uint8Array(0);
    this.length = 0;
  }

  // Copies `bytes` (a view into the module's memory, which the next piece overwrites).
  add(bytes) {
    if (this.length + bytes.length > this.buffer.length) {
      this.grow(bytes.length);
    }
    this.buffer.set(bytes, this.length);
    this.length += bytes.length;
  }

  grow(needed) {
    if (this.length + needed <= MaxOutputBuffer) {
      let size = Math.max(this.buffer.length, this.expected, 64 * 1024);
      while (size < this.length + needed) {
        size *= 2;
      }
      const larger = new Uint8Array(Math.min(size, MaxOutputBuffer));
      larger.set(this.buffer.subarray(0, this.length));
      this.buffer = larger;
      return;
    }
    this.parts.push(new Blob([this.buffer.subarray(0, this.length)]));
    this.buffer = new Uint8Array(Math.min(Math.max(needed, this.buffer.length), 2 ** 31));
    this.length = 0;
  }

  // The parts in order, the last one a view of the buffer, whose memory goes to the page.
  finish() {
    return [...this.parts, this.buffer.subarray(0, this.length)];
  }
}

let output = null;
let engine = startEngine();

function startEngine() {
  return createParsettaEngine({
    // Called by the core for each piece of output: collected into one buffer, so that the page
    // gets the whole output in one transfer and makes one Blob of it.
    takeOutput(bytes) {
      try {
        output.add(bytes);
        return true;
      } catch {
        return false; // no memory for the output: the core reports a failed write
      }
    },
  }).then((module) => {
    const unexpected = module._parsetta_unexpected_outcome();
    return { module, unexpected, unexpectedStatus: statusText(module, unexpected) };
  });
}

function statusText(module, outcome) {
  return module.UTF8ToString(module._parsetta_status_text(outcome));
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

// Runs the core on the document and template bytes; the outcome's number. The addresses of
// what was copied into the module's memory are added to `addresses`, for the caller to free.
async function runCore(module, document, template, flags, addresses) {
  if (document.size >= MaxDocumentSize) {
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

async function convert({ document, template, flags }) {
  const { module, unexpected, unexpectedStatus } = await engine;
  const addresses = [];
  // HTML of Persian prose is about twice the document's size.
  output = new OutputBytes(2 * document.size + 64 * 1024);
  try {
    const outcome = await runCore(module, document, template, flags, addresses);
    for (const address of addresses.splice(0)) {
      module._free(address);
    }
    const type = flags & ParsettaFlags.TextFormat ? 'text/plain;charset=utf-8' : 'text/html';
    const parts = outcome === 0 ? output.finish() : null;
    return {
      outcome,
      status: statusText(module, outcome),
      cutShort: outcome === 0 && module._parsetta_last_cut_short() === 1,
      output: parts,
      type,
      transfer: parts ? parts.filter((part) => part instanceof Uint8Array).map((part) => part.buffer) : [],
    };
  } catch {
    // The module aborts when memory runs out inside the core; it cannot be used again, so the
    // next document gets a fresh one.
    engine = startEngine();
    return { outcome: unexpected, status: unexpectedStatus, cutShort: false, output: null };
  } finally {
    output = null;
  }
}

async function zip({ entries }) {
  const pieces = [];
  let failure = null;
  const archive = new fflate.Zip((error, bytes) => {
    if (error) {
      failure = error;
    } else {
      pieces.push(bytes);
    }
  });
  for (const { path, blob } of entries) {
    const file = new fflate.ZipDeflate(path, { level: 6 });
    archive.add(file);
    for (let offset = 0; offset < blob.size; offset += PieceSize) {
      file.push(new Uint8Array(await blob.slice(offset, offset + PieceSize).arrayBuffer()), false);
    }
    file.push(new Uint8Array(0), true);
  }
  archive.end();
  if (failure) {
    throw failure;
  }
  return { zip: new Blob(pieces, { type: 'application/zip' }) };
}

const handlers = { convert, zip };

// One request at a time, in the order they came: a batch's documents come back in order.
let queue = Promise.resolve();
self.onmessage = ({ data }) => {
  queue = queue.then(async () => {
    try {
      const { transfer = [], ...answer } = await handlers[data.type](data);
      self.postMessage({ id: data.id, ...answer }, transfer);
    } catch (failure) {
      self.postMessage({ id: data.id, error: String(failure) });
    }
  });
};
