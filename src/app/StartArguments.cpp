#include "StartArguments.h"

#include <QCommandLineParser>
#include <filesystem>
#include <string>
#include <system_error>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "OpenDialog.h"
#include "PathBytes.h"
#include "ShownName.h"
#include <parsetta/Text.h>

namespace {

constexpr char ProgramName[] = "parsetta";

constexpr char Description[] =
    "Parsetta converts documents of the Tovarel word processor (.trd) into Unicode HTML pages,\n"
    "in one small window. With FILE, the window starts with FILE chosen as the document to\n"
    "convert, as if it had been picked with the folder button: its folder and name fill the\n"
    "document box and the choice is saved in convert.ini. The window keeps its settings in\n"
    "convert.ini in the folder it is started from.";

// `path` made absolute from the working directory, without "." parts. ".." parts stay: the
// folder before them may be a link. An empty path stays empty.
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path given = std::filesystem::absolute(path, error);
    if (error) {
        return path;
    }
    std::filesystem::path clean;
    for (const std::filesystem::path& part : given) {
        if (part != ".") {
            clean /= part;
        }
    }
    return clean.string();
}

// The parser's positional arguments as the system gave them: each is the next argument, in
// order, with the same text (texts of different bytes may be alike: not valid UTF-8).
std::vector<std::string> GivenBytes(const QStringList& positionals, const QStringList& texts,
                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> given;
    qsizetype next = 1;
    for (const QString& positional : positionals) {
        while (next < texts.size() && texts[next] != positional) {
            ++next;
        }
        if (next < texts.size()) {
            given.push_back(arguments[static_cast<std::size_t>(next++)]);
        }
    }
    return given;
}

// Why the window does not take the document `given` (at `path`); empty when it does. The box
// shows the name as text and trims it before use: a name it would change would convert another
// file, so it is refused rather than altered.
std::string Refusal(const std::string& given, const std::string& path) {
    if (ToBytes(FromBytes(given)) != given) {
        return "the name cannot be shown in the window (not valid UTF-8)";
    }
    const std::string name = SplitPath(path).Name;
    if (parsetta::TrimText(name).size() != name.size()) {
        const char edge =
            static_cast<unsigned char>(name.front()) <= ' ' ? name.front() : name.back();
        return edge == ' ' ? "the name cannot be shown in the window (it begins or ends with a "
                             "space)"
                           : "the name cannot be shown in the window (it begins or ends with a "
                             "control character)";
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    return error == std::errc::permission_denied ? "its folder cannot be read (permission denied)"
                                                 : "no such file";
}

} // namespace

TStartArguments ParseStartArguments(const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& argument : arguments) {
        texts << FromBytes(argument);
    }
    QCommandLineParser parser;
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(Description));
    // Options of our own rather than the parser's built-in ones, which would also offer
    // --help-all (Qt's options, known only to an application object).
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The TRD document to choose at start-up."),
                                 QStringLiteral("[FILE]"));

    const QString name = QString::fromLatin1(ProgramName);
    if (!parser.parse(texts)) {
        return {TStartArguments::TAction::Refuse,
                // The option is quoted as given: escaped as names are.
                name + QStringLiteral(": ") + FromBytes(ShownName(ToBytes(parser.errorText()))) +
                    QStringLiteral("\nTry '") + name +
                    QStringLiteral(" --help' for more information.\n"),
                {}};
    }
    if (parser.isSet(help)) {
        // The parser names the program as it was started, or not at all without an
        // application object: the usage line names it plainly.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QStringLiteral(" [options]")),
                     QStringLiteral("Usage: ") + name);
        return {TStartArguments::TAction::Print, text, {}};
    }
    if (parser.isSet(version)) {
        return {TStartArguments::TAction::Print,
                name + QLatin1Char(' ') + QStringLiteral(PARSETTA_VERSION) + QLatin1Char('\n'),
                {}};
    }
    return {TStartArguments::TAction::OpenWindow,
            {},
            GivenBytes(parser.positionalArguments(), texts, arguments)};
}

std::vector<std::string> OpenStartDocument(TForm1& window,
                                           const std::vector<std::string>& documents) {
    std::vector<std::string> notes;
    if (documents.empty()) {
        return notes;
    }
    const std::string prefix = std::string(ProgramName) + ": ";
    const std::string& first = documents.front();
    const std::string path = AbsolutePath(first);
    if (const std::string refusal = Refusal(first, path); refusal.empty()) {
        // As a confirmed dialog would: the next dialog starts from this name. A failure is shown
        // and the window stays, as after a dialog or a drop.
        window.OpenDialog1->FileName = path;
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
