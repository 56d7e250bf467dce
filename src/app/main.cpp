#include <QApplication>

#include "CommandGuard.h"
#include "ConvertUnit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parsetta"));
    QApplication::setApplicationVersion(QStringLiteral(PARSETTA_VERSION));
    try {
        TForm1 Form1;
        Form1.show();
        QApplication::exec();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    return 0;
}
