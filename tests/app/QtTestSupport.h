// Helpers of the tests that drive the Qt window itself.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <iosfwd>

class TForm1;

// Shows `window` and makes it the active one, as a user's click would; false when it did not
// become active.
bool ShowActive(TForm1& window);

// Drops a drag of `urls` on the window; true when the window took it.
bool DropUrls(TForm1& window, const QList<QUrl>& urls);

// Lets GoogleTest print a QString readably.
void PrintTo(const QString& text, std::ostream* out);
