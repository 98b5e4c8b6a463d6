#pragma once

#include "app/app_options.h"

#include <string>
#include <vector>

struct CommandLineResult {
    AppOptions options;
    std::string error; // "" when the command line is valid
    bool ok() const { return error.empty(); }
};

// Reads the program's arguments (without the program name). Accepts "--flag value" and
// "--flag=value". On error the message names the flag and what it accepts.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string commandLineHelp();
