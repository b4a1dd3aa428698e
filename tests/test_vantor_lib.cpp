// vantor-lib: what it reads and prints, the round trips through its files,
// the inputs it refuses (without writing anything), and an import while a
// plug-in holds the same library.

#include "tools/vantorlib/Commands.h"
#include "tools/vantorlib/Slots.h"

#include "model/BankFolder.h"
#include "model/DSIProgBank.h"
#include "model/ObjProgramClass.h"
#include "model/ProgramNames.h"
#include "model/ProgramPacking.h"
#include "persistence/CollectionDatabase.h"
#include "persistence/CollectionWriter.h"
#include "persistence/ProgramFingerprint.h"
#include "persistence/FileMan.h"
#include "persistence/SharedLibrary.h"
#include "plugin/PluginProcessor.h"
#include "state/MidiCntrState.h"
#include "support/Bytes.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    // The code starts at -1, a value no test expects, so a result that was never filled in can't
    // pass for a success (0), a difference (1) or a refusal (2 or 64).
    struct Result
    {
        int code = -1;
        std::string out, err;
    };

    // Runs a command line through the command functions in this process, with two string streams
    // in place of the standard output and error streams. The arguments start at the command,
    // without a program name. Since no process is started, the command sees the same in-memory
    // state as the test, which the import beside a held library depends on.
    Result lib (std::vector<std::string> args)
    {
        std::ostringstream out, err;
        Result r;
        r.code = vantorlib::run (args, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    std::string path (const juce::File& f) { return f.getFullPathName().toStdString(); }

    // Slots 500 to 999 repeat the five factory banks of slots 0 to 499, hence the remainder by 5.
    // Slot 712, for example, is bank 7, which reads factory bank 2, and its record starts at 12 *
    // 1024 = 12288.
    ByteArray factoryRecord (int slot)
    {
        const auto bank = BankFolder::factoryBank ((slot / 100) % 5);
        const auto at = (std::size_t) (slot % 100) * 1024;
        return ByteArray (bank.begin() + (std::ptrdiff_t) at, bank.begin() + (std::ptrdiff_t) at + 1024);
    }

    // A factory record made recognisable; bytes 1022-1023 stay 0, as every
    // record that came through a dump has them.
    ByteArray markedRecord (int slot, unsigned seed)
    {
        // The name carries the seed, so records made with different seeds differ even where their
        // random bytes happen to agree. Tests also recognise a record by that name, as with "Mark
        // 7".
        auto r = factoryRecord (slot);
        const auto noise = testbytes::random (1024, seed);
        // Five scattered offsets are changed, so a copy that loses part of a record shows up in a
        // comparison. The remainder keeps the new values between 0 and 60.
        for (std::size_t i : { 0u, 3u, 44u, 300u, 900u })
            r[i] = noise[i] % 61;
        ProgramNames::writeName (r, 0, "Mark " + juce::String (seed));
        return r;
    }

    // Reads a slot straight from the bytes on disk, without the library classes, so it shows what
    // was really saved and not what a bank holds in memory.
    ByteArray record (const juce::File& library, int slot)
    {
        const auto bytes = FileMan::OpenFileI (library);
        // 13 bytes come before the banks, and each bank takes 100 * 1024 = 102400 bytes. Slot 205
        // therefore starts at 13 + 204800 + 5120 = 209933. A file too short for the whole record
        // gives an empty array, which equals no real record, so the comparison fails instead of
        // reading past the end.
        const auto at = 13 + (std::size_t) (slot / 100) * 102400 + (std::size_t) (slot % 100) * 1024;
        if (bytes.size() < at + 1024)
            return {};
        return ByteArray (bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) at + 1024);
    }

    // A library file as the plug-in writes it: factory data with some slots changed.
    void writeLibrary (const juce::File& file, const std::vector<std::pair<int, ByteArray>>& changes = {})
    {
        // Changes go through the banks and save(), so the file has the layout the library code
        // itself produces. The slot is split as elsewhere: 342 is program 42 of bank 3.
        SharedLibrary library (file);
        for (const auto& [slot, r] : changes)
            library.banks[(std::size_t) slot / 100]->SetData (slot % 100, r);
        // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but
        // carries on, so later failures in it may merely follow from this one.
        ASSERT_TRUE (library.save().written);
    }

    // The flag true makes a program dump, which carries a bank and program number; the tests pass
    // false where they want an edit buffer dump. The result is 1178 bytes long, with the bank at
    // byte 4 and the program at byte 5.
    ByteArray programDump (const ByteArray& r, int bank, int program) { return ProgramPacking::makeDump (r, true, bank, program); }

    void writeBytes (const juce::File& file, const ByteArray& bytes)
    {
        // replaceWithData deletes the file for no data.
        ASSERT_TRUE (bytes.empty() ? file.deleteFile() && file.create().wasOk() : file.replaceWithData (bytes.data(), bytes.size()));
    }

    // Text that doesn't parse gives a void value instead of an exception. Looking up a key in it
    // gives void again, and that converts to 0 or an empty string, so a command that printed
    // nothing ends in a failed comparison.
    juce::var json (const std::string& text) { return juce::JSON::parse (juce::String (text)); }

    // A real collection file with pages overwritten, the same bytes each time.
    const ByteArray& damagedCollection()
    {
        // Built on first use and kept for the whole run. The test that hands this file to the
        // commands compares it with these same bytes afterwards, so both uses must get one
        // identical copy.
        static const ByteArray bytes = [] {
            TempSettingsFolder f;
            const auto file = f.path().getChildFile ("whole.db");
            {
                // The inner block closes the database before its file is read below.
                CollectionDatabase db (file);
                for (int i = 0; i < 300; ++i)
                    db.add (factoryRecord (i), { SourceKind::imported, "x", -1, 1 });
                // Pages still waiting in the write-ahead log would be absent from the main file,
                // which is the only one read here. The checkpoint moves them over first.
                db.connection().exec ("PRAGMA wal_checkpoint(TRUNCATE)");
            }
            auto b = FileMan::OpenFileI (file);
            // The first 4096 bytes stay whole, and with them the SQLite header, so the file still
            // looks like a database and is reported as damaged rather than as no collection at
            // all. The range has to lie inside the file, because std::fill checks nothing.
            std::fill (b.begin() + 4096, b.begin() + 12288, 0xEE);
            return b;
        }();
        return bytes;
    }

    // A newline at the end adds no empty last element here, unlike juce::StringArray::fromLines,
    // which counts one more. Counts made with the two helpers therefore differ by one for the same
    // output.
    std::vector<std::string> lines (const std::string& text)
    {
        std::vector<std::string> result;
        std::istringstream in (text);
        for (std::string line; std::getline (in, line);)
            result.push_back (line);
        return result;
    }
}

