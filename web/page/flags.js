// The option bits and the result of parsetta_convert (web/src/Bridge.cpp), shared by the page
// and its worker.
var ParsettaFlags = {
  NumberParagraphs: 1,
  FarsiYeh: 2,
  FontSizes: 4,
  EscapePlainRuns: 16,
  // The template is trd2html's built-in page; no template bytes are passed.
  BuiltInTemplate: 32,
  // The output format's row in the engine's table (the worker's `formats`): a byte shifted by
  // this.
  FormatShift: 8,
  FormatMask: 0xff,
  // The digits' row in the engine's list of them (the worker's `choices.digits`): two bits.
  DigitsShift: 16,
  // The code page of plain runs: 0 for their bytes as they are, N for the Nth of the worker's
  // `choices.plainEncodings`; four bits.
  PlainEncodingShift: 20,
};

// The format's row in `flags`.
function ParsettaFormatRow(flags) {
  return (flags >> ParsettaFlags.FormatShift) & ParsettaFlags.FormatMask;
}

// The parts of parsetta_convert's result: the outcome's number, the bit set when the document
// was cut short, and the bit set when it was refused for its format's limit (which the status
// line then names).
var ParsettaResult = {
  Outcome: 0xff,
  CutShort: 0x100,
  FormatLimit: 0x200,
};
