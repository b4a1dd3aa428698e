/*
 * Turns the words of a command line into one call of a command function and hands back its exit
 * code. run() picks the command by its first word, or by its second under "collection"; parse()
 * then sorts the remaining words into positional arguments, values and flags, and the options are
 * checked against the chosen command only after that. The rest are helpers that commands share
 * through a Context: they resolve FILE[:SLOT] to a file and a selector, load the file, pick one
 * program out of it, and report trouble on `err` with the matching exit code.
 */
#include "tools/vantorlib/CommandSupport.h"

#include "tools/vantorlib/Slots.h"

#include "model/ProgramNames.h"
#include "persistence/FileMan.h"

#include <iostream>

namespace vantorlib
{
namespace
{
    // The union of the value-taking options of all commands. parse() looks only here and in
    // flagOptions, so an option that is listed in a command's row but not here is still refused as
    // unknown.
    const std::set<std::string> valueOptions { "--library", "--bank", "--slot", "--into", "-o", "--category", "--tag", "--collection" };
    const std::set<std::string> flagOptions { "--json", "--help", "-h", "--all-user", "--favourites" };

    // The rows appear in the general help in this order. A row's option set is what run() checks
    // against; --help is in no row because run() answers it before that check. "collection" has no
    // function of its own: run() swaps that row for one of collectionCommands() before anything is
    // called.
    const std::vector<Command>& commands()
    {
        static const std::vector<Command> table {
            { "info", commandInfo, { "--json", "--library" }, "info FILE [--json]",
              "Says what FILE is (single program dump, edit-buffer dump, bank or multi-dump .syx,\n"
              "library data file, settings file, collection database) and what it holds.\n" },
            { "list", commandList, { "--json", "--bank", "--library" }, "list [FILE] [--bank B] [--json]",
              "Slot, name and category of every program in FILE (a library lists all 1,000 slots;\n"
              "--bank U2 narrows it to one bank). Without FILE: the library.\n" },
            { "show", commandShow, { "--json", "--library" }, "show FILE[:SLOT] [--json]",
              "Every parameter of one program with the panel's section, caption and value text.\n"
              "FILE:U013 picks a slot of a library (or the dump with those numbers in a .syx);\n"
              "a file of one program needs no slot; a bare slot (U013) is one of the library.\n" },
            { "diff", commandDiff, { "--json", "--library" }, "diff A[:SLOT] B[:SLOT] [--json]",
              "The parameters that differ between two programs, with the texts of 'show'.\n"
              "Exit 0 when they are equal, 1 when they differ.\n" },
            { "export", commandExport, { "--slot", "--bank", "--all-user", "-o", "--library" },
              "export [LIBRARY] (--slot U012 | --bank U2 | --all-user) -o OUT.syx",
              "Writes the dumps the instrument takes: a slot's program dump, a bank's 100 program\n"
              "dumps or the 500 of the user banks, each with its own bank and program numbers.\n" },
            { "import", commandImport, { "--into", "--slot", "--bank", "--library" },
              "import IN.syx[:SEL] [--into LIBRARY] (--slot U012 | --bank U2)",
              "Puts programs into a user slot or bank of the library, through the same safe write\n"
              "and merge with running plug-in instances as the plug-in uses. --slot takes a file of\n"
              "one program (or IN:U012 out of a larger file). --bank takes a bank file by the order\n"
              "of its dumps; from a file of several banks it takes the dumps of the target bank,\n"
              "or of the bank named by IN:U3, by their program numbers.\n" },
            { "collection", nullptr, {}, "collection (import PATH... | search TEXT | export TEXT -o OUT.syx)",
              "The collection database: every program that passed through the plug-in, once each.\n" },
        };
        return table;
    }

    // Matches the whole name, case included. The pointer refers into `table`, so it is good only
    // as long as that table lives; commands() keeps its table for the whole run.
    const Command* findCommand (const std::vector<Command>& table, const std::string& name)
    {
        for (const auto& c : table)
            if (name == c.name)
                return &c;
        return nullptr;
    }

    // The caller chooses the stream: `out` when help was asked for, `err` when the command line
    // was empty.
    void programHelp (std::ostream& out)
    {
        out << "vantor-lib: the Prophet 6 Vantor library from the command line\n\n"
               "usage: vantor-lib COMMAND ... (vantor-lib COMMAND --help for one command)\n\n";
        for (const auto& c : commands())
            out << "  " << c.synopsis << "\n";
        out << "\nSlots: U 000-U 499 (user), F 500-F 999 (factory), typed U013, \"U 013\" or F512;\n"
               "banks U0-U4 and F5-F9. --library PATH replaces the plug-in's own library file\n"
               "(" << FileMan::DataFile().getFullPathName() << ").\n"
               "Exit codes: 0 done, 1 diff found differences, 2 bad input, 64 usage, 74 write failed.\n";
    }