//==============================================================================
TEST (VantorLib, SlotsAndBanksAreReadAsTheScreenWritesThem)
{
    using namespace vantorlib;
    // The slot -1 stands for text that must be refused; no real slot is negative, so value_or (-1)
    // can't confuse the two.
    struct Case { const char* text; int slot; };
    // Letter and number have to agree: U goes with 0 to 499 and F with 500 to 999, so "U512" and
    // "F012" are refused although both numbers exist. Exactly three digits are needed, with at
    // most one space before them, and the letter may be small.
    for (const auto& c : std::initializer_list<Case> { { "U013", 13 }, { "U 013", 13 }, { "u013", 13 }, { "F512", 512 },
                                                       { "F 999", 999 }, { "U 499", 499 }, { "U512", -1 }, { "F012", -1 },
                                                       { "U13", -1 }, { "U1000", -1 }, { "X013", -1 }, { "U  013", -1 }, { "", -1 } })
        EXPECT_EQ (parseSlot (c.text).value_or (-1), c.slot) << c.text;

    EXPECT_EQ (parseBank ("U2").value_or (-1), 2);
    EXPECT_EQ (parseBank ("F7").value_or (-1), 7);
    // Banks follow the same split as slots: 7 belongs to the factory half and 2 to the user half,
    // so swapping the letters gives no bank.
    EXPECT_FALSE (parseBank ("U7"));
    EXPECT_FALSE (parseBank ("F2"));
    // The number is padded to three digits, so 12 becomes "U 012", a form that parseSlot reads
    // back.
    EXPECT_EQ (slotText (12), "U 012");
    EXPECT_EQ (slotText (512), "F 512");
    EXPECT_EQ (bankText (7), "F7");
}

//==============================================================================
// Expected texts are computed from the model and the factory data, not typed.
TEST (VantorLib, ListPrintsSlotNameAndCategoryOfEveryDump)
{
    TempSettingsFolder folder;
    // This bank serves twice: packed, it is the input file, and its own accessors supply the
    // expected names and categories. It is packed as bank 2, so program p is listed as slot 200 +
    // p.
    Bank_Program bank ("User Bank 2");
    bank.PreloadFactoryData (2);
    const auto bankFile = folder.path().getChildFile ("u2.syx");
    writeBytes (bankFile, bank.PackBank (2));

    std::string expected;
    for (int p = 0; p < 100; ++p)
    {
        auto name = bank.get_ProgramName (p).toStdString();
        // resize also cuts, so the maximum protects names longer than the 18-character column;
        // those simply push the category to the right.
        name.resize (std::max<std::size_t> (name.size(), 18), ' ');
        auto slot = vantorlib::slotText (200 + p);
        // "U 200" has five characters and gets seven spaces, so the name starts in column 13.
        slot.resize (12, ' ');
        expected += slot + name + ObjProgramClass::Category (bank.CategoryNo (p)).toStdString() + "\n";
    }
    const auto text = lib ({ "list", path (bankFile) });
    EXPECT_EQ (text.code, 0) << text.err;
    EXPECT_EQ (text.out, expected);

    const auto j = lib ({ "list", path (bankFile), "--json" });
    ASSERT_EQ (j.code, 0);
    const auto programs = json (j.out)["programs"];
    ASSERT_EQ (programs.size(), 100);
    for (int p = 0; p < 100; ++p)
    {
        EXPECT_EQ (programs[p]["slot"].toString(), juce::String (vantorlib::slotText (200 + p)));
        EXPECT_EQ ((int) programs[p]["number"], 200 + p);
        EXPECT_EQ (programs[p]["name"].toString(), bank.get_ProgramName (p));
        EXPECT_EQ (programs[p]["category"].toString(), ObjProgramClass::Category (bank.CategoryNo (p)));
        // The dumps lie back to back, so the offset is the position of the dump's first byte in
        // the file: program 3 starts at 3534.
        EXPECT_EQ ((int) programs[p]["offset"], p * 1178);
    }

    // A library lists its 1,000 slots; --bank narrows it.
    const auto library = folder.dataFile();
    writeLibrary (library);
    // 1,000 lines and the empty element that fromLines adds after the final newline make 1001.
    EXPECT_EQ (juce::StringArray::fromLines (juce::String (lib ({ "list", "--library", path (library) }).out)).size(), 1001);
    // The bank filter keeps slots 700 to 799. Bank 7 repeats factory bank 2 (7 % 5), so the names
    // of the bank loaded above apply to it as well.
    const auto f7 = json (lib ({ "list", path (library), "--bank", "F7", "--json" }).out)["programs"];
    ASSERT_EQ (f7.size(), 100);
    EXPECT_EQ (f7[0]["slot"].toString(), "F 700");
    EXPECT_EQ (f7[99]["name"].toString(), bank.get_ProgramName (99)) << "factory bank 7 starts as factory bank 2";
}

