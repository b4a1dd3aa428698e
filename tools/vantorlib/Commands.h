#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The commands of vantor-lib as plain functions: each writes its result to
// `out`, its messages to `err`, and returns the exit code. main() only hands
// over the arguments; the tests call run() directly.
namespace vantorlib
{
    enum ExitCode
    {
        exitOk = 0,
        exitDiffer = 1,      // diff: the programs differ
        exitBadInput = 2,    // a file is missing, unreadable or not what it should be
        exitUsage = 64,      // the command line is wrong
        exitWriteFailed = 74 // an output could not be written (the old file stays)
    };

    // args excludes the program name.
    int run (const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}
