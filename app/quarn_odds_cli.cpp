// quarn-odds-cli: the odds of one roll, a whole battle or the troops needed, on the command line.
#include "quarn/command_line.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return static_cast<int>(quarn::runCommandLine(arguments, std::cout, std::cerr));
}
