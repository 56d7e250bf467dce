/*
 * Puts a caught exception's `what()` text into an Ok message box.
 */
#include "CommandGuard.h"

#include "MessageBox.h"

void ShowFailure(const std::exception& failure) {
    TMessageBox::Show("Parsetta", failure.what(), TMessageBox::TButtons::Ok);
}
