/*
 * Decodes a failure's message from the local 8-bit encoding and shows it.
 */
#include "CommandGuard.h"

#include <QApplication>

#include "MessageBox.h"

void ShowFailure(const std::exception& failure) {
    TMessageBox::Show(nullptr, QApplication::applicationName(),
                      QString::fromLocal8Bit(failure.what()), QMessageBox::Ok);
}
