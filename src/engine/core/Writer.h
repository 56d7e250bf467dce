// What the job asks of a writer and of the output it writes to: each output format is one
// writer class that meets `CWriter`, and the job's loop needs nothing else of it.
#pragma once

#include <concepts>

#include "ParagraphDecoder.h"

namespace parsetta::core {

// A writer lends the decoder the tables of its output (`Rendering`), takes each decoded
// paragraph through the sink that `Paragraphs` gives (streamed into its output, with the
// rendering's style texts, or as events), and closes its output at the body's end (`Finish`,
// with the font still open there, `NoFont` for none). It has written its head, if it has one,
// before the first paragraph.
template <class T>
concept CWriter = requires(T writer, const T& constWriter, int openFont) {
    { constWriter.Rendering() } -> std::same_as<const TRendering&>;
    { writer.Paragraphs() } -> CParagraphSink;
    writer.Finish(openFont);
};

// Where a writer's bytes go: `Refused` once a piece was refused (the job stops decoding),
// `Flush` passes on what is collected and tells whether all of the output was stored.
template <class T>
concept CJobOutput = requires(T output) {
    { output.Refused() } -> std::convertible_to<bool>;
    { output.Flush() } -> std::convertible_to<bool>;
};

} // namespace parsetta::core