// The text form is checked through a few fixed lines. The JSON form is checked against the
// parameter table and the record itself, so each listed parameter has to agree in value, caption
// and section.
TEST (VantorLib, ShowPrintsThePanelsSectionCaptionAndValueText)
{
    TempSettingsFolder folder;
    const auto basic = BankFolder::basicProgram();
    const auto single = folder.path().getChildFile ("basic.p6_p");
    // An edit buffer dump belongs to no slot, which is why the heading expected below says "edit
    // buffer" where a slot would stand.
    writeBytes (single, ProgramPacking::makeDump (basic, false, 0, 0));

    const auto text = lib ({ "show", path (single) });
    ASSERT_EQ (text.code, 0) << text.err;
    // Oscillator 1's frequency of the basic program is 24, its shape 127.
    EXPECT_NE (text.out.find ("edit buffer  Basic Program  (- Not Assigned -)\n"), std::string::npos) << text.out;
    EXPECT_NE (text.out.find ("OSCILLATOR 1               FREQUENCY       C2\n"), std::string::npos);
    EXPECT_NE (text.out.find ("OSCILLATOR 1               SHAPE           SAW\n"), std::string::npos);
    EXPECT_NE (text.out.find ("MISC PARAMETERS            P. B. RANGE     "), std::string::npos) << "the panel's title of section 15";

    const auto j = lib ({ "show", path (single), "--json" });
    ASSERT_EQ (j.code, 0);
    const ObjProgramClass table;
    std::set<int> indices;
    // Sections may repeat from one parameter to the next but may not go back. Starting at 0 lets
    // the first parameter belong to any section from 0 on.
    int lastSection = 0;
    const auto shown = json (j.out);
    for (const auto& p : *shown["parameters"].getArray())
    {
        const int i = p["index"];
        indices.insert (i);
        // The index of a parameter is also its byte offset in the record, so the expected value is
        // read directly from there.
        EXPECT_EQ ((int) p["value"], basic[(std::size_t) i]);
        EXPECT_EQ (p["text"].toString(), ObjProgramClass::ParamCaption (table.kindOf (i), basic[(std::size_t) i])) << i;
        EXPECT_EQ (p["section"].toString(), ObjProgramClass::SectionTitle (table.groupOf (i))) << i;
        EXPECT_GE (table.groupOf (i), lastSection) << "section by section, as on the panel";
        lastSection = table.groupOf (i);
    }
    // The two lists fix samples of which indices are printed and which are left out. The
    // comparisons in the loop above can't notice a parameter that was wrongly dropped or added,
    // since they look only at what was listed.
    for (int shown : { 0, 44, 45, 56, 57, 87, 92 })
        EXPECT_TRUE (indices.count (shown)) << shown;
    for (int hidden : { 32, 47, 61, 88, 93, 105, 106, 107, 126 })
        EXPECT_FALSE (indices.count (hidden)) << "no control on the panel: " << hidden;
    EXPECT_EQ (json (j.out)["name"].toString(), "Basic Program");
}

// Message files are sorted by what they contain, not by their extension, and their messages are
// counted in four groups. The library and the settings file are written by the code that owns them
// and then read back through info.
TEST (VantorLib, InfoTellsEachKindOfFileAndWhatItHolds)
{
    TempSettingsFolder folder;
    const auto r0 = factoryRecord (0), r1 = factoryRecord (1);
    // The same length and the same framing bytes, F0 and F7, as a real program dump, so only the
    // maker byte at index 1 can tell it apart.
    ByteArray foreign (1178, 0x10);
    foreign.front() = 0xF0; foreign[1] = 0x42; foreign.back() = 0xF7;          // another maker
    auto otherModel = programDump (r0, 0, 0);
    otherModel[2] = 0x2E;                                                       // the maker's other model
    const ByteArray globals { 0xF0, 0x01, 0x2D, 0x0E, 0xF7 };                   // ours, no program

    // The last four fields are the expected counts. In "mixed.syx", the two program dumps give 2,
    // the globals message counts as one other message, and the other maker's and the other model's
    // messages give 2 foreign ones. Foreign messages don't make info fail: even a file with
    // nothing else ends with code 0.
    struct Case { const char* name; ByteArray bytes; const char* kind; int dumps, editBuffers, other, foreignCount; };
    const std::vector<Case> cases {
        { "one.syx", programDump (r0, 3, 7), "program-dump", 1, 0, 0, 0 },
        { "edit.p6_p", ProgramPacking::makeDump (r0, false, 0, 0), "edit-buffer-dump", 0, 1, 0, 0 },
        { "bank.p6_b", testbytes::concat ({ programDump (r0, 2, 0), programDump (r1, 2, 1) }), "bank", 2, 0, 0, 0 },
        { "mixed.syx", testbytes::concat ({ foreign, programDump (r0, 2, 0), globals, otherModel, programDump (r1, 4, 1) }),
          "multi-dump", 2, 0, 1, 2 },
        { "foreign.syx", testbytes::concat ({ foreign, otherModel }), "no-dumps", 0, 0, 0, 2 },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.path().getChildFile (c.name);
        writeBytes (file, c.bytes);
        const auto r = lib ({ "info", path (file), "--json" });
        ASSERT_EQ (r.code, 0) << c.name << r.err;
        const auto o = json (r.out);
        EXPECT_EQ (o["kind"].toString(), c.kind) << c.name;
        EXPECT_EQ ((int) o["programDumps"], c.dumps) << c.name;
        EXPECT_EQ ((int) o["editBufferDumps"], c.editBuffers) << c.name;
        EXPECT_EQ ((int) o["otherMessages"], c.other) << c.name;
        EXPECT_EQ ((int) o["foreignMessages"], c.foreignCount) << c.name;
    }
    // cases[3] is "mixed.syx", so a case inserted before it would break this check. Its size is
    // four messages of 1178 bytes and one of 5, which makes 4717. The banks are listed by the
    // numbers in the dumps, 2 and 4.
    EXPECT_NE (lib ({ "info", path (folder.path().getChildFile ("mixed.syx")) }).out.find (
                   "kind: multi-dump SysEx file (" + std::to_string (cases[3].bytes.size()) + " bytes)\nprogram dumps: 2 (banks U2 U4)\n"),
               std::string::npos);

    // The library: which banks differ from the factory data.
    writeLibrary (folder.dataFile(), { { 205, markedRecord (205, 1) }, { 206, markedRecord (206, 2) } });
    // Both changed slots lie in bank 2. The count is of programs, not of bytes, so it is 2
    // although each record differs in several places.
    const auto library = json (lib ({ "info", path (folder.dataFile()), "--json" }).out);
    EXPECT_EQ (library["kind"].toString(), "library");
    EXPECT_EQ ((int) library["banks"][2]["changedFromFactory"], 2);
    EXPECT_EQ ((int) library["banks"][3]["changedFromFactory"], 0);

    // The settings file as the plug-in writes it.
    {
        MidiCntrState state;
        // The 5 stored at index 6 has to come back from the file as the MIDI channel.
        state.setINI_int8Val (6, 5);
        state.ReadWriteIni (1);
    }
    const auto settings = json (lib ({ "info", path (folder.settingsFile()), "--json" }).out);
    EXPECT_EQ (settings["kind"].toString(), "settings");
    EXPECT_EQ ((int) settings["midiChannel"], 5);
    // isVoid holds for a JSON null as well as for an absent key, so either form is accepted.
    EXPECT_TRUE (settings["midiInput"]["port"].isVoid()) << "255: no port";
}

