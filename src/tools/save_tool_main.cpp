/*
 * Passes the arguments after the program name to SaveTool::run and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "progress/save_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return dv::SaveTool::run(args, std::cout, std::cerr);
}
