/*
 * Acts on a form's native Qt widget in the user's place, either showing and activating it or
 * sending it drag events aimed at its centre. File paths become local-file URLs first, so they
 * take the same drop route as other URLs.
 */
#include "QtTestSupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <ostream>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"
#include "QtControls.h"
#include "QtText.h"

bool ShowActive(TForm1& window) {
    window.Form.Show();
    QApplication::setActiveWindow(window.Form.Native());
    return QTest::qWaitForWindowActive(window.Form.Native());
}

bool DropUrls(TForm1& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* form = window.Form.Native();
    const QPoint centre = form->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    // Qt delivers no drop to a widget that refused the drag's entry, so a refusal ends the attempt
    // here.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
    return drop.isAccepted();
}

bool DropFiles(TForm1& window, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls << QUrl::fromLocalFile(FromBytes(path));
    }
    return DropUrls(window, urls);
}

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