//==============================================================================
TEST (VantorLib, ExportedBankImportedIntoAnotherLibraryGivesIdenticalRecords)
{
    TempSettingsFolder folder;
    const auto a = folder.path().getChildFile ("a.dat"), b = folder.path().getChildFile ("b.dat");
    std::vector<std::pair<int, ByteArray>> changes;
    // Every seventh program is marked, from 200 to 298, which makes 15 changed records among 85
    // factory ones. The seed is the program number, so slot 207 is named "Mark 7", and slot 208
    // keeps its factory program; the diff below needs both.
    for (int p = 0; p < 100; p += 7)
        changes.push_back ({ 200 + p, markedRecord (200 + p, (unsigned) p) });
    writeLibrary (a, changes);
    // The target holds plain factory data, so each marked record found in it later can only have
    // come from the import.
    writeLibrary (b);

    const auto bankFile = folder.path().getChildFile ("u2.syx");
    ASSERT_EQ (lib ({ "export", path (a), "--bank", "U2", "-o", path (bankFile) }).code, 0);
    const auto exported = FileMan::OpenFileI (bankFile);
    ASSERT_EQ (exported.size(), 117800u);
    for (int k = 0; k < 100; ++k)
    {
        // Each dump carries its own bank and program number in bytes 4 and 5. An import of a whole
        // bank places programs by the second of these.
        EXPECT_EQ (exported[(std::size_t) k * 1178 + 4], 2);
        EXPECT_EQ (exported[(std::size_t) k * 1178 + 5], k);
    }

    // The dumps say bank 2 but the command names U3, and the command decides: program 7 of the
    // file lands in slot 307.
    const auto imported = lib ({ "import", path (bankFile), "--into", path (b), "--bank", "U3" });
    ASSERT_EQ (imported.code, 0) << imported.err;
    // Whole records are compared, including bytes 1022 and 1023. This works because the marked
    // records leave those two at 0.
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ (record (b, 300 + p), record (a, 200 + p)) << p;
    EXPECT_EQ (record (b, 200), factoryRecord (200)) << "nothing else changed";

    // Equal programs diff as equal (exit 0), others name their differences (exit 1).
    const auto same = lib ({ "diff", path (a) + ":U207", path (b) + ":U 307" });
    EXPECT_EQ (same.code, 0);
    EXPECT_EQ (same.out, "equal\n");
    // A program compared with itself must also end with code 0 when JSON is asked for; the output
    // form doesn't change the exit code.
    EXPECT_EQ (lib ({ "diff", path (a) + ":U207", path (a) + ":U207", "--json" }).code, 0);

    const auto differ = lib ({ "diff", path (a) + ":U207", path (a) + ":U208", "--json" });
    EXPECT_EQ (differ.code, 1);
    const auto o = json (differ.out);
    EXPECT_FALSE ((bool) o["equal"]);
    EXPECT_EQ (o["name"]["a"].toString(), "Mark 7");
    const auto ra = record (a, 207), rb = record (a, 208);
    // Each listed parameter has to be a real difference, and its two values have to be the bytes
    // of the two records in the order the programs were named.
    for (const auto& d : *o["parameters"].getArray())
    {
        const int i = d["index"];
        EXPECT_NE (ra[(std::size_t) i], rb[(std::size_t) i]);
        EXPECT_EQ ((int) d["a"]["value"], ra[(std::size_t) i]);
        EXPECT_EQ ((int) d["b"]["value"], rb[(std::size_t) i]);
    }
}

// One backup of all five user banks is restored in three ways: a bank into itself, a bank into
// another bank, and a single program into another slot. Each way has its own marked record, so a
// mix-up of source or target shows.
TEST (VantorLib, TheWholeUserLibraryBacksUpToOneFileAndOneBankRestoresFromIt)
{
    TempSettingsFolder folder;
    const auto a = folder.path().getChildFile ("a.dat"), b = folder.path().getChildFile ("b.dat");
    writeLibrary (a, { { 12, markedRecord (12, 1) }, { 342, markedRecord (342, 2) }, { 499, markedRecord (499, 3) } });
    writeLibrary (b);

    const auto backup = folder.path().getChildFile ("all.syx");
    ASSERT_EQ (lib ({ "export", path (a), "--all-user", "-o", path (backup) }).code, 0);
    // 500 dumps of 1178 bytes are 589000 bytes. Their bank numbers run from 0 to 4, so info calls
    // the file a multi-dump and not a bank.
    EXPECT_EQ (FileMan::OpenFileI (backup).size(), 500u * 1178u);
    EXPECT_EQ (json (lib ({ "info", path (backup), "--json" }).out)["kind"].toString(), "multi-dump");

    // The target bank's dumps, by their program numbers; another bank's by name.
    ASSERT_EQ (lib ({ "import", path (backup), "--into", path (b), "--bank", "U3" }).code, 0);
    // The suffix ":U4" picks the dumps whose own bank number is 4, and --bank names where they go.
    // Slot 499 of the first library therefore ends up in slot 199 of the second.
    ASSERT_EQ (lib ({ "import", path (backup) + ":U4", "--into", path (b), "--bank", "U1" }).code, 0);
    // Here the suffix names one program among the 500, and the target slot need not have the same
    // number.
    ASSERT_EQ (lib ({ "import", path (backup) + ":U 012", "--into", path (b), "--slot", "U 111" }).code, 0);
    EXPECT_EQ (record (b, 342), record (a, 342));
    EXPECT_EQ (record (b, 199), record (a, 499));
    EXPECT_EQ (record (b, 111), record (a, 12));
    EXPECT_EQ (record (b, 12), factoryRecord (12)) << "bank 0 was not restored";
    // Reading a program from its dump and from the library slot it came from must print the same
    // text, so show may not depend on the kind of file.
    EXPECT_EQ (lib ({ "show", path (backup) + ":U012" }).out, lib ({ "show", path (a) + ":U012" }).out);
}

