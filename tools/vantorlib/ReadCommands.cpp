// info, list, show and diff: they read files and never write one.

#include "tools/vantorlib/CommandSupport.h"
#include "tools/vantorlib/Slots.h"

#include "model/BankFolder.h"
#include "model/ObjProgramClass.h"
#include "state/PortNames.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <set>

namespace vantorlib
{
namespace
{
    using Object = juce::DynamicObject;

    // A var holding a DynamicObject shares it by reference count. Copies of the var refer to the
    // same object, which is why the helpers below can take one by value, add to it and return it.
    juce::var object() { return juce::var (new Object()); }
    // `o` must come from object(); a var of another type has no DynamicObject to set a property
    // on.
    void set (juce::var& o, const char* key, const juce::var& value) { o.getDynamicObject()->setProperty (key, value); }
    // Converts explicitly from UTF-8, since a juce::String built straight from a char pointer
    // expects plain ASCII.
    juce::var text (const std::string& s) { return juce::var (juce::String::fromUTF8 (s.c_str())); }

    // Counts characters and not bytes, so columns stay aligned when a text holds characters of
    // several bytes. A longer text is not cut.
    std::string padded (const juce::String& s, int width)
    {
        auto result = s.toStdString();
        const int length = s.length();
        if (length < width)
            result.append ((std::size_t) (width - length), ' ');
        return result;
    }

