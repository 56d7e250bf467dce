// The Win32 binding of the message boxes (MessageBox.h).
#include <windows.h>

#include "MessageBox.h"
#include <parsetta/WideText.h>

TMessageBox::TAnswer TMessageBox::ShowNative(const TShown& shown) {
    // Owned by no window, but modal to all of the program's windows, as the application's own
    // boxes are; no icon.
    const UINT buttons = shown.Buttons == TButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    const int pressed =
        ::MessageBoxW(nullptr, parsetta::WideText(shown.Text).c_str(),
                      parsetta::WideText(shown.Caption).c_str(), buttons | MB_TASKMODAL);
    return pressed == IDCANCEL ? TAnswer::Cancel : TAnswer::Ok;
}