//==============================================================================
TEST (VantorLib, BadInputIsRefusedWithOneLineAndNothingIsWritten)
{
    TempSettingsFolder folder;
    const auto library = folder.dataFile();
    writeLibrary (library);
    // Taken once, before any command runs. Each case below is compared with these bytes.
    const auto before = FileMan::OpenFileI (library);
    const auto dir = folder.path();

    const auto dump = programDump (factoryRecord (5), 0, 5);
    // Writes one input file into the test folder and returns its path as the text that a command
    // line takes.
    auto at = [&] (const char* name, const ByteArray& bytes) { const auto f = dir.getChildFile (name); writeBytes (f, bytes); return path (f); };
    // The first 600 bytes have no closing F7, so the message runs into the end of the file.
    const auto cutAtEnd = at ("cut.syx", ByteArray (dump.begin(), dump.begin() + 600));
    // Here a whole dump follows the cut one. The F0 that opens it, at byte 600, arrives where data
    // is expected, so the error names that position and not the start of the broken dump.
    const auto cutInside = at ("cutinside.syx", testbytes::concat ({ ByteArray (dump.begin(), dump.begin() + 600), dump }));
    auto longer = dump;
    // An extra 00 is a plain data byte and doesn't end the message. The dump keeps its F0 and F7
    // and is wrong only in length: 1179 instead of 1178.
    longer.insert (longer.begin() + 10, 0x00);
    const auto wrongLength = at ("long.syx", longer);
    auto otherModel = dump;
    otherModel[2] = 0x2E;
    auto otherMaker = dump;
    otherMaker[1] = 0x43;
    // One message differs in the model byte and the other in the maker byte. Both count as
    // foreign, hence the "2 foreign" in the expected error.
    const auto foreign = at ("foreign.syx", testbytes::concat ({ otherModel, otherMaker }));
    const auto empty = at ("empty.syx", {});
    const auto text = at ("text.syx", ByteArray (50, 'a'));
    ByteArray manyDumps;
    // One dump more than a bank can take, with the last repeating program 0. It starts at 100 *
    // 1178 = 117800, the offset that the refusal names.
    for (int k = 0; k < 101; ++k)
        manyDumps = testbytes::concat ({ manyDumps, programDump (factoryRecord (k % 100), 0, k % 100) });
    const auto tooMany = at ("many.syx", manyDumps);
    const auto good = at ("good.syx", dump);
    // A whole library takes at least 13 + 10 * 102400 = 1024013 bytes, so half a million is well
    // short of it.
    const auto truncatedLibrary = at ("short.dat", ByteArray (before.begin(), before.begin() + 500000));
    const auto missing = path (dir.getChildFile ("missing.syx"));
    const auto lib_ = path (library);
    const auto damagedDb = at ("damaged.db", damagedCollection());

    // Code 2 stands for a file that can't be used and 64 for a command line that can't be carried
    // out as given. A code of 0 marks input that is accepted: list works on a file of foreign
    // messages only. With an empty message, the error text is not looked at.
    struct Case { std::vector<std::string> args; int code; std::string message; };
    const std::vector<Case> cases {
        { { "import", cutAtEnd, "--into", lib_, "--slot", "U001" }, 2, "byte 0: program dump cut short: the file ends after 600" },
        { { "import", cutInside, "--into", lib_, "--bank", "U1" }, 2, "byte 600: program dump cut short: status byte F0" },
        { { "import", wrongLength, "--into", lib_, "--slot", "U001" }, 2, "byte 0: program dump of 1179 bytes, not 1178" },
        { { "import", foreign, "--into", lib_, "--bank", "U1" }, 2, "holds no Prophet 6 program dump (2 foreign" },
        { { "import", empty, "--into", lib_, "--slot", "U001" }, 2, "empty.syx: is empty (0 bytes)" },
        { { "import", text, "--into", lib_, "--slot", "U001" }, 2, "holds no SysEx message" },
        { { "import", path (dir), "--into", lib_, "--slot", "U001" }, 2, ": is a directory" },
        { { "import", missing, "--into", lib_, "--slot", "U001" }, 2, "missing.syx: no such file" },
        { { "import", tooMany, "--into", lib_, "--bank", "U1" }, 2, "byte 117800: holds 101 program dumps" },
        { { "import", good, "--into", lib_, "--slot", "U512" }, 64, "out of range: user slots are U 000 to U 499" },
        { { "import", good, "--into", lib_, "--slot", "U1000" }, 64, "is no slot" },
        { { "import", good, "--into", lib_, "--slot", "F512" }, 64, "F 512 is a factory slot" },
        { { "import", good, "--into", lib_, "--bank", "F7" }, 64, "F7 is a factory bank" },
        { { "import", good, "--into", lib_ }, 64, "say what: --slot | --bank" },
        { { "import", good, "--into", good, "--slot", "U001" }, 64, "the input is the library itself" },
        { { "import", good, "--into", cutAtEnd, "--slot", "U001" }, 2, "cut.syx: byte 0: program dump cut short" },
        { { "import", good, "--into", foreign, "--slot", "U001" }, 2, "is no library data file" },
        { { "import", good, "--into", truncatedLibrary, "--slot", "U001" }, 2, "library data file of 500000 bytes" },
        { { "show", cutAtEnd }, 2, "cut.syx: byte 0: program dump cut short" },
        { { "show", lib_ }, 64, "is a library: name a slot" },
        { { "list", foreign }, 0, "" },
        { { "export", lib_, "--slot", "U012" }, 64, "say where: -o OUT.syx" },
        { { "export", lib_, "--slot", "U012", "-o", lib_ }, 64, "would overwrite the library" },
        { { "export", truncatedLibrary, "--bank", "U1", "-o", path (dir.getChildFile ("out.syx")) }, 2, "library data file of 500000" },
        { { "export", good, "--bank", "U1", "-o", path (dir.getChildFile ("out.syx")) }, 2, "is no library data file" },
        { { "list", "--bank", "U9", lib_ }, 64, "out of range" },
        { { "frobnicate" }, 64, "unknown command" },
        { { "list", "--into", lib_ }, 64, "--into does not apply here" },
        { { "collection", "search", "", "--collection", path (dir.getChildFile ("none.db")) }, 2, "none.db: no such file" },
        { { "collection", "search", "", "--collection", damagedDb }, 2, "damaged.db: is a damaged collection database" },
        { { "collection", "search", "", "--collection", good }, 2, "good.syx: is no collection database" },
        { { "collection", "import", good, "--collection", damagedDb }, 2, "damaged.db: is a damaged collection database" },
        { { "collection", "export", "", "-o", path (dir.getChildFile ("out.syx")), "--collection", damagedDb }, 2, "is a damaged" },
        { { "info", damagedDb }, 2, "damaged.db: is a damaged collection database" },
        { { "list", damagedDb }, 2, "damaged.db: is a collection database" },
        { { "collection", "import", missing, "--collection", path (dir.getChildFile ("new.db")) }, 2,
          "missing.syx: no such file or folder; nothing imported" },
        { { "collection", "import" }, 64, "give a file, folder or .zip" },
        { { "collection", "search" }, 64, "give one TEXT" },
        { { "collection", "search", "a", "b" }, 64, "give one TEXT" },
        { { "collection", "search", "", "--category", "Kazoo" }, 64, "'Kazoo' is no category" },
        { { "collection", "search", "", "--category", "26" }, 64, "'26' is no category" },
        { { "collection", "search", "", "--slot", "U001" }, 64, "collection search: --slot does not apply here" },
        { { "collection", "export", "" }, 64, "say where: -o OUT.syx" },
        { { "collection", "frobnicate" }, 64, "unknown subcommand" },
        { { "collection" }, 64, "" },
    };

    // Counted after the input files have been made, so what the comparison at the end finds extra
    // must come from the commands.
    const auto filesBefore = dir.findChildFiles (juce::File::findFilesAndDirectories, false).size();
    for (const auto& c : cases)
    {
        const auto r = lib (c.args);
        std::string label;
        for (const auto& a : c.args)
            label += a + " ";
        EXPECT_EQ (r.code, c.code) << label << "\n" << r.err;
        // A refused command prints nothing on the standard output, so a script reading it never
        // gets half a result.
        EXPECT_TRUE (r.out.empty() || c.code == 0) << label;
        if (! c.message.empty())
        {
            EXPECT_NE (r.err.find (c.message), std::string::npos) << label << "\n" << r.err;
            // Exactly one newline means that the error is a single, complete line.
            EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        }
        // Checked after every case and not just at the end, so a failure names the command that
        // changed the library.
        EXPECT_EQ (FileMan::OpenFileI (library), before) << "library unchanged after " << label;
    }
    // Catches an out.syx or new.db made by a refused command, and also temporary or journal files
    // left beside the inputs.
    EXPECT_EQ (dir.findChildFiles (juce::File::findFilesAndDirectories, false).size(), filesBefore) << "no file made, none left behind";
    EXPECT_EQ (FileMan::OpenFileI (dir.getChildFile ("damaged.db")), damagedCollection()) << "the damaged collection left as it was";
    // This file was also named as an import target, so its size must still be the 600 bytes
    // written above.
    EXPECT_EQ (FileMan::OpenFileI (dir.getChildFile ("cut.syx")).size(), 600u);
}