    // Indexed by bank number, 0-9.
    const char* const bankNames[10] = { "User Bank 0", "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                                        "Factory Bank 5", "Factory Bank 6", "Factory Bank 7", "Factory Bank 8", "Factory Bank 9" };

    //==========================================================================
    // The parameters the panel has a control for, section by section and in
    // parameter order within one (as the panel fills its sections): every
    // stored parameter in a section 1-21 with a place in the layout.
    struct Shown
    {
        int sectionNumber;
        int index;
        juce::String section, caption;
    };

    // Built on the first call and then shared by show and diff, so both work with the same
    // parameters in the same order.
    const std::vector<Shown>& shownParameters()
    {
        static const std::vector<Shown> list = [] {
            ObjProgramClass table;
            table.Set_LTWH_Hor();
            std::vector<Shown> result;
            for (int i = 0; i < ObjProgramClass::numEditParams; ++i)
            {
                const int section = table.groupOf (i);
                const auto rect = table.layoutRectOf (i);
                // Section numbers run from 1 to numSections - 1, and an empty rectangle means that
                // the panel has no place for the parameter. What is dropped here is not lost to
                // diff, which counts such bytes as other data.
                if (section < 1 || section >= ObjProgramClass::numSections || rect.width <= 0 || rect.height <= 0)
                    continue;
                // The two tempo-synced effect times have no caption on the
                // panel (they take PARAM 1's place); their long names tell them apart.
                auto caption = table.captionOf (i);
                if (caption.isEmpty())
                    caption = table.hostNameOf (i);
                result.push_back ({ section, i, ObjProgramClass::SectionTitle (section), caption });
            }
            // The sort has to be stable: the list was filled by rising index, and equal section
            // numbers must keep that order.
            std::stable_sort (result.begin(), result.end(),
                              [] (const Shown& a, const Shown& b) { return a.sectionNumber < b.sectionNumber; });
            return result;
        }();
        return list;
    }

    int kindOf (int index)
    {
        // One table, built on the first call, serves all later lookups.
        static const ObjProgramClass table;
        return table.kindOf (index);
    }

    juce::String valueText (int index, const ByteArray& record)
    {
        // A parameter's index is also its byte position in the record, so the record must be
        // longer than the index.
        return ObjProgramClass::ParamCaption (kindOf (index), record[(std::size_t) index]);
    }

    //==========================================================================
    juce::var sysexInfoJson (const LoadedFile& f, juce::var o)
    {
        int programDumps = 0, editBuffers = 0;
        std::set<int> banks;
        for (const auto& d : f.sysex.dumps)
        {
            d.editBuffer ? ++editBuffers : ++programDumps;
            // The set drops repeats and sorts, so each bank is named once and in rising order.
            if (! d.editBuffer)
                banks.insert (d.bank);
        }
        set (o, "programDumps", programDumps);
        set (o, "editBufferDumps", editBuffers);
        juce::Array<juce::var> bankList;
        // A bank number above 9 has no bank text and goes out as the bare number.
        for (int b : banks)
            bankList.add (b <= 9 ? text (bankText (b)) : juce::var (b));
        set (o, "banks", bankList);
        set (o, "otherMessages", f.sysex.otherOwnMessages);
        set (o, "foreignMessages", f.sysex.foreignMessages);
        return o;
    }

    // Counts programs, not bytes: one differing byte is enough for a program to count. The bytes
    // must have passed loadFile(), because a shorter library would give empty records and the
    // comparison needs all 1,024 bytes.
    int changedFromFactory (const ByteArray& libraryBytes, int bank)
    {
        // Five factory banks serve all ten: banks 2 and 7 are both compared with factory bank 2.
        const auto factory = BankFolder::factoryBank (bank % 5);
        int changed = 0;
        for (int p = 0; p < 100; ++p)
        {
            const auto record = libraryRecord (libraryBytes, bank * 100 + p);
            if (std::memcmp (record.data(), factory.data() + p * 1024, 1024) != 0)
                ++changed;
        }
        return changed;
    }

    juce::var portJson (const juce::MemoryBlock& settings, int byte, PortNames::Port port)
    {
        auto o = object();
        // A MemoryBlock yields plain chars, which may be signed; without the cast a stored 255
        // could arrive as -1 and miss the test below.
        const int stored = (std::uint8_t) settings[byte];
        // Both 0 and 255 mean that no port is chosen; port and name are then null in the JSON.
        const bool none = stored == 0 || stored == 255;
        set (o, "port", none ? juce::var() : juce::var (stored));
        set (o, "name", none ? juce::var() : juce::var (PortNames::storedName (settings, port, stored)));
        return o;
    }

    juce::var settingsJson (const LoadedFile& f, juce::var o)
    {
        // The name lookup takes a MemoryBlock, hence the copy. The positions read here go up to
        // 211, within the 400 bytes that loadFile() requires.
        const juce::MemoryBlock settings (f.bytes.data(), f.bytes.size());
        set (o, "midiInput", portJson (settings, 0, PortNames::Port::input));
        set (o, "midiOutput", portJson (settings, 1, PortNames::Port::output));
        set (o, "controllerInput", portJson (settings, 2, PortNames::Port::controller));
        set (o, "midiChannel", (int) f.bytes[6]);
        // Only the value 1 means horizontal; any other byte is shown as vertical.
        set (o, "editStyle", f.bytes[210] == 1 ? "horizontal" : "vertical");
        set (o, "clock", f.bytes[7] == 1);
        // This byte works the other way round from the clock: 0 means that verifying is on.
        set (o, "verifyBankWrites", f.bytes[211] == 0);
        return o;
    }

    // Expects the object from portJson(): a void port prints as "none", and a port without a
    // stored name prints as its number alone.
    void printSettingsPort (std::ostream& out, const char* label, const juce::var& port)
    {
        out << label << ": ";
        if (port["port"].isVoid())
            out << "none\n";
        else
            out << "port " << (int) port["port"] << (port["name"].toString().isEmpty() ? juce::String() : " \"" + port["name"].toString() + "\"") << "\n";
    }

    // An empty `slot` and a negative `number` become null, so a reader can tell "no slot" from
    // slot 0.
    juce::var programJson (const std::string& slot, int number, const ByteArray& record)
    {
        auto o = object();
        set (o, "slot", slot.empty() ? juce::var() : text (slot));
        set (o, "number", number >= 0 ? juce::var (number) : juce::var());
        set (o, "name", programName (record));
        set (o, "category", ObjProgramClass::Category (programCategory (record)));
        set (o, "categoryNumber", programCategory (record));
        return o;
    }

    void printProgramLine (std::ostream& out, const std::string& slot, const ByteArray& record)
    {
        // setw applies to the slot alone. The name goes through padded(), because setw counts
        // bytes and would shift the category after a name with characters of several bytes.
        out << std::left << std::setw (12) << slot << padded (programName (record), 18)
            << ObjProgramClass::Category (programCategory (record)) << "\n";
    }

    std::string dumpLabel (const Dump& d)
    {
        if (d.editBuffer)
            return "edit buffer";
        if (d.slot() >= 0)
            return slotText (d.slot());
        // Numbers out of range are shown as they are: bank 12, program 5 gives "bank 12/5".
        return "bank " + std::to_string (d.bank) + "/" + std::to_string (d.program);
    }
}

//==============================================================================
int commandInfo (Context& c)
{
    if (c.args.positional.size() != 1)
        return c.usage ("info", "give one FILE");

    const auto file = fileFromArgument (c.args.positional[0]);
    // Must come before loading, since loadFile() refuses a database. A path that is no file goes
    // on to the loader, which has the message for it.
    if (file.existsAsFile() && isCollectionFile (file))
        return collectionInfo (c, file);

    const auto loaded = loadOrReport (c, file);
    if (! loaded)
        return exitBadInput;

    // Everything is collected in this object first, and the text form below reads from it too, so
    // both forms show the same values.
    auto o = object();
    set (o, "file", file.getFullPathName());
    set (o, "kind", text (kindId (loaded->kind)));
    set (o, "description", text (kindDescription (loaded->kind)));
    set (o, "size", (juce::int64) loaded->bytes.size());

    if (loaded->kind == Kind::library)
    {
        juce::Array<juce::var> banks;
        for (int b = 0; b < 10; ++b)
        {
            auto bank = object();
            set (bank, "bank", text (bankText (b)));
            set (bank, "name", bankNames[b]);
            set (bank, "changedFromFactory", changedFromFactory (loaded->bytes, b));
            banks.add (bank);
        }
        set (o, "banks", banks);
    }
    else if (loaded->kind == Kind::settings)
    {
        o = settingsJson (*loaded, o);
    }
    else
    {
        o = sysexInfoJson (*loaded, o);
    }

    if (c.args.has ("--json"))
    {
        printJson (c.out, o);
        return exitOk;
    }

    auto& out = c.out;
    out << file.getFullPathName() << "\n";
    out << "kind: " << kindDescription (loaded->kind) << " (" << loaded->bytes.size() << " bytes)\n";
    if (loaded->kind == Kind::library)
    {
        out << "banks: 10 of 100 programs\n";
        // The array is there for a library because the branch above has set it.
        for (const auto& bank : *o["banks"].getArray())
            out << "  " << bank["bank"].toString() << "  " << padded (bank["name"].toString(), 16)
                << (int) bank["changedFromFactory"] << " unlike the factory data\n";
    }
    else if (loaded->kind == Kind::settings)
    {
        printSettingsPort (out, "MIDI input", o["midiInput"]);
        printSettingsPort (out, "MIDI output", o["midiOutput"]);
        printSettingsPort (out, "controller input", o["controllerInput"]);
        out << "MIDI channel: " << (int) o["midiChannel"] << "\n";
        out << "edit style: " << o["editStyle"].toString() << "\n";
        out << "clock: " << ((bool) o["clock"] ? "on" : "off") << "\n";
        out << "verify bank writes: " << ((bool) o["verifyBankWrites"] ? "on" : "off") << "\n";
    }
    else
    {
        out << "program dumps: " << (int) o["programDumps"];
        // A file of edit-buffer dumps alone has no banks, and the brackets are then left out.
        if (auto* banks = o["banks"].getArray(); banks != nullptr && ! banks->isEmpty())
        {
            out << " (bank" << (banks->size() > 1 ? "s" : "");
            for (const auto& b : *banks)
                out << " " << b.toString();
            out << ")";
        }
        out << "\nedit-buffer dumps: " << (int) o["editBufferDumps"] << "\n";
        out << "other messages: " << (int) o["otherMessages"] << " of the Prophet 6, "
            << (int) o["foreignMessages"] << " foreign (never imported)\n";
    }
    return exitOk;
}

//==============================================================================
int commandList (Context& c)
{
    if (c.args.positional.size() > 1)
        return c.usage ("list", "give at most one FILE");

    // Checked before the file is loaded, so a mistyped bank gives a usage error whatever the file
    // is.
    std::optional<int> bank;
    if (auto b = c.args.value ("--bank"))
    {
        bank = parseBank (*b);
        if (! bank)
            return c.usage ("list", bankProblem (*b));
    }

    // A named FILE wins; --library counts only when there is none.
    const auto file = c.args.positional.empty() ? c.defaultLibrary() : fileFromArgument (c.args.positional[0]);
    const auto loaded = loadOrReport (c, file);
    if (! loaded)
        return exitBadInput;
    if (loaded->kind == Kind::settings)
        return c.badInput (file, { "is a settings file and holds no program", std::nullopt });

    const bool json = c.args.has ("--json");
    juce::Array<juce::var> programs;

    if (loaded->kind == Kind::library)
    {
        for (int slot = 0; slot < numSlots; ++slot)
        {
            // The hundreds of a slot are its bank: 213 / 100 = 2.
            if (bank && slot / 100 != *bank)
                continue;
            const auto record = libraryRecord (loaded->bytes, slot);
            if (json)
                programs.add (programJson (slotText (slot), slot, record));
            else
                printProgramLine (c.out, slotText (slot), record);
        }
    }
    else
    {
        for (const auto& d : loaded->sysex.dumps)
        {
            // With --bank, edit buffers drop out because they belong to no bank. The bank number
            // is compared and not the slot, so a dump of that bank is listed even if its program
            // number is out of range.
            if (bank && (d.editBuffer || d.bank != *bank))
                continue;
            if (json)
            {
                // An edit buffer or a dump with numbers out of range gets a null slot and number
                // here; the two fields added below still tell such dumps apart.
                auto o = programJson (d.slot() >= 0 ? slotText (d.slot()) : std::string(), d.slot(), d.record);
                set (o, "editBuffer", d.editBuffer);
                set (o, "offset", (juce::int64) d.offset);
                programs.add (o);
            }
            else
            {
                printProgramLine (c.out, dumpLabel (d), d.record);
            }
        }
    }

    // The text lines were printed as they came up, but JSON has to be one document and so is
    // written at the end.
    if (json)
    {
        auto o = object();
        set (o, "file", file.getFullPathName());
        set (o, "programs", programs);
        printJson (c.out, o);
    }
    return exitOk;
}

//==============================================================================
int commandShow (Context& c)
{
    if (c.args.positional.size() != 1)
        return c.usage ("show", "give one FILE[:SLOT]");

    Picked picked;
    // pickProgram() has already printed the reason for a failure, so only its code is passed on.
    if (const int code = pickProgram (c, "show", c.args.positional[0], picked); code != exitOk)
        return code;

    const auto& r = picked.record;
    if (c.args.has ("--json"))
    {
        auto o = programJson (picked.slot >= 0 ? slotText (picked.slot) : std::string(), picked.slot, r);
        juce::Array<juce::var> parameters;
        for (const auto& p : shownParameters())
        {
            auto e = object();
            set (e, "index", p.index);
            set (e, "section", p.section);
            set (e, "caption", p.caption);
            // The stored byte goes out next to its panel text, so a reader of the JSON need not
            // parse the text.
            set (e, "value", (int) r[(std::size_t) p.index]);
            set (e, "text", valueText (p.index, r));
            parameters.add (e);
        }
        set (o, "parameters", parameters);
        printJson (c.out, o);
        return exitOk;
    }

    c.out << picked.label << "  " << programName (r) << "  (" << ObjProgramClass::Category (programCategory (r)) << ")\n";
    for (const auto& p : shownParameters())
        c.out << padded (p.section, 27) << padded (p.caption, 16) << valueText (p.index, r) << "\n";
    return exitOk;
}

//==============================================================================
int commandDiff (Context& c)
{
    if (c.args.positional.size() != 2)
        return c.usage ("diff", "give two programs, A[:SLOT] B[:SLOT]");

    Picked a, b;
    // A is picked before B, and the first failure ends the command. Its code is 2 or 64 and never
    // 1, so exit code 1 always means that two programs were compared and differ.
    if (const int code = pickProgram (c, "diff", c.args.positional[0], a); code != exitOk)
        return code;
    if (const int code = pickProgram (c, "diff", c.args.positional[1], b); code != exitOk)
        return code;

    const auto& ra = a.record;
    const auto& rb = b.record;

    juce::Array<juce::var> differences;
    std::set<int> covered;
    for (const auto& p : shownParameters())
    {
        // Noted before the values are compared, so equal parameters count as covered too and the
        // byte count further down leaves out every shown parameter.
        covered.insert (p.index);
        const auto i = (std::size_t) p.index;
        if (ra[i] == rb[i])
            continue;
        auto e = object();
        set (e, "index", p.index);
        set (e, "section", p.section);
        set (e, "caption", p.caption);
        // Both sides are built the same way, as value and text, from the byte at the same index.
        auto side = [&] (const ByteArray& r) {
            auto s = object();
            set (s, "value", (int) r[i]);
            set (s, "text", valueText (p.index, r));
            return s;
        };
        set (e, "a", side (ra));
        set (e, "b", side (rb));
        differences.add (e);
    }

    const auto nameA = programName (ra), nameB = programName (rb);
    const int catA = programCategory (ra), catB = programCategory (rb);
    // Name, category and the rest of the record as far as a dump carries it
    // (bytes 1022-1023 travel in no dump).
    int otherBytes = 0;
    // Positions 106-126 are left out here: 107-122 are compared as the name and 123-126 in the
    // loop below. A differing byte outside them counts only if it belongs to no shown parameter,
    // so nothing is counted twice.
    for (int i = 0; i < 1022; ++i)
        if (! covered.count (i) && (i < 106 || i > 126) && ra[(std::size_t) i] != rb[(std::size_t) i])
            ++otherBytes;
    // Name bytes beyond the 16 the name uses.
    for (int i = 123; i <= 126; ++i)
        if (ra[(std::size_t) i] != rb[(std::size_t) i])
            ++otherBytes;

    // Compares the 16 stored bytes, 107 to 122, and not the trimmed names, so a difference that
    // trimming would hide still counts.
    const bool nameDiffers = std::memcmp (ra.data() + 107, rb.data() + 107, 16) != 0;
    // All four comparisons must agree. Bytes 1022 and 1023 have no say, so a library slot can
    // equal a dump made from it even where these two differ.
    const bool equal = differences.isEmpty() && ! nameDiffers && catA == catB && otherBytes == 0;

    if (c.args.has ("--json"))
    {
        auto o = object();
        set (o, "a", text (a.label));
        set (o, "b", text (b.label));
        set (o, "equal", equal);
        // "name" and "category" appear in the JSON only when they differ, while "parameters" and
        // "otherBytes" are present even when the programs are equal.
        if (nameDiffers)
        {
            auto n = object();
            set (n, "a", nameA);
            set (n, "b", nameB);
            set (o, "name", n);
        }
        if (catA != catB)
        {
            auto n = object();
            set (n, "a", ObjProgramClass::Category (catA));
            set (n, "b", ObjProgramClass::Category (catB));
            set (o, "category", n);
        }
        set (o, "parameters", differences);
        set (o, "otherBytes", otherBytes);
        printJson (c.out, o);
        // The exit code follows the comparison in both output forms, so a script can use it
        // without reading the output.
        return equal ? exitOk : exitDiffer;
    }

    auto& out = c.out;
    if (equal)
    {
        out << "equal\n";
        return exitOk;
    }
    // 43 is 27 + 16, the two columns of a parameter line, so the values of all lines start in the
    // same column.
    if (nameDiffers)
        out << padded ("NAME", 43) << nameA << " -> " << nameB << "\n";
    if (catA != catB)
        out << padded ("CATEGORY", 43) << ObjProgramClass::Category (catA) << " -> " << ObjProgramClass::Category (catB) << "\n";
    for (const auto& d : differences)
        out << padded (d["section"].toString(), 27) << padded (d["caption"].toString(), 16)
            << d["a"]["text"].toString() << " -> " << d["b"]["text"].toString() << "\n";
    // These bytes have no caption or value text to print, so only their number is given.
    if (otherBytes > 0)
        out << "other data (sequence and the rest of the record): " << otherBytes << (otherBytes == 1 ? " byte differs\n" : " bytes differ\n");
    return exitDiffer;
}
}
