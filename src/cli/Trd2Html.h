// The work of trd2html once its command line is understood.
#pragma once

#include "CliOptions.h"

enum TExitStatus : int {
    ExitAllConverted = 0,
    ExitSomeFailed = 1,
    ExitUsageError = 2,
};

// Converts every document the options name and reports on standard error.
TExitStatus RunTrd2Html(const TCliOptions& options);
