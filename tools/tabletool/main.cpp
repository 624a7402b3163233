/*
 * Passes the arguments, minus the program name, to RunTabletool and returns its status.
 */
#include <iostream>

#include "Tabletool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int rc = tabletool::RunTabletool(args, std::cout, std::cerr);
    std::cout.flush();
    return rc;
}
