// The Qt binding of what the window needs from the system (Platform.h).
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "Platform.h"
#include "QtText.h"

std::string ProgramDir() {
    return ToBytes(QCoreApplication::applicationDirPath());
}

std::string FindWebBrowser() {
    // The system's chosen web browser, whichever program that is.
    return ToBytes(QStandardPaths::findExecutable(QStringLiteral("x-www-browser")));
}

void StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& argument : arguments) {
        texts << FromBytes(argument);
    }
    QProcess::startDetached(FromBytes(program), texts);
}
