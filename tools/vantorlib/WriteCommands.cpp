// export and import: the two commands that write, each only after every
// check has passed, and each through a temporary file renamed over the old.

#include "tools/vantorlib/CommandSupport.h"
#include "tools/vantorlib/Slots.h"

#include "model/ProgramPacking.h"
#include "persistence/SafeFileWrite.h"
#include "persistence/SharedLibrary.h"

#include <map>
#include <set>

namespace vantorlib
{
namespace
{
    // Exactly one of the target options; its name, or empty after a usage message.
    std::string oneTarget (const Context& c, const std::string& command, std::initializer_list<const char*> choices)
    {
        // Either lookup counts as given, which covers options with a value, such as --slot, and
        // bare ones, such as --all-user.
        std::vector<std::string> given;
        for (const auto* option : choices)
            if (c.args.value (option) || c.args.has (option))
                given.push_back (option);

        if (given.size() == 1)
            return given.front();

        std::string names;
        for (const auto* option : choices)
            names += (names.empty() ? "" : " | ") + std::string (option);
        c.usage (command, given.empty() ? "say what: " + names : "give only one of " + names);
        return {};
    }

    std::string rangeText (int firstSlot, int lastSlot)
    {
        // Names only the two ends, so 200 and 299 give "U 200-U 299" whether or not each slot
        // between them took part.
        return firstSlot == lastSlot ? slotText (firstSlot) : slotText (firstSlot) + "-" + slotText (lastSlot);
    }
}

//==============================================================================
int commandExport (Context& c)
{
    if (c.args.positional.size() > 1)
        return c.usage ("export", "give at most one LIBRARY");

    const auto target = oneTarget (c, "export", { "--slot", "--bank", "--all-user" });
    // oneTarget has already reported the problem, so only the exit code is left.
    if (target.empty())
        return exitUsage;

    const auto outPath = c.args.value ("-o");
    if (! outPath)
        return c.usage ("export", "say where: -o OUT.syx");

    std::vector<int> slots;
    if (target == "--slot")
    {
        // Factory slots pass here, unlike in import, since export only reads the library.
        const auto slot = parseSlot (*c.args.value ("--slot"));
        if (! slot)
            return c.usage ("export", slotProblem (*c.args.value ("--slot")));
        slots.push_back (*slot);
    }
    else if (target == "--bank")
    {
        const auto bank = parseBank (*c.args.value ("--bank"));
        if (! bank)
            return c.usage ("export", bankProblem (*c.args.value ("--bank")));
        // Bank 2 gives slots 200 to 299 in ascending order; the summary relies on the first and
        // last entry being the ends of the range.
        for (int p = 0; p < 100; ++p)
            slots.push_back (*bank * 100 + p);
    }
    else
    {
        for (int s = 0; s < firstFactorySlot; ++s)
            slots.push_back (s);
    }

    const auto libraryFile = c.args.positional.empty() ? c.defaultLibrary() : fileFromArgument (c.args.positional[0]);
    const auto outFile = fileFromArgument (*outPath);
    if (outFile == libraryFile)
        return c.usage ("export", "the output would overwrite the library");
    if (outFile.isDirectory())
        return c.usage ("export", outFile.getFullPathName().toStdString() + " is a directory");

    const auto library = loadOrReport (c, libraryFile);
    if (! library)
        return exitBadInput;
    if (library->kind != Kind::library)
        return c.badInput (libraryFile, { "is no library data file (it is a " + kindDescription (library->kind) + ")", std::nullopt });

    // The whole file is built in memory first, one dump per slot back to back, so a single write
    // either delivers all of it or is reported as failed.
    ByteArray bytes;
    bytes.reserve (slots.size() * ProgramPacking::programDumpSize);
    for (int slot : slots)
    {
        // The dump carries the slot as bank and program: slot 213 becomes bank 2, program 13.
        const auto dump = ProgramPacking::makeDump (libraryRecord (library->bytes, slot), true, slot / 100, slot % 100);
        bytes.insert (bytes.end(), dump.begin(), dump.end());
    }

    if (! writeFileSafely (outFile, bytes.data(), bytes.size()))
    {
        c.err << "vantor-lib: " << outFile.getFullPathName() << ": could not be written\n";
        return exitWriteFailed;
    }

    c.err << "exported " << slots.size() << " program" << (slots.size() == 1 ? "" : "s") << " ("
          << rangeText (slots.front(), slots.back()) << ") to " << outFile.getFullPathName() << "\n";
    return exitOk;
}

//==============================================================================
int commandImport (Context& c)
{
    if (c.args.positional.size() != 1)
        return c.usage ("import", "give one IN.syx");

    const auto target = oneTarget (c, "import", { "--slot", "--bank" });
    if (target.empty())
        return exitUsage;

    // The target: a user slot or bank.
    std::optional<int> slot, bank;
    // Just one of the two is filled, and that choice steers the matching below: slot takes one
    // dump, bank takes up to 100.
    if (target == "--slot")
    {
        const auto text = *c.args.value ("--slot");
        slot = parseSlot (text);
        if (! slot)
            return c.usage ("import", slotProblem (text));
        if (! isUserSlot (*slot))
            return c.usage ("import", slotText (*slot) + " is a factory slot: import goes into user slots (U 000-U 499)");
    }
    else
    {
        const auto text = *c.args.value ("--bank");
        bank = parseBank (text);
        if (! bank)
            return c.usage ("import", bankProblem (text));
        if (! isUserBank (*bank))
            return c.usage ("import", bankText (*bank) + " is a factory bank: import goes into user banks (U0-U4)");
    }

    std::string whyNot;
    const auto named = parseFileArgument (c.args.positional[0], c, whyNot);
    if (! named)
        return c.usage ("import", whyNot);
    // When the selector is the whole argument, as with a bare "U012", no file was named.
    if (named->selectorText == c.args.positional[0])
        return c.usage ("import", "give the file to import from");

    const auto libraryFile = c.args.value ("--into") ? fileFromArgument (*c.args.value ("--into")) : c.defaultLibrary();
    if (libraryFile == named->file)
        return c.usage ("import", "the input is the library itself");

    // The library must be one (or not exist yet: the plug-in starts it from the factory data).
    if (libraryFile.exists())
    {
        // Loaded only to check that it is a library; this copy is dropped at the end of the block,
        // and the write goes through SharedLibrary.
        const auto existing = loadOrReport (c, libraryFile);
        if (! existing)
            return exitBadInput;
        if (existing->kind != Kind::library)
            return c.badInput (libraryFile, { "is no library data file (it is a " + kindDescription (existing->kind)
                                                  + "); nothing written", std::nullopt });
    }

    const auto input = loadOrReport (c, named->file);
    if (! input)
        return exitBadInput;
    if (input->kind == Kind::library || input->kind == Kind::settings)
        return c.badInput (named->file, { "is a " + kindDescription (input->kind) + ", not a file of dumps", std::nullopt });
    if (input->sysex.dumps.empty())
        return c.badInput (named->file, { "holds no Prophet 6 program dump (" + std::to_string (input->sysex.foreignMessages)
                                             + " foreign, " + std::to_string (input->sysex.otherOwnMessages)
                                             + " other messages); nothing imported", std::nullopt });

    // A reference into input, as are the Dump pointers taken below, so input must stay alive until
    // the records are copied into writes.
    const auto& dumps = input->sysex.dumps;
    // Ordered by slot, so the summary can take the ends of the range from it, and a second dump
    // for a slot shows up as a key already present. Nothing reaches the library until this map is
    // complete.
    std::map<int, ByteArray> writes;   // slot -> record

    if (slot)
    {
        if (named->bank)
            return c.usage ("import", "--slot takes one program: name it as IN:U012, not a bank");

        const Dump* chosen = nullptr;
        if (named->slot)
        {
            // The loop runs on after a match, because a second dump for the same slot must be
            // refused rather than silently decided by position.
            for (const auto& d : dumps)
                if (d.slot() == *named->slot)
                {
                    if (chosen != nullptr)
                        return c.badInput (named->file, { "holds two dumps for " + slotText (*named->slot), d.offset });
                    chosen = &d;
                }
            if (chosen == nullptr)
                return c.badInput (named->file, { "holds no dump for " + slotText (*named->slot), std::nullopt });
        }
        else if (dumps.size() == 1)
        {
            // A lone dump needs no name, and an edit-buffer dump is accepted here as well.
            chosen = &dumps.front();
        }
        else
        {
            return c.usage ("import", named->file.getFullPathName().toStdString() + " holds " + std::to_string (dumps.size())
                                          + " programs: name one as IN:U012");
        }
        // The dump's own number plays no part: U 013 from the file can land in U 200.
        writes[*slot] = chosen->record;
    }
    else
    {
        if (named->slot)
            return c.usage ("import", "--bank takes a bank: name it as IN:U2, not a slot");

        // Edit-buffer dumps are left out, so they can't make a one-bank file look like one of
        // several banks.
        std::set<int> banksInFile;
        for (const auto& d : dumps)
            if (! d.editBuffer)
                banksInFile.insert (d.bank);

        std::vector<const Dump*> programDumps;
        for (const auto& d : dumps)
            if (! d.editBuffer)
                programDumps.push_back (&d);
        if (programDumps.empty())
            return c.badInput (named->file, { "holds only edit-buffer dumps; a bank takes program dumps", std::nullopt });

        // Two ways to place the dumps: by program number when a bank is named or the file holds
        // several, otherwise by position.
        if (named->bank || banksInFile.size() > 1)
        {
            // From a file of several banks: the dumps of one bank, by their program numbers.
            const int from = named->bank ? *named->bank : *bank;
            for (const auto* d : programDumps)
            {
                if (d->bank != from)
                    continue;
                // A larger number would spill into the next bank: program 105 for U2 would become
                // slot 305.
                if (d->program > 99)
                    return c.badInput (named->file, { "dump for program " + std::to_string (d->program) + " of bank "
                                                         + bankText (from) + " is outside the bank", d->offset });
                // Keeps the program number and swaps the bank: F 713 goes to U 213, and gaps in
                // the source leave those library slots alone.
                const int to = *bank * 100 + d->program;
                if (writes.count (to))
                    return c.badInput (named->file, { "holds two dumps for " + slotText (from * 100 + d->program), d->offset });
                writes[to] = d->record;
            }
            if (writes.empty())
                return c.badInput (named->file, { "holds no dumps of bank " + bankText (from) + "; nothing imported", std::nullopt });
        }
        else
        {
            // A bank file: message k replaces program k, as the plug-in loads it.
            if (programDumps.size() > 100)
                return c.badInput (named->file, { "holds " + std::to_string (programDumps.size())
                                                     + " program dumps; a bank takes at most 100", programDumps[100]->offset });
            // The numbers in the dumps are ignored: for U2 the third dump goes to slot 202
            // whatever program it names. With fewer than 100 dumps the rest of the bank is not
            // written.
            for (std::size_t k = 0; k < programDumps.size(); ++k)
                writes[*bank * 100 + (int) k] = programDumps[k]->record;
        }
    }

    // Every check passed: into the library shared with this process's
    // instances (they see it at once), saved with the merge of the plug-in.
    const auto library = SharedLibrary::forFile (libraryFile);
    // Only user slots get this far, so the bank index runs from 0 to 4; slot 213 is entry 13 of
    // bank 2.
    for (const auto& [s, record] : writes)
        library->banks[(std::size_t) (s / 100)]->SetData (s % 100, record);
    library->changed (nullptr);

    const auto result = library->save();
    if (! result.written)
    {
        c.err << "vantor-lib: " << libraryFile.getFullPathName() << ": could not be written; the old file stays\n";
        return exitWriteFailed;
    }

    // A conflict on a slot that this import did not write is passed over in silence.
    for (int conflict : result.conflicts)
        if (writes.count (conflict))
            c.err << "vantor-lib: " << slotText (conflict) << " was also changed by a running plug-in; the imported program is kept\n";

    // The count may be smaller than the range suggests, as a bank may have gaps. writes holds at
    // least one entry here, which begin() and rbegin() need.
    c.err << "imported " << writes.size() << " program" << (writes.size() == 1 ? "" : "s") << " into "
          << rangeText (writes.begin()->first, writes.rbegin()->first) << " of " << libraryFile.getFullPathName() << "\n";
    return exitOk;
}
}
