#include "StartArguments.h"

#include <QCommandLineParser>
#include <string>

#include "QtText.h"
#include "ShownName.h"
#include "StartDocument.h"

namespace {

constexpr char Description[] =
    "Parsetta converts documents of the Tovarel word processor (.trd) into Unicode HTML pages,\n"
    "in one small window. With FILE, the window starts with FILE chosen as the document to\n"
    "convert, as if it had been picked with the folder button: its folder and name fill the\n"
    "document box and the choice is saved in convert.ini. The window keeps its settings in\n"
    "convert.ini in the folder it is started from.";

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
