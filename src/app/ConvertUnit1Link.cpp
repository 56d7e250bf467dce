// The web-site link: the panel at the bottom opens the author's site in the web browser.
#include <QProcess>
#include <QStandardPaths>

#include "ConvertUnit1.h"

void TForm1::Panel1Click() {
    // The system's chosen web browser, whichever program that is.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    if (browser.isEmpty()) {
        SetStatus(QStringLiteral("Could not find Internet Explorer!"));
        return;
    }
    // The browser runs on its own; one that fails to start is not reported.
    QProcess::startDetached(browser, {QStringLiteral("-nohome"), QString::fromLatin1(SiteAddress)});
}
