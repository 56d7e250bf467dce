// The example template that an installation brings with the program: a page to convert with
// from the first start, before the user has written a template of their own.
#pragma once

#include <string>

// The installed folder of the example template, found from `programDir` (the folder that holds
// the running program) as the installation lays it out, with a trailing separator; empty when
// no example template is there (a program run from its build folder).
std::string ExampleTemplateDir(const std::string& programDir);
