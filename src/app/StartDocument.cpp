#include "StartDocument.h"

#include <filesystem>
#include <system_error>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "PathBytes.h"
#include "ShownName.h"
#include <parsetta/Text.h>
#include <parsetta/Utf8Path.h>

namespace {

// `path` made absolute from the working directory, without "." parts. ".." parts stay: the
// folder before them may be a link. An empty path stays empty.
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path given = std::filesystem::absolute(parsetta::Utf8Path(path), error);
    if (error) {
        return path;
    }
    std::filesystem::path clean;
    for (const std::filesystem::path& part : given) {
        if (part != ".") {
            clean /= part;
        }
    }
    return parsetta::Utf8String(clean);
}

// Why the window does not take the document named `given`, whose name it could not show as it
// is; empty when it can. The box shows the name as text and trims it before use: a name it
// would change would convert another file, so it is refused rather than altered (on Windows,
// where the system drops a name's trailing spaces, too, so that every system refuses alike).
std::string NameRefusal(const std::string& given) {
    if (!TEdit::CanHold(given)) {
        return "the name cannot be shown in the window (not valid UTF-8)";
    }
    const std::string name = SplitPath(given).Name;
    if (parsetta::TrimText(name).size() != name.size()) {
        const char edge =
            static_cast<unsigned char>(name.front()) <= ' ' ? name.front() : name.back();
        return edge == ' ' ? "the name cannot be shown in the window (it begins or ends with a "
                             "space)"
                           : "the name cannot be shown in the window (it begins or ends with a "
                             "control character)";
    }
    return {};
}

// Why the window does not take the document at `path`, its full path; empty when it does.
std::string FileRefusal(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(parsetta::Utf8Path(path), error)) {
        return {};
    }
    return error == std::errc::permission_denied ? "its folder cannot be read (permission denied)"
                                                 : "no such file";
}

} // namespace

std::vector<std::string> OpenStartDocument(TForm1& window,
                                           const std::vector<std::string>& documents) {
    std::vector<std::string> notes;
    if (documents.empty()) {
        return notes;
    }
    const std::string prefix = std::string(ProgramName) + ": ";
    const std::string& first = documents.front();
    std::string refusal = NameRefusal(first);
    std::string path;
    if (refusal.empty()) {
        path = AbsolutePath(first);
        refusal = FileRefusal(path);
    }
    if (refusal.empty()) {
        // As a confirmed dialog would: the next dialog starts from this name. A failure is shown
        // and the window stays, as after a dialog or a drop.
        window.OpenDialog1.FileName = path;
        RunGuarded([&window, &path] { window.ChooseDocument(path); });
    } else {
        notes.push_back(prefix + ShownName(first) + ": " + refusal +
                        "; the window starts without it");
    }
    for (std::size_t i = 1; i < documents.size(); ++i) {
        notes.push_back(prefix + ShownName(documents[i]) + ": ignored, one document at a time");
    }
    return notes;
}
