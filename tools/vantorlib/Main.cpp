// vantor-lib: the library and its files from the command line.

#include "tools/vantorlib/Commands.h"

#include <iostream>

int main (int argc, char* argv[])
{
    std::ios::sync_with_stdio (false);
    return vantorlib::run ({ argv + 1, argv + argc }, std::cout, std::cerr);
}
