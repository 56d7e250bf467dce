#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "StartArguments.h"
#include "StartDocument.h"

namespace {
std::vector<std::string> ArgumentsOf(int argc, char* argv[]) {
    return {argv, argv + argc};
}

// A command line refused before the application object exists may still be right: the object
// takes Qt's own options out first. While it is made, Qt's messages wait here. If it cannot
// start (no display) once it has taken out the options of its display, what is left of the
// command line is read again: a refusal is then all the user sees, as with a display.
int* StartArgc = nullptr;
char** StartArgv = nullptr;
std::vector<QString> HeldMessages;

void PrintHeldMessages() {
    for (const QString& message : HeldMessages) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    HeldMessages.clear();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    HeldMessages.push_back(qFormatLogMessage(type, context, message));
    if (type != QtFatalMsg) {
        return;
    }
    const TStartArguments left = ParseStartArguments(ArgumentsOf(*StartArgc, StartArgv));
    if (left.Action == TStartArguments::TAction::Refuse) {
        std::fputs(left.Text.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    // The options were the display's own: the display is what failed, and Qt says why.
    PrintHeldMessages();
}

// Prints the help, the version or the refusal; the program then ends with this status.
int Finish(const TStartArguments& start) {
    const bool refused = start.Action == TStartArguments::TAction::Refuse;
    std::fputs(start.Text.c_str(), refused ? stderr : stdout);
    return refused ? 2 : 0;
}
} // namespace

int main(int argc, char* argv[]) {
    // --help and --version are answered before the application object exists: they need no
    // display. Anything else (Qt's own options among it) waits for the application object.
    const TStartArguments early = ParseStartArguments(ArgumentsOf(argc, argv));
    if (early.Action == TStartArguments::TAction::Print) {
        return Finish(early);
    }

    const bool refusedEarly = early.Action == TStartArguments::TAction::Refuse;
    if (refusedEarly) {
        StartArgc = &argc;
        StartArgv = argv;
        qInstallMessageHandler(HoldMessage);
    }
    QApplication application(argc, argv);
    if (refusedEarly) {
        qInstallMessageHandler(nullptr);
        PrintHeldMessages();
    }
    QApplication::setApplicationName(QStringLiteral("Parsetta"));
    QApplication::setApplicationVersion(QStringLiteral(PARSETTA_VERSION));
    // The application object has taken its own options out of argc and argv.
    const TStartArguments start = ParseStartArguments(ArgumentsOf(argc, argv));
    if (start.Action != TStartArguments::TAction::OpenWindow) {
        return Finish(start);
    }
    try {
        TForm1 Form1;
        for (const std::string& note : OpenStartDocument(Form1, start.Documents)) {
            std::fprintf(stderr, "%s\n", note.c_str());
        }
        Form1.Form.Show();
        QApplication::exec();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    return 0;
}
