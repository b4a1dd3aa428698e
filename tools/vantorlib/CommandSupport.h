#pragma once

#include "tools/vantorlib/Commands.h"
#include "tools/vantorlib/FileKinds.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// What the commands share: their parsed command line, the streams, and the
// way every failure is reported (one line naming the file, on err).
namespace vantorlib
{
    struct Args
    {
        std::vector<std::string> positional;
        std::map<std::string, std::string> values;   // --slot U012, -o OUT
        std::set<std::string> flags;                 // --json, --all-user

        bool has (const std::string& flag) const { return flags.count (flag) > 0; }
        std::optional<std::string> value (const std::string& option) const
        {
            auto it = values.find (option);
            return it == values.end() ? std::nullopt : std::optional<std::string> (it->second);
        }
    };

    struct Context
    {
        Args args;
        std::ostream& out;
        std::ostream& err;

        // --library PATH, else the plug-in's own library file.
        juce::File defaultLibrary() const;
        // --collection PATH; else the collection beside --library's file; else
        // the plug-in's own, in the settings folder.
        juce::File collectionFile() const;

        int usage (const std::string& command, const std::string& what) const;
        int badInput (const juce::File& file, const Problem& problem) const;
        int badInput (const std::string& subject, const std::string& what) const;
    };

    // A path as the user typed it, relative to the working folder.
    juce::File fileFromArgument (const std::string& path);

    // "FILE:U012" or "FILE:U2" splits into the file and the selector; a bare
    // slot or bank (no such file) selects in the default library.
    struct FileArgument
    {
        juce::File file;
        std::string selectorText;   // empty: none
        std::optional<int> slot, bank;
    };
    std::optional<FileArgument> parseFileArgument (const std::string& text, const Context& context, std::string& whyNot);

    // One program picked from a file.
    struct Picked
    {
        std::string label;   // "U 012", "edit buffer", "U 012 (dump at byte 0)"
        int slot = -1;
        ByteArray record;
    };
    // Returns an exit code != 0 with the message written, or 0 with `picked`.
    int pickProgram (const Context& context, const std::string& command, const std::string& argument, Picked& picked);

    // Loads and reports a problem; nullopt after writing the message.
    std::optional<LoadedFile> loadOrReport (const Context& context, const juce::File& file);

    // The display name (trailing spaces removed) and the category of a record.
    juce::String programName (const ByteArray& record);
    int programCategory (const ByteArray& record);

    // Writes a var as indented JSON and a newline.
    void printJson (std::ostream& out, const juce::var& value);

    // A command or one of collection's: its name, what it takes and says.
    struct Command
    {
        const char* name;
        int (*run) (Context&);
        std::set<std::string> options;   // value options and flags it takes
        const char* synopsis;
        const char* help;
    };

    // The collection's subcommands.
    const std::vector<Command>& collectionCommands();
    // A SQLite file by its first 16 bytes; info tells what the collection holds.
    bool isCollectionFile (const juce::File& file);
    int collectionInfo (Context& context, const juce::File& file);

    // The commands.
    int commandInfo (Context&);
    int commandList (Context&);
    int commandShow (Context&);
    int commandDiff (Context&);
    int commandExport (Context&);
    int commandImport (Context&);
}
