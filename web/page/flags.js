// The option bits and the result of parsetta_convert (web/src/Bridge.cpp), shared by the page
// and its worker.
var ParsettaFlags = {
  NumberParagraphs: 1,
  FarsiYeh: 2,
  FontSizes: 4,
  EscapePlainRuns: 16,
  // The template is trd2html's built-in page; no template bytes are passed.
  BuiltInTemplate: 32,
  // The output format's row in the engine's table (the worker's `formats`) is shifted by this.
  FormatShift: 8,
};

// The parts of parsetta_convert's result: the outcome's number, the bit set when the document
// was cut short, and the bit set when it was refused for its format's limit (which the status
// line then names).
var ParsettaResult = {
  Outcome: 0xff,
  CutShort: 0x100,
  FormatLimit: 0x200,
};
