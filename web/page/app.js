// The page: choosing documents, the options, the worker that converts them, and the results.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // Pages up to this size are previewed as soon as they are made.
  const AutoPreviewSize = 4 * 1024 * 1024;

  // Option bits of web/src/Bridge.cpp.
  const Flag = ParsettaFlags;

  // The last batch: pages made ({ path, url, blob, cutShort }), documents that failed
  // ({ path, status } or { path, key, values }), and where the batch stands.
  let converted = [];
  let failed = [];
  let total = 0;
  let zipUrl = null;
  let zipping = false;
  let notice = null;
  let workerError = null;

  // ---- Language -------------------------------------------------------------------------------

  const text = ParsettaLanguage.text;

  function setLanguage(chosen) {
    ParsettaLanguage.use(chosen);
    $('language').value = chosen;
    showChosen();
    showResults();
  }

  // ---- The worker -----------------------------------------------------------------------------

  // Started from a Blob of the generated source: a worker from a file URL is refused on file://
  // pages, a Blob's works there and on any server.
  const worker = new Worker(
    URL.createObjectURL(new Blob([ParsettaWorkerSource], { type: 'text/javascript' })));
  const waiting = new Map();
  let nextRequest = 1;

  worker.onmessage = ({ data }) => {
    const request = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error !== undefined) {
      request.reject(new Error(data.error));
    } else {
      request.resolve(data);
    }
  };
  worker.onerror = (event) => {
    workerError = event.message || 'Worker error';
    showResults();
    for (const request of waiting.values()) {
      request.reject(new Error(workerError));
    }
    waiting.clear();
  };

  function ask(type, request) {
    return new Promise((resolve, reject) => {
      const id = nextRequest++;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, type, ...request });
    });
  }

  // ---- Choosing documents ---------------------------------------------------------------------

  // Each chosen document: the File and its path (folders kept: "letters/1370/nowruz.trd").
  let chosen = [];
  let chosenProblem = null;

  const isDocumentName = (name) => /\.trd$/i.test(name);

  // trd2html's order: folder by folder, each folder's names by the bytes of their UTF-8 (which
  // is the order of their code points, not of the UTF-16 units that `<` compares), a folder's
  // documents in its place among its siblings.
  const utf8 = new TextEncoder();
  function compareBytes(a, b) {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; i++) {
      if (a[i] !== b[i]) {
        return a[i] - b[i];
      }
    }
    return a.length - b.length;
  }
  function comparePaths(a, b) {
    const [left, right] = [a.segments, b.segments];
    for (let i = 0; i < Math.min(left.length, right.length); i++) {
      const order = compareBytes(left[i], right[i]);
      if (order !== 0) {
        return order;
      }
    }
    return left.length - right.length;
  }
  const inPathOrder = (documents) => documents
    .map((entry) => ({ entry, segments: entry.path.split('/').map((name) => utf8.encode(name)) }))
    .sort(comparePaths)
    .map(({ entry }) => entry);

  // `problem` names a text that says what could not be taken. The documents are kept, and so
  // converted, listed and zipped, in trd2html's order.
  function choose(documents, problem = null) {
    chosen = inPathOrder(documents);
    chosenProblem = problem;
    $('convert').disabled = chosen.length === 0;
    showChosen();
  }

  function showChosen() {
    const key = chosen.length === 0 ? 'chosenNone' : chosen.length === 1 ? 'chosenOne' : 'chosen';
    const count = text(key, { count: chosen.length });
    $('chosen').replaceChildren(...count, ...(chosenProblem ? [' ', ...text(chosenProblem)] : []));
  }

  $('documents-input').addEventListener('change', (event) => {
    choose([...event.target.files].map((file) => ({ file, path: file.name })));
  });
  $('folder-input').addEventListener('change', (event) => {
    choose([...event.target.files]
      .filter((file) => isDocumentName(file.name))
      .map((file) => ({ file, path: file.webkitRelativePath || file.name })));
  });

  // The entries of a dropped folder, read in the batches the browser gives them.
  async function folderEntries(folder) {
    const reader = folder.createReader();
    const entries = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) {
        return entries;
      }
      entries.push(...batch);
    }
  }

  // A dropped file is taken whatever its name; inside a dropped folder, the .trd files are.
  async function droppedDocuments(entry, insideFolder) {
    if (!entry) {
      throw new Error('no entry');
    }
    if (entry.isFile) {
      if (insideFolder && !isDocumentName(entry.name)) {
        return [];
      }
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      return [{ file, path: entry.fullPath.replace(/^\/+/, '') }];
    }
    const documents = [];
    for (const child of await folderEntries(entry)) {
      documents.push(...(await droppedDocuments(child, true)));
    }
    return documents;
  }

  const dropZone = $('drop-zone');
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dragging');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dragging'));
  dropZone.addEventListener('drop', async (event) => {
    event.preventDefault();
    dropZone.classList.remove('dragging');
    // The items must be taken while the event lasts; they are read afterwards.
    const dropped = [...event.dataTransfer.items]
      .filter((item) => item.kind === 'file')
      .map((item) => ({ entry: item.webkitGetAsEntry?.(), file: item.getAsFile() }));
    const documents = [];
    let unreadableFolder = false;
    for (const { entry, file } of dropped) {
      try {
        documents.push(...(await droppedDocuments(entry, false)));
      } catch {
        // A page opened from the disk may not read dropped entries (Chromium refuses it): a
        // dropped file is still taken as it is; a folder can only be chosen with the button.
        if (entry?.isDirectory) {
          unreadableFolder = true;
        } else if (file) {
          documents.push({ file, path: file.name });
        }
      }
    }
    choose(documents, unreadableFolder ? 'folderDropFailed' : null);
  });

  // ---- Options --------------------------------------------------------------------------------

  // The engine's table of output formats (the worker's `formats`); the choices are its names.
  let formats = [];
  // The engine's names of digits and of plain runs' code pages (the worker's `choices`).
  let choices = { digits: [], plainEncodings: [] };
  const formatRow = () => {
    const name = document.querySelector('input[name="format"]:checked').value;
    return formats.findIndex((format) => format.name === name);
  };
  const ownTemplate = () => document.querySelector('input[name="template"]:checked').value === 'own';

  // An option the chosen format does not use is not offered (plain text has no numbers, sizes,
  // markup or template; editable documents have no template, and their plain runs are always
  // text).
  function showFormat() {
    const format = formats[formatRow()];
    if (!format) {
      return;
    }
    $('numbers').disabled = !format.options.numbers;
    // Numbers where the format has them unless asked otherwise: a page's, not an editable
    // document's, where they would be a line of text before each paragraph.
    $('numbers').checked = format.numbersByDefault;
    $('ignore-font-size').disabled = !format.options.fontSizes;
    $('escape').disabled = !format.options.escapePlain;
    $('template-options').disabled = !format.template;
  }
  // A worker that cannot start is reported by its error handler.
  const formatsKnown = ask('formats').then((answer) => {
    formats = answer.formats;
    choices = answer.choices;
    // The code pages as the engine names them, left to right in either language.
    for (const name of choices.plainEncodings) {
      const option = document.createElement('option');
      option.value = name;
      option.dir = 'ltr';
      option.textContent = name;
      $('plain-encoding').append(option);
    }
    showFormat();
  }, () => {});
  for (const radio of document.querySelectorAll('input[name="format"]')) {
    radio.addEventListener('change', showFormat);
  }
  $('template-input').addEventListener('change', (event) => {
    $('template-name').textContent = event.target.files[0]?.name ?? '';
    document.querySelector('input[name="template"][value="own"]').checked = true;
  });

  function optionFlags() {
    let flags = 0;
    if ($('numbers').checked) flags |= Flag.NumberParagraphs;
    if ($('farsi-yeh').checked) flags |= Flag.FarsiYeh;
    if (!$('ignore-font-size').checked) flags |= Flag.FontSizes;
    const row = formatRow();
    flags |= row << Flag.FormatShift;
    if ($('escape').checked && formats[row].options.escapePlain) flags |= Flag.EscapePlainRuns;
    if (!formats[row].template || !ownTemplate()) flags |= Flag.BuiltInTemplate;
    flags |= Math.max(0, choices.digits.indexOf($('digits').value)) << Flag.DigitsShift;
    flags |= (choices.plainEncodings.indexOf($('plain-encoding').value) + 1) << Flag.PlainEncodingShift;
    return flags;
  }

  // ---- Converting -----------------------------------------------------------------------------

  function forgetBatch() {
    for (const page of converted) {
      URL.revokeObjectURL(page.url);
    }
    if (zipUrl) {
      URL.revokeObjectURL(zipUrl);
    }
    converted = [];
    failed = [];
    zipUrl = null;
    notice = null;
    $('preview-panel').hidden = true;
    $('preview').removeAttribute('src');
  }

  async function convertChosen() {
    await formatsKnown;
    if (formats.length === 0) {
      // The worker never answered; its error is shown.
      $('results').hidden = false;
      showResults();
      return;
    }
    const flags = optionFlags();
    // Editable documents are downloaded, not previewed.
    const editable = formats[formatRow()].parts;
    const template = flags & Flag.BuiltInTemplate ? null : $('template-input').files[0];
    forgetBatch();
    $('results').hidden = false;
    if (!(flags & Flag.BuiltInTemplate) && !template) {
      notice = 'templateMissing';
      $('results').setAttribute('aria-busy', 'false');
      showResults();
      return;
    }
    const documents = chosen;
    total = documents.length;
    $('convert').disabled = true;
    $('results').setAttribute('aria-busy', 'true');
    // The batch's time, for the browser's performance tools and bench/web-speed.mjs.
    performance.mark('parsetta-batch-start');
    showResults();
    try {
      // The engine names each output (and says how the zip stores the name).
      const { names } = await ask('names', { paths: documents.map(({ path }) => path), flags });
      // Every document is sent at once; the worker converts them one after another, in order,
      // so that it never waits for the page between two documents.
      // Each document's row of the report comes with its answer.
      const pageOf = new Map();
      const reportRows = [];
      const answers = documents.map(({ path, file }, index) => {
        const output = names[index];
        const duplicateOf = pageOf.get(output);
        const answer = duplicateOf !== undefined
          ? ask('conflict', { path, output, earlier: duplicateOf })
          : ask('convert', { document: file, template, flags, path, output });
        answer.catch(() => {}); // a worker that failed is reported once, below
        pageOf.set(output, duplicateOf ?? path);
        return { path, output, answer, duplicateOf };
      });
      for (const { path, output, answer, duplicateOf } of answers) {
        const { outcome, output: blob, cutShort, status, reportRow } = await answer;
        reportRows.push(reportRow);
        if (duplicateOf !== undefined) {
          addFailure({ path, key: 'duplicate', values: { other: duplicateOf } });
        } else if (outcome === 0) {
          addPage({ path: output, blob, url: URL.createObjectURL(blob), cutShort, editable });
        } else {
          addFailure({ path, status });
        }
        showProgress();
      }
      // A page of many mebibytes takes the browser long to lay out: it is previewed on request.
      if (converted.length === 1 && converted[0].blob.size <= AutoPreviewSize) {
        preview(converted[0]);
      }
      if (converted.length > 1) {
        zipping = true;
        showProgress();
        const answer = await ask('zip', {
          entries: converted.map(({ path, blob }) => ({ path, blob })),
          reportRows,
        });
        zipUrl = URL.createObjectURL(answer.zip);
      }
    } catch (failure) {
      workerError = failure.message;
    } finally {
      zipping = false;
      performance.measure('parsetta-batch', 'parsetta-batch-start');
      $('convert').disabled = chosen.length === 0;
      $('results').setAttribute('aria-busy', 'false');
      showProgress();
    }
  }
  $('convert').addEventListener('click', convertChosen);

  // ---- Results --------------------------------------------------------------------------------

  function preview(page) {
    $('preview-name').textContent = page.path;
    $('preview').src = page.url;
    $('preview-panel').hidden = false;
  }

  // `message`: the nodes of what the row says, none for a page without a warning.
  function item(className, path, message) {
    const li = document.createElement('li');
    li.className = className;
    const name = document.createElement('bdi');
    name.className = 'path';
    name.textContent = path;
    li.append(name);
    if (message.length > 0) {
      const detail = document.createElement('span');
      detail.className = 'message';
      detail.append(...message);
      li.append(detail);
    }
    return li;
  }

  function button(label, onClick) {
    const element = document.createElement('button');
    element.type = 'button';
    element.append(...label);
    element.addEventListener('click', onClick);
    return element;
  }

  function failureItem(failure) {
    return item('failure', failure.path, failure.status === undefined
      ? text(failure.key, failure.values) : ParsettaLanguage.status(failure.status));
  }

  function pageItem(page) {
    const li = item(page.cutShort ? 'page cut-short' : 'page', page.path,
                    page.cutShort ? text('cutShort') : []);
    const download = document.createElement('a');
    download.className = 'button';
    download.href = page.url;
    download.download = page.path.slice(page.path.lastIndexOf('/') + 1);
    download.append(...text('download'));
    if (!page.editable) {
      li.append(button(text('preview'), () => {
        preview(page);
        // Below a batch's rows the panel opens out of sight: it is brought into view.
        $('preview-panel').scrollIntoView({ block: 'start' });
      }));
    }
    li.append(download);
    return li;
  }

  function addFailure(failure) {
    failed.push(failure);
    $('failures').append(failureItem(failure));
  }

  function addPage(page) {
    converted.push(page);
    $('converted').append(pageItem(page));
  }

  function showProgress() {
    const done = converted.length + failed.length;
    $('progress').max = Math.max(total, 1);
    $('progress').value = done;
    const lines = [];
    if (workerError) {
      lines.push(text('workerFailed', { error: workerError }));
    } else if (notice) {
      lines.push(text(notice));
    } else if (total > 0) {
      lines.push(done < total
        ? text('progress', { done, total })
        : text('summary', { converted: converted.length, failed: failed.length }));
      if (zipping) {
        lines.push(text('zipping'));
      }
    }
    $('progress-text').replaceChildren(...lines.flatMap((line, index) => (index > 0 ? [' ', ...line] : line)));

    const all = $('download-all');
    all.hidden = !zipUrl;
    if (zipUrl) {
      all.href = zipUrl;
      all.download = 'parsetta-pages.zip';
    }
  }

  // Everything again, in the language now chosen.
  function showResults() {
    $('failures').replaceChildren(...failed.map(failureItem));
    $('converted').replaceChildren(...converted.map(pageItem));
    showProgress();
  }

  $('language').addEventListener('change', (event) => {
    setLanguage(event.target.value);
    try {
      localStorage.setItem('parsetta-language', event.target.value);
    } catch {
      // The choice holds for this visit only.
    }
  });

  showFormat();
  setLanguage(ParsettaLanguage.preferred());
})();