//==============================================================================
// The plug-in in this process holds the library; an import by the command
// functions goes into the same banks, one by the program goes through the file.
TEST (VantorLib, ImportWhileAPluginHoldsTheLibraryKeepsBothChanges)
{
    // The folder is declared before the processor, so it is destroyed after it and still exists
    // while the processor shuts down.
    TempSettingsFolder folder;
    VantorAudioProcessor processor;
    auto& state = processor.getState();
    // Puts the library on disk before the test changes anything, so the later checks start from a
    // saved file.
    state.saveLibraryNow();
    state.SaveAllData();

    // Three different slots of bank 0 are used: 10 for the plug-in, 20 for the import in this
    // process and 21 for the one from outside. As no slot is written from two sides, the result
    // must be a plain union.
    const auto mine = markedRecord (10, 1), first = markedRecord (20, 2), second = markedRecord (21, 3);
    state.banks[0]->SetData (10, mine);
    state.markLibraryChanged();   // not saved yet

    const auto in1 = folder.path().getChildFile ("one.syx"), in2 = folder.path().getChildFile ("two.syx");
    writeBytes (in1, programDump (first, 0, 20));
    writeBytes (in2, programDump (second, 0, 21));

    // In this process: the plug-in's banks take it at once.
    const auto r = lib ({ "import", path (in1), "--slot", "U020" });
    ASSERT_EQ (r.code, 0) << r.err;
    // No --into is given, so the command takes the default library, which is the one the processor
    // holds. Its bank has to show the new program without any reload.
    EXPECT_EQ (state.banks[0]->GetData (20), first);
    EXPECT_EQ (record (folder.dataFile(), 10), mine) << "the save took the plug-in's change along";
    EXPECT_EQ (record (folder.dataFile(), 20), first);

    // Another process, while the plug-in has an unsaved change of its own.
    const auto alsoMine = markedRecord (11, 4);
    // Only the bank in memory has this record at first. The other process can't see it and writes
    // the file without it, which sets up the merge that is checked after saveLibraryNow().
    state.banks[0]->SetData (11, alsoMine);
    state.markLibraryChanged();

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { VANTOR_LIB_PROGRAM, "import", in2.getFullPathName(), "--into",
                                                    folder.dataFile().getFullPathName(), "--slot", "U 021" }));
    // The output is read before waiting for the exit, since a program whose output nobody takes
    // can block on a full pipe and never finish.
    const auto said = program.readAllProcessOutput();
    ASSERT_TRUE (program.waitForProcessToFinish (30000));
    ASSERT_EQ (program.getExitCode(), 0u) << said;
    // Checked before the plug-in saves, so it proves that the other process wrote the slot itself.
    EXPECT_EQ (record (folder.dataFile(), 21), second);

    // At this point the file has slot 21, which the plug-in didn't write, and memory has slot 11,
    // which the file lacks. A save that simply wrote the banks out would lose slot 21.
    state.saveLibraryNow();
    EXPECT_EQ (record (folder.dataFile(), 11), alsoMine);
    EXPECT_EQ (record (folder.dataFile(), 21), second) << "the plug-in's save merged the import in";
    EXPECT_EQ (state.banks[0]->GetData (21), second) << "and its banks hold it";
    EXPECT_EQ (record (folder.dataFile(), 20), first);
    // Conflicts would mean that both sides had changed one program. Here the changes lie in
    // different slots, so the list has to stay empty.
    EXPECT_TRUE (state.getLibraryConflicts().empty());
}

