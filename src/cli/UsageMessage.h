// What trd2html says of a command line it refuses: "trd2html: ", the option by its names
// ("-j, --jobs"), and what is wrong or what the option takes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
class Error;
} // namespace CLI

// What the value of each option that takes one is, in a message's words, by the option's long
// name: {"--jobs", "a number of documents (1 to 1024)"}. An option without words here is said
// to need what --help shows after it ("NAME").
using TValueWords = std::map<std::string, std::string>;

// The message of the parser's `error`, ended by the line that points to --help.
std::string UsageMessage(const CLI::App& app, const CLI::Error& error, const TValueWords& takes);

// Throws the parser's error for a long option written with one dash ("-jobs 2", which the
// parser would read as -j with the value "obs"), before `args` (the program's arguments, up
// to a "--") are parsed. "-help" is left to be the help.
void RefuseSingleDashLongOptions(const CLI::App& app, const std::vector<std::string>& args);
