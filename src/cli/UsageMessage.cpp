#include "UsageMessage.h"

#include "ShownName.h"

#include <CLI/CLI.hpp>

namespace {

// "-j, --jobs": every name of `option`, as --help lists them.
std::string OptionNames(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames()) {
        names.push_back("-" + name);
    }
    for (const std::string& name : option.get_lnames()) {
        names.push_back("--" + name);
    }
    return CLI::detail::join(names, ", ");
}

// The option that a message of the parser starts with ("--jobs: ..."), or null.
const CLI::Option* OptionOfMessage(const CLI::App& app, const std::string& message,
                                   std::string& rest) {
    const std::size_t colon = message.find(": ");
    if (message.empty() || message.front() != '-' || colon == std::string::npos) {
        return nullptr;
    }
    rest = message.substr(colon + 2);
    return app.get_option_no_throw(message.substr(0, colon));
}

std::string Message(const CLI::App& app, const CLI::Error& error, const TValueWords& takes) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        return CLI::detail::join(extras, ", ") +
               (extras.size() > 1 ? ": no such options" : ": no such option");
    }
    // "Could not convert: --numbers = maybe": a value given to a switch.
    const std::string notConverted = "Could not convert: ";
    if (what.starts_with(notConverted) && what.find(" = ") != std::string::npos) {
        const std::size_t equals = what.find(" = ");
        const std::string name = what.substr(notConverted.size(), equals - notConverted.size());
        if (const CLI::Option* option = app.get_option_no_throw(name)) {
            return OptionNames(*option) + ": takes no value (" + what.substr(equals + 3) +
                   " given)";
        }
    }
    std::string rest;
    const CLI::Option* option = OptionOfMessage(app, what, rest);
    if (option == nullptr) {
        return what;
    }
    const std::string names = OptionNames(*option);
    // "--jobs: 1 required UINT:UINT in [1 - 1024] missing": the value was left out.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
        rest.ends_with(" missing")) {
        const auto words = option->get_lnames().empty()
                               ? takes.end()
                               : takes.find("--" + option->get_lnames().front());
        return names + ": needs " +
               (words != takes.end() ? words->second : option->get_option_text());
    }
    return names + ": " + rest;
}

} // namespace

std::string UsageMessage(const CLI::App& app, const CLI::Error& error, const TValueWords& takes) {
    // The parser quotes the values it refuses as they were given: a line break or an escape
    // sequence in one must not reach the terminal raw.
    return "trd2html: " + ShownName(Message(app, error, takes)) +
           "\nRun with --help for more information.\n";
}

void RefuseSingleDashLongOptions(const CLI::App& app, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            return;
        }
        if (arg.size() < 3 || arg[0] != '-' || arg[1] == '-') {
            continue;
        }
        const std::string given = arg.substr(0, arg.find('='));
        const CLI::Option* meant = app.get_option_no_throw("-" + given);
        // "-help" is -h followed by letters the help does not look at: the help it asks for.
        if (meant != nullptr && meant != app.get_help_ptr()) {
            throw CLI::ValidationError(given,
                                       "no such option; long options take two dashes: -" + given);
        }
    }
}
