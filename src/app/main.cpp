#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandGuard.h"
#include "ConvertUnit1.h"
#include "StartArguments.h"

namespace {
std::vector<std::string> ArgumentsOf(int argc, char* argv[]) {
    return {argv, argv + argc};
}

// Prints the help, the version or the refusal; the program then ends with this status.
int Finish(const TStartArguments& start) {
    const bool refused = start.Action == TStartArguments::TAction::Refuse;
    std::fputs(start.Text.toLocal8Bit().constData(), refused ? stderr : stdout);
    return refused ? 2 : 0;
}
} // namespace

int main(int argc, char* argv[]) {
    // --help and --version are answered before the application object exists: they need no
    // display. Anything else (Qt's own options among it) waits for the application object.
    if (const TStartArguments early = ParseStartArguments(ArgumentsOf(argc, argv));
        early.Action == TStartArguments::TAction::Print) {
        return Finish(early);
    }

    QApplication application(argc, argv);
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
        Form1.show();
        QApplication::exec();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    return 0;
}