    void commandHelp (std::ostream& out, const Command& c)
    {
        out << "usage: vantor-lib " << c.synopsis << "\n\n" << c.help;
        // --collection is tested first because it changes what --library means: with it, --library
        // also selects the database next to that library, so the shorter text below would be
        // incomplete.
        if (c.options.count ("--collection"))
            out << "--collection PATH: the collection database instead of the plug-in's own (\"Vantor Collection.db\"\n"
                   "in the settings folder); --library PATH alone takes the one beside that library file.\n";
        else if (c.options.count ("--library"))
            out << "--library PATH: the library file instead of the plug-in's own.\n";
    }

    void collectionHelp (std::ostream& out)
    {
        out << "usage: vantor-lib collection SUBCOMMAND ... (vantor-lib collection SUBCOMMAND --help)\n\n";
        for (const auto& c : collectionCommands())
            out << "  " << c.synopsis << "\n";
        out << "\nThe collection is \"Vantor Collection.db\" in the settings folder, shared with running\n"
               "plug-ins; --collection PATH names another, --library PATH the one beside that library.\n";
    }

    // Splits the words into positional arguments, options with values and flags.
    bool parse (const std::vector<std::string>& words, Args& args, std::string& problem)
    {
        for (std::size_t i = 0; i < words.size(); ++i)
        {
            const auto& w = words[i];
            // A lone "-" and an empty word count as positional arguments; anything longer that
            // starts with a dash must be a known option.
            if (w.size() > 1 && w[0] == '-')
            {
                auto name = w;
                std::optional<std::string> inlineValue;
                // Only long options take "=". "--slot=U012" splits into "--slot" and "U012" at the
                // first "=", so later ones stay in the value. "-o=x" stays whole and ends as an
                // unknown option.
                if (const auto eq = w.find ('='); eq != std::string::npos && w.rfind ("--", 0) == 0)
                {
                    name = w.substr (0, eq);
                    inlineValue = w.substr (eq + 1);
                }

                if (valueOptions.count (name))
                {
                    if (! inlineValue)
                    {
                        if (i + 1 >= words.size())
                        {
                            problem = name + " needs a value";
                            return false;
                        }
                        // The next word is taken as it stands, even if it starts with a dash, and
                        // the increment keeps the loop from reading it again as an argument.
                        inlineValue = words[++i];
                    }
                    // A second value is refused rather than replacing the first, so "--slot U012
                    // --slot U013" cannot quietly act on one of the two.
                    if (args.values.count (name))
                    {
                        problem = name + " is given twice";
                        return false;
                    }
                    args.values[name] = *inlineValue;
                }
                else if (flagOptions.count (name) && ! inlineValue)
                {
                    // Both spellings are stored under the long name, so later code has to ask for
                    // "--help" only.
                    args.flags.insert (name == "-h" ? "--help" : name);
                }
                else
                {
                    // This also catches a flag with a value, such as "--json=1", and prints the
                    // word as typed.
                    problem = "unknown option " + w;
                    return false;
                }
            }
            else
            {
                args.positional.push_back (w);
            }
        }
        return true;
    }
}

//==============================================================================
juce::File Context::defaultLibrary() const
{
    // --library wins over the plug-in's own file, and a relative path in it counts from the
    // current directory.
    if (auto path = args.value ("--library"))
        return fileFromArgument (*path);
    return FileMan::DataFile();
}

// Prints and returns the code in one go, so a command can leave with `return context.usage (...)`.
// `command` has to be the full name, "collection import" for example, for the printed --help hint
// to work.
int Context::usage (const std::string& command, const std::string& what) const
{
    err << "vantor-lib " << command << ": " << what << " (vantor-lib " << command << " --help)\n";
    return exitUsage;
}

// The byte position is printed only when the problem has one; a missing file, for instance, has
// none.
int Context::badInput (const juce::File& file, const Problem& problem) const
{
    err << "vantor-lib: " << file.getFullPathName() << ": ";
    if (problem.offset)
        err << "byte " << *problem.offset << ": ";
    err << problem.what << "\n";
    return exitBadInput;
}

// The same for a subject that is not given as a file, so no path is resolved and no position is
// printed.
int Context::badInput (const std::string& subject, const std::string& what) const
{
    err << "vantor-lib: " << subject << ": " << what << "\n";
    return exitBadInput;
}

// An absolute path comes back unchanged from getChildFile, so both kinds of path work. The bytes
// are read as UTF-8 to keep names beyond ASCII intact.
juce::File fileFromArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}

