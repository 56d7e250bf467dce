// The Qt binding's texts: the controls show QStrings, the window's rules hold bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// A control's text in the system's file-name encoding, and back. Any name the system gives
// survives the round trip.
std::string ToBytes(const QString& text);
QString FromBytes(std::string_view bytes);
