/*
 * Sets up the plain-text writer's rendering from the conversion options and font styles.
 */
#include "TextWriter.h"

#include "CodePages.h"
#include "HtmlWriter.h"

namespace parsetta::core {

// `Chars` is given the addresses of `Looks` and `NoTags` in this same object, so a copied writer
// would still refer to the original's.
TTextWriter::TTextWriter(const TConvertOptions& options, const TFontStyles& styles,
                         TChunkedOutput& out)
    : Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh, options.Digits),
                                                       nullptr,
                                                       &Looks,
                                                       &NoTags,
                                                       true,
                                                       UpperHalf(options.PlainEncoding)},
      Out(out) {}

} // namespace parsetta::core
