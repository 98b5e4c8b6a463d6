// Checks a round report line by line against the rules of the game, replaying every round from
// its deal. Prints every violation; exits 1 when there is any (or a line cannot be read), 2 when
// the report cannot be opened.

#include "tools/rules/report_checker.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: rules_check [FILE|-]\n"
                 "  Reads round report lines (one JSON object per line) from FILE or standard\n"
                 "  input, prints every rule violation, and exits 1 if there is any.\n";
    return 2;
}

int check(std::istream& input, const std::string& name) {
    rules::ReportChecker checker;
    std::string line;
    while (std::getline(input, line)) {
        checker.checkLine(line);
    }
    if (input.bad()) {
        std::cerr << "rules_check: " << name << ": read error\n";
        return 2;
    }
    for (const auto& finding : checker.findings()) {
        std::cout << name << ": " << finding.text() << "\n";
    }
    std::cerr << "rules_check: " << name << ": " << checker.rounds() << " rounds, "
              << checker.findings().size() << " violations\n";
    return checker.findings().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        return usage();
    }
    const std::string path = argc == 2 ? argv[1] : "-";
    if (path == "-h" || path == "--help") {
        usage();
        return 0;
    }
    if (path == "-") {
        return check(std::cin, "stdin");
    }
    std::ifstream file(path);
    if (!file) {
        std::cerr << "rules_check: cannot open " << path << "\n";
        return 2;
    }
    return check(file, path);
}
