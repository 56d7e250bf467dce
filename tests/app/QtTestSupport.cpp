#include "QtTestSupport.h"

#include <QApplication>
#include <QTest>
#include <ostream>

#include "ConvertUnit1.h"
#include "QtControls.h"

bool ShowActive(TForm1& window) {
    window.Form.Show();
    QApplication::setActiveWindow(window.Form.Native());
    return QTest::qWaitForWindowActive(window.Form.Native());
}

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
