/*
 * Sorts the arguments into options and documents in one pass, then picks one of three actions. A
 * refusal is decided first, then the help, then the version, so a bad option wins over a valid
 * --help beside it. Documents are handed back only when the window is to open.
 */
#include "StartArguments.h"

#include "ShownName.h"
#include "StartDocument.h"

namespace {

constexpr char Help[] =
    " [options] [FILE]\n"
    "Parsetta converts documents of the Tovarel word processor (.trd) into Unicode HTML pages,\n"
    "in one small window. With FILE, the window starts with FILE chosen as the document to\n"
    "convert, as if it had been picked with the folder button: its folder and name fill the\n"
    "document box and the choice is saved in convert.ini. The window keeps its settings in\n"
    "convert.ini in the folder it is started from.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit.\n"
    "  -v, --version  Print the version and exit.\n"
    "\n"
    "Arguments:\n"
    "  FILE           The TRD document to choose at start-up.\n";

// What the options of a command line ask for, or why they are refused.
struct TOptionsFound {
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Unknown;
    // The last option given a value it takes none of, as it was written ("--help").
    std::string WithValue;
};

// Takes the option `argument` (its dashes `dashes` long) into `found`.
void TakeOption(const std::string& argument, std::size_t dashes, TOptionsFound& found) {
    // In "--help=x" the '=' is at 6, so the name is the 4 characters from 2. Without '=', `value`
    // is npos and the count reaches past the end, which makes substr take the whole rest.
    const std::size_t value = argument.find('=', dashes);
    const std::string name = argument.substr(dashes, value - dashes);
    bool* known = name == "h" || name == "help"      ? &found.Help
                  : name == "v" || name == "version" ? &found.Version
                                                     : nullptr;
    if (known == nullptr) {
        // Kept without dashes or value: "--foo=1" is recorded as "foo".
        found.Unknown.push_back(name);
    } else if (value != std::string::npos) {
        found.WithValue = argument.substr(0, value);
    } else {
        *known = true;
    }
}

// Why the options are refused; empty when they are not.
std::string Refusal(const TOptionsFound& found) {
    // An unexpected value is reported before unknown options, so only one kind of mistake is named
    // at a time.
    if (!found.WithValue.empty()) {
        return "Unexpected value after '" + found.WithValue + "'.";
    }
    if (found.Unknown.size() == 1) {
        return "Unknown option '" + found.Unknown.front() + "'.";
    }
    if (found.Unknown.empty()) {
        return {};
    }
    std::string names;
    for (const std::string& name : found.Unknown) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "Unknown options: " + names + ".";
}

} // namespace

TStartArguments ParseStartArguments(const std::vector<std::string>& arguments) {
    TOptionsFound found;
    std::vector<std::string> documents;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The length test sends "-" and an empty argument to the documents, and keeps front() from
        // being called on an empty string. After "--", even "-h" is a document.
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            documents.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            TakeOption(argument, argument.starts_with("--") ? 2 : 1, found);
        }
    }

    const std::string name = ProgramName;
    if (const std::string refusal = Refusal(found); !refusal.empty()) {
        // The option is quoted as given: escaped as names are.
        return {TStartArguments::TAction::Refuse,
                name + ": " + ShownName(refusal) + "\nTry '" + name +
                    " --help' for more information.\n",
                {}};
    }
    if (found.Help) {
        return {TStartArguments::TAction::Print, "Usage: " + name + Help, {}};
    }
    if (found.Version) {
        return {TStartArguments::TAction::Print, name + " " + PARSETTA_VERSION + "\n", {}};
    }
    // Reached with no options taken, so an empty command line also opens the window, with no
    // documents.
    return {TStartArguments::TAction::OpenWindow, {}, std::move(documents)};
}