//==============================================================================
// Import, search and export over a collection made from the factory data;
// the expected texts come from the factory names, not typed.
TEST (VantorLib, CollectionImportSearchAndExportGiveWhatTheCollectionHolds)
{
    TempSettingsFolder folder;
    // The inputs get a folder of their own, because the whole folder is imported and the files
    // written later must not be among them.
    const auto in = folder.path().getChildFile ("in");
    in.createDirectory();
    Bank_Program bank ("User Bank 2");
    bank.PreloadFactoryData (2);
    const auto bankFile = in.getChildFile ("a bank.syx"), single = in.getChildFile ("b one.syx"),
               again = in.getChildFile ("c again.syx"), foreign = in.getChildFile ("d foreign.syx");
    // The leading letters a to d fix the name order, and with it the order of the report lines. "c
    // again" holds the same bank as "a bank" and comes after it, so it is the one reported as a
    // duplicate.
    writeBytes (bankFile, bank.PackBank (2));
    writeBytes (single, programDump (factoryRecord (5), 0, 5));
    writeBytes (again, bank.PackBank (2));
    auto other = programDump (factoryRecord (6), 0, 6);
    other[1] = 0x43;
    writeBytes (foreign, other);

    // The report: one line per file, in name order; then the collection in the settings folder.
    const auto imported = lib ({ "collection", "import", path (in) });
    // The skipped foreign file doesn't make the import fail: the code is still 0.
    ASSERT_EQ (imported.code, 0) << imported.err;
    const auto report = lines (imported.out);
    // One line for each of the four files, because the closing summary doesn't go to the standard
    // output.
    ASSERT_EQ (report.size(), 4u) << imported.out;
    EXPECT_EQ (report[0], path (bankFile) + ": imported 100");
    EXPECT_EQ (report[1], path (single) + ": imported 1");
    // rfind with position 0 finds the text only at the very start, so this is a test for a prefix.
    // What follows the prefix is left open.
    EXPECT_EQ (report[2].rfind (path (again) + ": duplicate", 0), 0u) << report[2];
    EXPECT_EQ (report[3].rfind (path (foreign) + ": skipped: ", 0), 0u) << report[3];
    const auto dbFile = CollectionDatabase::defaultFile();
    ASSERT_TRUE (dbFile.existsAsFile());

    const auto again2 = json (lib ({ "collection", "import", path (single), "--json" }).out);
    EXPECT_EQ (again2["files"][0]["outcome"].toString(), "duplicate");
    EXPECT_EQ ((int) again2["imported"], 0);

    // Every program, in name order (any case), ids in import order among equal names.
    struct Expected { juce::String name; int category; int order; };
    // The order field is the position in the import. It settles the sequence of equal names, in
    // the way that growing ids do in the collection.
    std::vector<Expected> expected;
    for (int p = 0; p < 100; ++p)
        expected.push_back ({ bank.get_ProgramName (p).trimEnd(), bank.CategoryNo (p), p });
    // The single program came in after the 100 of the bank, so its order is 100. With it, the
    // collection holds 101 programs: the repeated bank and the foreign file added none.
    expected.push_back ({ ProgramNames::readName (factoryRecord (5), 0).trimEnd(), (int) factoryRecord (5)[ProgramNames::categoryOffset], 100 });
    std::sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b)
    {
        const auto c = a.name.toLowerCase().compare (b.name.toLowerCase());
        return c != 0 ? c < 0 : a.order < b.order;
    });
    const auto all = json (lib ({ "collection", "search", "", "--json" }).out);
    ASSERT_EQ ((int) all["total"], 101);
    ASSERT_EQ (all["programs"].size(), 101);
    for (int i = 0; i < 101; ++i)
    {
        EXPECT_EQ (all["programs"][i]["name"].toString(), expected[(size_t) i].name) << i;
        EXPECT_EQ ((int) all["programs"][i]["categoryNumber"], expected[(size_t) i].category) << i;
        EXPECT_EQ (all["programs"][i]["category"].toString(), ObjProgramClass::Category (expected[(size_t) i].category)) << i;
    }
    const auto text = lib ({ "collection", "search", "" });
    ASSERT_EQ (lines (text.out).size(), 101u);
    const auto row0 = all["programs"][0];
    auto name0 = row0["name"].toString().toStdString();
    name0.resize (std::max<std::size_t> (name0.size(), 18), ' ');
    auto id0 = std::to_string ((int) row0["id"]);
    // The id is set to the right in eight columns, followed by two spaces, the name padded to 18,
    // and the category. An id of 7 thus gets seven spaces in front.
    EXPECT_EQ (lines (text.out)[0], std::string (8 - id0.size(), ' ') + id0 + "  " + name0 + row0["category"].toString().toStdString());
    // The count goes to the error stream, so the standard output holds nothing but rows.
    EXPECT_EQ (text.err, "101 programs\n");

    // The filters: text in any case, a category by name or number, favourites, a tag.
    const auto word = expected[40].name.fromFirstOccurrenceOf (" ", false, false).toUpperCase().substring (0, 3);
    // The word is up to three letters that follow the first space of a real name, so there is at
    // least one match. It is put in capitals so that a search that minds the case would come out
    // short.
    const auto matching = std::count_if (expected.begin(), expected.end(), [&] (const auto& e) { return e.name.containsIgnoreCase (word); });
    EXPECT_EQ ((int) json (lib ({ "collection", "search", word.toStdString(), "--json" }).out)["total"], (int) matching) << word;
    const int category = expected[10].category;
    const auto inCategory = std::count_if (expected.begin(), expected.end(), [&] (const auto& e) { return e.category == category; });
    // The category is asked for once by its name in capitals and once by its number; both have to
    // give the same count.
    for (const auto& c : { ObjProgramClass::Category (category).toUpperCase().toStdString(), std::to_string (category) })
        EXPECT_EQ ((int) json (lib ({ "collection", "search", "", "--category", c, "--json" }).out)["total"], (int) inCategory) << c;
    {
        // The marks are set directly through the database, in a block that closes it before the
        // next commands read. Row 3 becomes a favourite, rows 7 and 9 get the tag, and row 9 is
        // then deleted, so a search for the tag can return only row 7.
        CollectionDatabase db (dbFile);
        db.setFavourite ({ (std::int64_t) (int) all["programs"][3]["id"] }, true);
        db.addTag ({ (std::int64_t) (int) all["programs"][7]["id"], (std::int64_t) (int) all["programs"][9]["id"] }, "Dark");
        db.setDeleted ({ (std::int64_t) (int) all["programs"][9]["id"] }, true);
    }
    const auto favourites = json (lib ({ "collection", "search", "", "--favourites", "--json" }).out);
    ASSERT_EQ ((int) favourites["total"], 1);
    EXPECT_EQ (favourites["programs"][0]["id"], all["programs"][3]["id"]);
    EXPECT_NE (lib ({ "collection", "search", "", "--favourites" }).out.find ("  favourite\n"), std::string::npos);
    // The tag was stored as "Dark" and is asked for as "dark", so tags too are found in any case.
    const auto tagged = json (lib ({ "collection", "search", "", "--tag", "dark", "--json" }).out);
    ASSERT_EQ ((int) tagged["total"], 1) << "the deleted one stays hidden";
    EXPECT_EQ (tagged["programs"][0]["id"], all["programs"][7]["id"]);

    // Export: the program dumps of what the search finds, in its order,
    // numbered from U 000; imported into another collection, the same records.
    const auto out = folder.path().getChildFile ("pads.syx");
    const auto exported = lib ({ "collection", "export", word.toStdString(), "-o", path (out), "--json" });
    ASSERT_EQ (exported.code, 0) << exported.err;
    // The search is run anew instead of reusing the earlier count, because a program has been
    // deleted since and the export has to leave it out as well.
    const auto found = json (lib ({ "collection", "search", word.toStdString(), "--json" }).out)["programs"];
    ByteArray dumps;
    std::set<std::string> exact;
    {
        CollectionDatabase db (dbFile, CollectionDatabase::Role::reader);
        for (int i = 0; i < found.size(); ++i)
        {
            const auto record = db.program ((int) found[i]["id"])->record;
            // Results are numbered through from U 000: the first is bank 0, program 0, and a
            // hundred and first would be bank 1, program 0.
            dumps = testbytes::concat ({ dumps, programDump (record, i / 100, i % 100) });
            // Fingerprints are collected as a set, so the comparison with the second collection
            // doesn't depend on ids or on order.
            exact.insert (ProgramFingerprint::exact (record));
        }
    }
    EXPECT_EQ (FileMan::OpenFileI (out), dumps);
    EXPECT_EQ (json (exported.out)["programs"].size(), found.size());

    const auto otherDb = folder.path().getChildFile ("other").getChildFile ("copy.db");
    otherDb.getParentDirectory().createDirectory();
    const auto back = lib ({ "collection", "import", path (out), "--collection", path (otherDb) });
    ASSERT_EQ (back.code, 0) << back.err;
    // The count equals the number of exported programs, so none of them was taken for a duplicate
    // of another.
    EXPECT_EQ (back.out, path (out) + ": imported " + std::to_string (found.size()) + "\n");
    std::set<std::string> exactBack;
    {
        CollectionDatabase db (otherDb, CollectionDatabase::Role::reader);
        CollectionQuery q;
        // Well above the 101 programs that could be there at most, so the limit cuts nothing off.
        q.limit = 1000;
        for (const auto& r : db.search (q).rows)
            exactBack.insert (ProgramFingerprint::exact (db.program (r.id)->record));
    }
    EXPECT_EQ (exactBack, exact);

    // --library PATH alone: the collection beside that library file.
    EXPECT_EQ ((int) json (lib ({ "collection", "search", "", "--library", path (otherDb.getSiblingFile ("Ph6_data.dat")), "--json" }).out)["total"], 0)
        << "no collection there yet is an error, not the settings folder's";
    // Renaming is enough to make the collection appear, since it is looked for by a fixed file
    // name beside the library path.
    otherDb.moveFileTo (otherDb.getSiblingFile (CollectionDatabase::fileName));
    EXPECT_EQ ((int) json (lib ({ "collection", "search", "", "--library", path (otherDb.getSiblingFile ("Ph6_data.dat")), "--json" }).out)["total"],
               found.size());

    // info: what the collection holds.
    const auto info = json (lib ({ "info", path (dbFile), "--json" }).out);
    EXPECT_EQ (info["kind"].toString(), "collection");
    // The deleted program is counted apart, so 101 becomes 100 and 1.
    EXPECT_EQ ((int) info["programs"], 100);
    EXPECT_EQ ((int) info["deleted"], 1);
    EXPECT_EQ ((int) info["favourites"], 1);
    EXPECT_EQ (info["tags"][0].toString(), "Dark");
    EXPECT_NE (lib ({ "info", path (dbFile) }).out.find ("kind: collection database ("), std::string::npos);
}

