// Helpers of the tests that drive the Qt window itself.
#pragma once

#include <QString>
#include <iosfwd>

class TForm1;

// Shows `window` and makes it the active one, as a user's click would; false when it did not
// become active.
bool ShowActive(TForm1& window);

// Lets GoogleTest print a QString readably.
void PrintTo(const QString& text, std::ostream* out);
