#include "StartArguments.h"

#include <QCommandLineParser>
#include <filesystem>
#include <string>
#include <system_error>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "PathBytes.h"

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

} // namespace

TStartArguments ParseStartArguments(const QStringList& arguments) {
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
    if (!parser.parse(arguments)) {
        return {TStartArguments::TAction::Refuse,
                name + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\nTry '") +
                    name + QStringLiteral(" --help' for more information.\n"),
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
    return {TStartArguments::TAction::OpenWindow, {}, parser.positionalArguments()};
}

QStringList OpenStartDocument(TForm1& window, const QStringList& documents) {
    QStringList notes;
    if (documents.isEmpty()) {
        return notes;
    }
    const QString prefix = QString::fromLatin1(ProgramName) + QStringLiteral(": ");
    const std::string path = AbsolutePath(ToBytes(documents.constFirst()));
    if (IsExistingFile(path)) {
        // A failure is shown and the window stays, as after a dialog or a drop.
        RunGuarded([&window, &path] { window.ChooseDocument(path); });
    } else {
        notes << prefix + documents.constFirst() +
                     QStringLiteral(": no such file; the window starts without it");
    }
    for (qsizetype i = 1; i < documents.size(); ++i) {
        notes << prefix + documents[i] + QStringLiteral(": ignored, one document at a time");
    }
    return notes;
}