//==============================================================================
// The program, in a process of its own, imports while this process's writer
// writes to the same collection: every program of both is kept.
TEST (VantorLib, CollectionImportWhileAPluginWritesKeepsBoth)
{
    TempSettingsFolder folder;
    const auto in = folder.path().getChildFile ("in");
    in.createDirectory();
    std::set<std::string> theirs, mine;
    for (int b = 0; b < 5; ++b)
    {
        Bank_Program bank ("User Bank");
        bank.PreloadFactoryData (b);
        writeBytes (in.getChildFile ("bank " + juce::String (b) + ".syx"), bank.PackBank (b));
        // The expected fingerprints come from the factory records and not from the packed files,
        // so a record altered on its way through dump and import would be noticed.
        for (int p = 0; p < 100; ++p)
            theirs.insert (ProgramFingerprint::exact (factoryRecord (b * 100 + p)));
    }

    const auto dbFile = CollectionDatabase::defaultFile();
    const auto writer = CollectionWriter::forFile (dbFile);
    // Waiting for the result makes sure that this process has the collection open before the other
    // one starts, so that the two really share it.
    writer->run ([] (CollectionDatabase& db) { return db.isOpen(); }).get();

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { VANTOR_LIB_PROGRAM, "collection", "import", in.getFullPathName(),
                                                    "--collection", dbFile.getFullPathName() }));
    // Until the program has finished, and at least a few while it runs.
    for (int n = 0; n < 20 || program.isRunning(); ++n)
    {
        // The slot wraps round after 500 but the seed keeps growing, so each turn gives a new
        // record however long the program runs. Seeds from 1000 on give names such as "Mark 1000".
        const auto record = markedRecord (n % 500, (unsigned) n + 1000);
        mine.insert (ProgramFingerprint::exact (record));
        // get() waits until this write is done, so the writes spread over the whole run of the
        // other process instead of piling up in a queue.
        writer->run ([record] (CollectionDatabase& db) { return db.add (record, { SourceKind::received, "received", -1, 0 }).has_value(); }).get();
    }
    const auto said = program.readAllProcessOutput();
    ASSERT_TRUE (program.waitForProcessToFinish (30000));
    ASSERT_EQ (program.getExitCode(), 0u) << said;
    // A child process started this way delivers both its output streams together, so the summary
    // from the error stream comes on top of the five file lines. trimEnd removes the last newline,
    // which fromLines would otherwise count as a seventh line.
    EXPECT_EQ (juce::StringArray::fromLines (said.trimEnd()).size(), 6) << said;   // five files, the summary

    CollectionDatabase reader (dbFile, CollectionDatabase::Role::reader);
    CollectionQuery q;
    q.limit = 100000;
    std::set<std::string> held;
    for (const auto& r : reader.search (q).rows)
        held.insert (ProgramFingerprint::exact (reader.program (r.id)->record));
    // Each side is checked by itself first, so a failure tells whose program was lost.
    for (const auto* set : { &theirs, &mine })
        for (const auto& e : *set)
            EXPECT_TRUE (held.count (e)) << (set == &mine ? "mine" : "theirs") << " missing, of " << held.size() << ": " << said;
    // With every expected program found, equal sizes mean that nothing else is there. The sum is
    // right only because the marked records and the factory records have no fingerprint in common.
    EXPECT_EQ (held.size(), theirs.size() + mine.size());
}