// Splits "FILE:SEL", "FILE" or a bare "SEL" into file and selector. It returns nothing, with the
// reason in `whyNot`, only when the part after the colon is no selector and no file has the whole
// text as its name. Whether the resulting file exists is left to the loading step.
std::optional<FileArgument> parseFileArgument (const std::string& text, const Context& context, std::string& whyNot)
{
    FileArgument named;
    auto pathPart = text;

    // The last colon is the one that counts, so earlier colons in the path, such as the one after
    // a drive letter, stay part of it.
    if (const auto colon = text.rfind (':'); colon != std::string::npos)
    {
        const auto selector = text.substr (colon + 1);
        const auto path = text.substr (0, colon);
        // A valid selector after the colon is always taken as one; whether a file exists under the
        // whole text is asked only when it is not.
        if (parseSlot (selector) || parseBank (selector))
        {
            named.selectorText = selector;
            pathPart = path;
        }
        else if (! fileFromArgument (text).exists())
        {
            // Looks like a selector but is none: say so rather than "no such file".
            const bool three = selector.size() >= 3;
            // The length decides which message fits: "U9999" has five characters and is explained
            // as a slot, "U7" has two and is explained as a bank.
            whyNot = three ? slotProblem (selector) : bankProblem (selector);
            return std::nullopt;
        }
    }

    // A bare selector means the library, unless a file of that very name exists; then the file
    // wins.
    if (named.selectorText.empty() && (parseSlot (text) || parseBank (text)) && ! fileFromArgument (text).exists())
    {
        named.selectorText = text;
        pathPart.clear();
    }

    // The path is empty for a bare selector and also for ":U013", and both lead to the default
    // library.
    named.file = pathPart.empty() ? context.defaultLibrary() : fileFromArgument (pathPart);
    if (! named.selectorText.empty())
    {
        named.slot = parseSlot (named.selectorText);
        named.bank = parseBank (named.selectorText);
    }
    return named;
}

// When this returns nothing, the message is already on `err`; the caller only has to return
// exitBadInput.
std::optional<LoadedFile> loadOrReport (const Context& context, const juce::File& file)
{
    auto loaded = loadFile (file);
    if (auto* problem = std::get_if<Problem> (&loaded))
    {
        // The hint is added only for the plug-in's own library path, where a missing file usually
        // means there has been no first run. Any other missing file gets the plain message.
        if (file == FileMan::DataFile() && ! file.exists())
            problem->what += " (the plug-in writes its library here once it has run)";
        context.badInput (file, *problem);
        return std::nullopt;
    }
    return std::move (std::get<LoadedFile> (loaded));
}

// Fills `picked` only when it returns exitOk; on any other code the message has been printed and
// the caller should just pass the code on. A selector that is wrong or lacking gives 64, while a
// file that cannot supply the program gives 2.
int pickProgram (const Context& context, const std::string& command, const std::string& argument, Picked& picked)
{
    std::string whyNot;
    const auto named = parseFileArgument (argument, context, whyNot);
    if (! named)
        return context.usage (command, whyNot);
    // Refused before the file is loaded, since no content could make a bank name a single program.
    if (named->bank)
        return context.usage (command, "'" + named->selectorText + "' is a bank; name one slot (U 012)");

    const auto loaded = loadOrReport (context, named->file);
    if (! loaded)
        return exitBadInput;

    const auto path = named->file.getFullPathName().toStdString();
    if (loaded->kind == Kind::library)
    {
        // A library holds all 1,000 slots, so there is no single program to fall back on and the
        // slot must be named.
        if (! named->slot)
            return context.usage (command, path + " is a library: name a slot as FILE:U012");
        picked.slot = *named->slot;
        picked.label = slotText (picked.slot);
        picked.record = libraryRecord (loaded->bytes, picked.slot);
        return exitOk;
    }

    if (loaded->kind == Kind::settings)
        return context.badInput (named->file, { "is a settings file and holds no program", std::nullopt });
    if (loaded->kind == Kind::noDumps)
        return context.badInput (named->file, { "holds no Prophet 6 program dump ("
                                                   + std::to_string (loaded->sysex.foreignMessages) + " foreign, "
                                                   + std::to_string (loaded->sysex.otherOwnMessages) + " other messages)", std::nullopt });

    const auto& dumps = loaded->sysex.dumps;
    const Dump* chosen = nullptr;
    // Dumps are matched by the bank and program numbers they carry, not by their place in the
    // file: U012 finds the dump with bank 0, program 12. Edit-buffer dumps have slot -1 and are
    // never matched.
    if (named->slot)
    {
        for (const auto& d : dumps)
            if (d.slot() == *named->slot)
            {
                // The loop goes on after a match to find a second dump for the same slot. Taking
                // either would be a guess, so the command stops and names the position of the
                // second one.
                if (chosen != nullptr)
                    return context.badInput (named->file, { "holds two dumps for " + slotText (*named->slot), d.offset });
                chosen = &d;
            }
        if (chosen == nullptr)
            return context.badInput (named->file, { "holds no dump for " + slotText (*named->slot), std::nullopt });
    }
    else if (dumps.size() == 1)
    {
        // The only program needs no slot, which is also how an edit-buffer dump can be picked at
        // all.
        chosen = &dumps.front();
    }
    else
    {
        return context.usage (command, path + " holds " + std::to_string (dumps.size())
                                           + " programs: name one as FILE:U012");
    }

    picked.slot = chosen->slot();
    // Slot is -1 for an edit buffer and for a dump whose numbers are out of range, such as bank
    // 12; the latter is labelled just "dump".
    picked.label = chosen->editBuffer ? std::string ("edit buffer") : (picked.slot >= 0 ? slotText (picked.slot) : std::string ("dump"));
    picked.record = chosen->record;
    return exitOk;
}

