#include <parsetta/BuiltInPage.h>

namespace parsetta {
namespace {

// The paragraph numbers come out as <tt> and the paragraphs as plain lines after <br> or <p>,
// so the style only sets a comfortable reading measure and a font stack that has Persian glyphs
// on the usual desktops.
constexpr std::string_view Page = R"html(<!DOCTYPE html>
<html lang="fa" dir="rtl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="trd2html">
<title>Tovarel document</title>
<style>
body {
  max-width: 42em;
  margin: 2em auto;
  padding: 0 1em;
  font-family: "Vazirmatn", "Noto Naskh Arabic", "Noto Sans Arabic", "Tahoma",
               "DejaVu Sans", "Segoe UI", sans-serif;
  font-size: 1.15em;
  line-height: 1.9;
  color: #1b1b1b;
  background: #fdfdfb;
}
tt {
  font-family: "DejaVu Sans Mono", monospace;
  font-size: 0.8em;
  color: #777;
}
</style>
</head>
<body>
<!- farsi ->
</body>
</html>
)html";

} // namespace

std::string_view BuiltInPage() {
    return Page;
}

} // namespace parsetta