// Trailing blanks are dropped for display only; commandDiff compares the stored bytes instead.
juce::String programName (const ByteArray& record)
{
    return ProgramNames::readName (record, 0).trimEnd();
}

// A record too short to hold the category byte counts as category 0 rather than being read past
// its end.
int programCategory (const ByteArray& record)
{
    return record.size() > ProgramNames::categoryOffset ? record[ProgramNames::categoryOffset] : 0;
}

void printJson (std::ostream& out, const juce::var& value)
{
    // The false asks for JSON spread over several lines instead of a single one.
    out << juce::JSON::toString (value, false).toStdString() << "\n";
}

//==============================================================================
int run (const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    // An empty command line prints the same help as --help, but to `err` and with exit code 64, so
    // a script that reads `out` does not mistake help for a result.
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help")
    {
        programHelp (words.empty() ? err : out);
        return words.empty() ? exitUsage : exitOk;
    }

    const auto* command = findCommand (commands(), words[0]);
    if (command == nullptr)
    {
        err << "vantor-lib: unknown command '" << words[0] << "' (vantor-lib --help)\n";
        return exitUsage;
    }

    // The collection's subcommands are commands of their own.
    std::size_t first = 1;
    // This name goes into the usage messages. For a subcommand it grows to "collection import" and
    // the like, so that the hint names a command line that works.
    std::string name = command->name;
    if (name == "collection")
    {
        if (words.size() < 2 || words[1] == "--help" || words[1] == "-h")
        {
            collectionHelp (words.size() < 2 ? err : out);
            return words.size() < 2 ? exitUsage : exitOk;
        }
        // From here on `command` is the subcommand's row, so the null function in the "collection"
        // row is never called.
        command = findCommand (collectionCommands(), words[1]);
        if (command == nullptr)
        {
            err << "vantor-lib collection: unknown subcommand '" << words[1] << "' (vantor-lib collection --help)\n";
            return exitUsage;
        }
        name += std::string (" ") + command->name;
        first = 2;
    }

    Context context { {}, out, err };
    std::string problem;
    // `first` is 1, or 2 for a subcommand, so parse() sees only the words after the command's
    // name.
    if (! parse ({ words.begin() + (std::ptrdiff_t) first, words.end() }, context.args, problem))
        return context.usage (name, problem);

    // Answered before the option and argument checks, so "diff --help" works without naming two
    // programs. A word that parse() refuses still comes first.
    if (context.args.has ("--help"))
    {
        commandHelp (out, *command);
        return exitOk;
    }

    // parse() accepts an option that any command knows; here it must belong to this one. "show
    // FILE --bank U2" parses, but ends here with "--bank does not apply here".
    for (const auto& [option, value] : context.args.values)
        if (! command->options.count (option))
            return context.usage (name, option + " does not apply here");
    for (const auto& flag : context.args.flags)
        if (! command->options.count (flag))
            return context.usage (name, flag + " does not apply here");

    // The number of positional arguments is left to the command's own function, whose return value
    // becomes the exit code.
    return command->run (context);
}
}
