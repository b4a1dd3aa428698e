// vantor_factorygen <recipe.txt> <basicProgram_p6.p6_p> <out.dat>
//
// Builds the shipped factory programs (five banks of 100 records in the data
// container) from a readable recipe. Every program starts as the basic
// program, takes the values of its voice (and the voice's ancestors, root
// first), then its own overrides; version, category and name come from the
// program line. Everything is validated before anything is written, so a bad
// recipe never replaces a good resource. The output depends on the recipe and
// the basic program only.
//
// Recipe syntax ('#' at the start of a line or after a blank starts a comment):
//
//   voice <name> [: <parent>]        a block of "<param> = <value>" lines,
//       <param> = <value>            closed by "end"; a voice without parent
//   end                              must set every editable parameter
//
//   <bank>/<program> <category> "<name>" <voice> [<param>=<value> ...]
//
// <param> is a key such as lpf_cutoff or a parameter index 0-92. <value> is the
// stored number, or "+n"/"-n" for the signed amounts (127 + n), a note such as
// C2 for the oscillator frequencies, tri/saw/pulse for the shapes, on/off for
// switches, or a name from a parameter's list of choices (hall, updown, 4v ...).

#include "model/ProgramPacking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int numBanks = 5;
constexpr int programsPerBank = 100;
// Size of the slot table and the output. Bank and slot fold into one index, bank * 100 + slot, so
// 3/42 is record 342 and the last, 4/99, is 499.
constexpr int numPrograms = numBanks * programsPerBank;
// The header's constant is cast to int so that it mixes with the other int constants without sign
// conversions.
constexpr int recordSize = (int) ProgramPacking::recordSize;
constexpr int numCategories = 25;
constexpr int versionByte = 105;
constexpr int categoryByte = 106;
constexpr int nameByte = 107;
// The name field covers bytes 107 to 126. A recipe name may fill only the first 16, so at least
// the last four are always blanks.
constexpr int nameBytes = 20;
constexpr int maxNameLength = 16;
// Stored value of a signed amount of zero. "-127" is stored as 0 and "+127" as 254, the ends of
// the 0-254 range those parameters have.
constexpr int signedCentre = 127;

// Decides which spellings parseValue accepts besides the plain stored number, which works for each
// kind. Only signedAmount accepts a leading sign.
enum class Kind { number, signedAmount, note, shape, toggle, choice };

// One row of the parameter table. The index is both the number a recipe may use as a key and the
// byte offset in the record. The maximum must stay at or below 255, because main narrows the
// checked value to one byte.
struct Param
{
    int index;
    const char* key;
    int minValue;
    int maxValue;
    Kind kind = Kind::number;
    std::vector<std::string> choices = {};   // value = position in the list
};

// The position in the list is the stored value, so inserting or reordering names changes what
// existing recipes produce. The length must match the range in the table: ten names here for 0-9,
// fourteen in the next list for 0-13.
const std::vector<std::string> fx1Types { "off", "bbd", "delay", "chorus", "phaser1", "phaser2",
                                          "phaser3", "ringmod", "flanger1", "flanger2" };
const std::vector<std::string> fx2Types { "off", "bbd", "delay", "chorus", "phaser1", "phaser2",
                                          "phaser3", "ringmod", "flanger1", "flanger2",
                                          "hall", "room", "plate", "spring" };

// The editable parameters 0-92 with the instrument's ranges. Placeholders (32-34,
// 61, 88) are absent: they keep the basic program's bytes, like 93-104.
const std::vector<Param>& params()
{
    // Built once, on the first call. A row added here also becomes mandatory in each root voice,
    // since checkRootVoices walks this table, and a choice row needs exactly maxValue + 1 names
    // when its range starts at 0.
    static const std::vector<Param> table {
        { 0, "osc1_freq", 0, 60, Kind::note },
        { 1, "osc2_freq", 0, 60, Kind::note },
        { 2, "osc2_fine", 0, 254, Kind::signedAmount },
        { 3, "osc1_shape", 0, 254, Kind::shape },
        { 4, "osc2_shape", 0, 254, Kind::shape },
        { 5, "osc1_pw", 0, 255 },
        { 6, "osc2_pw", 0, 255 },
        { 7, "mix_osc1", 0, 127 },
        { 8, "mix_osc2", 0, 127 },
        { 9, "mix_sub", 0, 127 },
        { 10, "mix_noise", 0, 127 },
        { 11, "osc1_sync", 0, 1, Kind::toggle },
        { 12, "osc2_keyboard", 0, 1, Kind::toggle },
        { 13, "osc2_lowfreq", 0, 1, Kind::toggle },
        { 14, "glide_rate", 0, 127 },
        { 15, "glide_mode", 0, 3, Kind::choice, { "fixrate", "fixtime", "fixrate_a", "fixtime_a" } },
        { 16, "glide", 0, 1, Kind::toggle },
        { 17, "pb_range", 0, 12 },
        { 18, "slop", 0, 127 },
        { 19, "lpf_cutoff", 0, 164 },
        { 20, "lpf_res", 0, 255 },
        { 21, "lpf_key", 0, 2, Kind::choice, { "off", "half", "full" } },
        { 22, "lpf_vel", 0, 1, Kind::toggle },
        { 23, "hpf_cutoff", 0, 164 },
        { 24, "hpf_res", 0, 255 },
        { 25, "hpf_key", 0, 2, Kind::choice, { "off", "half", "full" } },
        { 26, "hpf_vel", 0, 1, Kind::toggle },
        { 27, "volume", 0, 127 },
        { 28, "pan_spread", 0, 127 },
        { 29, "lpf_env_amt", 0, 254, Kind::signedAmount },
        { 30, "hpf_env_amt", 0, 254, Kind::signedAmount },
        { 31, "amp_env_amt", 0, 127 },
        { 35, "fenv_attack", 0, 127 },
        { 36, "aenv_attack", 0, 127 },
        { 37, "fenv_decay", 0, 127 },
        { 38, "aenv_decay", 0, 127 },
        { 39, "fenv_sustain", 0, 127 },
        { 40, "aenv_sustain", 0, 127 },
        { 41, "fenv_release", 0, 127 },
        { 42, "aenv_release", 0, 127 },
        { 43, "aenv_vel", 0, 1, Kind::toggle },
        { 44, "fx1_type", 0, 9, Kind::choice, fx1Types },
        { 45, "fx2_type", 0, 13, Kind::choice, fx2Types },
        { 46, "fx1_on", 0, 1, Kind::toggle },
        { 47, "fx2_on", 0, 1, Kind::toggle },
        { 48, "fx1_mix", 0, 127 },
        { 49, "fx2_mix", 0, 127 },
        { 50, "fx1_param1", 0, 255 },
        { 51, "fx2_param1", 0, 255 },
        { 52, "fx1_param2", 0, 127 },
        { 53, "fx2_param2", 0, 127 },
        { 54, "fx1_sync", 0, 1, Kind::toggle },
        { 55, "fx2_sync", 0, 1, Kind::toggle },
        { 56, "fx1_sync_rate", 0, 10 },
        { 57, "fx2_sync_rate", 0, 10 },
        { 58, "distortion", 0, 127 },
        { 59, "lfo_freq", 0, 255 },
        { 60, "lfo_sync", 0, 1, Kind::toggle },
        { 62, "lfo_shape", 0, 4, Kind::choice, { "tri", "saw", "revsaw", "square", "random" } },
        { 63, "lfo_amount", 0, 255 },
        { 64, "lfo_freq1", 0, 1, Kind::toggle },
        { 65, "lfo_freq2", 0, 1, Kind::toggle },
        { 66, "lfo_pw", 0, 1, Kind::toggle },
        { 67, "lfo_lpf", 0, 1, Kind::toggle },
        { 68, "lfo_hpf", 0, 1, Kind::toggle },
        { 69, "lfo_amp", 0, 1, Kind::toggle },
        { 70, "at_amount", 0, 254, Kind::signedAmount },
        { 71, "at_freq1", 0, 1, Kind::toggle },
        { 72, "at_freq2", 0, 1, Kind::toggle },
        { 73, "at_lpf", 0, 1, Kind::toggle },
        { 74, "at_hpf", 0, 1, Kind::toggle },
        { 75, "at_amp", 0, 1, Kind::toggle },
        { 76, "at_lfo_amt", 0, 1, Kind::toggle },
        { 77, "pm_fenv", 0, 254, Kind::signedAmount },
        { 78, "pm_osc2", 0, 254, Kind::signedAmount },
        { 79, "pm_freq1", 0, 1, Kind::toggle },
        { 80, "pm_shape1", 0, 1, Kind::toggle },
        { 81, "pm_pw1", 0, 1, Kind::toggle },
        { 82, "pm_lpf", 0, 1, Kind::toggle },
        { 83, "pm_hpf", 0, 1, Kind::toggle },
        { 84, "unison", 0, 1, Kind::toggle },
        { 85, "unison_mode", 0, 6, Kind::choice, { "1v", "2v", "3v", "4v", "5v", "6v", "chord" } },
        { 86, "key_mode", 0, 5, Kind::choice, { "low", "high", "last", "low_retrig", "high_retrig", "last_retrig" } },
        { 87, "bpm", 30, 250 },
        { 89, "arp_mode", 0, 4, Kind::choice, { "up", "down", "updown", "random", "assign" } },
        { 90, "arp_octaves", 0, 2, Kind::choice, { "1oct", "2oct", "3oct" } },
        { 91, "arp_on", 0, 1, Kind::toggle },
        { 92, "arp_time_sig", 0, 9, Kind::choice, { "half", "quarter", "8_dotted", "8th", "8_swing",
                                                    "8_triplet", "16th", "16_swing", "16_triplet", "32nd" } },
    };
    return table;
}

// Oscillator shapes sweep triangle (0) - sawtooth (127) - pulse (254).
const std::map<std::string, int> shapeNames { { "tri", 0 }, { "saw", 127 }, { "pulse", 254 } };

// Finds a row by key, or by index if the name consists of digits only. Returns null for an unknown
// name and for indices that have no row, such as 33; parseAssignment turns both into an error
// message.
const Param* findParam (const std::string& name)
{
    const auto& table = params();
    // The empty name is excluded because all_of is true for an empty range, and std::stoi would
    // then throw. The length limit of three digits in the loop likewise keeps a long digit string
    // from overflowing std::stoi.
    const bool numeric = ! name.empty() && std::all_of (name.begin(), name.end(), [] (unsigned char c) { return std::isdigit (c); });

    for (const auto& p : table)
        if (numeric ? (name.size() <= 3 && std::stoi (name) == p.index) : name == p.key)
            return &p;

    return nullptr;
}

// Accepts an optional sign followed by digits and nothing else, so "8th" or "4v" yields no number
// and parseValue can go on to try them as names.
std::optional<int> parseInteger (const std::string& text)
{
    // With six characters at most the result stays within 999999, so std::stoi below cannot throw
    // for being out of range.
    if (text.empty() || text.size() > 6)
        return std::nullopt;

    std::size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;

    // std::stoi stops at the first non-digit and would read "12x" as 12, hence the check of each
    // character. The cast matters because std::isdigit is undefined for negative char values.
    for (std::size_t i = start; i < text.size(); ++i)
        if (! std::isdigit ((unsigned char) text[i]))
            return std::nullopt;

    return std::stoi (text);
}

// For slots and categories, where a sign is an error even if the number would fit: "+5" is refused
// here although parseInteger reads it as 5.
std::optional<int> parseUnsigned (const std::string& text)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return std::nullopt;
    return parseInteger (text);
}

// A note name such as C2, F#3 or Bb1; C0 is 0.
std::optional<int> parseNote (const std::string& text)
{
    static const std::map<char, int> pitchClass { { 'C', 0 }, { 'D', 2 }, { 'E', 4 }, { 'F', 5 },
                                                  { 'G', 7 }, { 'A', 9 }, { 'B', 11 } };
    if (text.size() < 2)
        return std::nullopt;

    // The letter may be in either case, but a flat is a lower-case b only. "bb1" is therefore read
    // as B, flat, octave 1.
    const auto it = pitchClass.find ((char) std::toupper ((unsigned char) text[0]));
    if (it == pitchClass.end())
        return std::nullopt;

    // F#3 gives 5 + 1 + 12 * 3 = 42 and Bb1 gives 11 - 1 + 12 = 22. Cb0 comes out as -1, which the
    // range check in parseValue rejects.
    int note = it->second;
    std::size_t pos = 1;
    if (text[pos] == '#') { ++note; ++pos; }
    else if (text[pos] == 'b') { --note; ++pos; }

    // Exactly one octave digit must remain. The length is tested first, so for "F#", where pos has
    // moved past the end, the digit test is not reached.
    if (pos + 1 != text.size() || ! std::isdigit ((unsigned char) text[pos]))
        return std::nullopt;

    return note + 12 * (text[pos] - '0');
}

// The value of `text` for parameter p, or an explanation of why there is none.
std::optional<int> parseValue (const Param& p, const std::string& text, std::string& error)
{
    // Stays empty until one of the branches below understands the text. The spellings are tried in
    // a fixed order: signed amount, plain number, then the names of the parameter's kind.
    std::optional<int> value;
    const bool signedText = ! text.empty() && (text[0] == '+' || text[0] == '-');

    // The sign is examined before the plain number because parseInteger accepts signs too. Without
    // this branch "+5" would be stored as 5 instead of 127 + 5 = 132.
    if (signedText)
    {
        if (p.kind != Kind::signedAmount)
        {
            error = std::string (p.key) + " takes no signed value";
            return std::nullopt;
        }
        if (auto offset = parseInteger (text))
            value = signedCentre + *offset;
    }
    else if (auto number = parseInteger (text))
    {
        // A number is the stored value, not a position counted from one. For unison_mode "4v" is
        // stored as 3, while "4" is stored as 4 and so means "5v".
        value = number;
    }
    else if (p.kind == Kind::note)
    {
        value = parseNote (text);
    }
    else if (p.kind == Kind::toggle)
    {
        if (text == "on") value = 1;
        else if (text == "off") value = 0;
    }
    else if (p.kind == Kind::shape)
    {
        if (auto it = shapeNames.find (text); it != shapeNames.end())
            value = it->second;
    }
    else if (p.kind == Kind::choice)
    {
        if (auto it = std::find (p.choices.begin(), p.choices.end(), text); it != p.choices.end())
            value = (int) std::distance (p.choices.begin(), it);
    }

    if (! value)
    {
        error = "'" + text + "' is no value for " + p.key;
        return std::nullopt;
    }

    // Applies to every spelling, names included. "+128" becomes 255 and is refused for a 0-254
    // parameter, and the note C#5 becomes 61, one above the oscillator limit of 60.
    if (*value < p.minValue || *value > p.maxValue)
    {
        error = std::string (p.key) + " (" + std::to_string (p.index) + ") = " + std::to_string (*value)
              + " is outside " + std::to_string (p.minValue) + ".." + std::to_string (p.maxValue);
        return std::nullopt;
    }

    return value;
}

// A checked setting: parseAssignment creates it only from a table index and a value inside that
// parameter's range, so main can write it into a record without testing again.
struct Assignment
{
    int index;
    int value;
};

// Holds only what the voice's own block sets. Inherited values are not copied in; chainOf collects
// the ancestors when a program is built. The line is that of the header, for errors found after
// reading.
struct Voice
{
    int line = 0;
    std::string name;
    std::string parent;
    std::vector<Assignment> values;
};

// The numbers have no initial values. parseProgram fills them in last and stores the program only
// if its whole line was valid, so the stored ones are complete.
struct Program
{
    int line;
    int bank;
    int slot;
    int category;
    std::string name;
    std::string voice;
    std::vector<Assignment> overrides;
};

// Reads the recipe line by line into voices and programs and counts errors instead of stopping at
// the first, so one run reports as many as it can. The error count also takes in the later checks,
// which call fail, and main refuses to write unless it is zero.
class Recipe
{
public:
    explicit Recipe (std::string fileName) : file (std::move (fileName)) {}

    // Returns true if no error was reported. Call it once per object, since line number, errors
    // and collected entries carry on from the previous state.
    bool parse (std::istream& in)
    {
        std::string raw;
        while (std::getline (in, raw))
        {
            ++lineNo;
            const auto text = stripComment (raw);
            std::istringstream words (text);
            std::string first;
            if (! (words >> first))
                continue;

            // Inside a voice block each line belongs to the voice until "end", so the word "voice"
            // or a program line there is taken as a faulty assignment. This test must therefore
            // come first.
            if (current)
                parseVoiceLine (first, text);
            else if (first == "voice")
                beginVoice (words);
            else
                parseProgram (text);
        }

        // The file ended inside a block. That voice never reached the map, as voices are stored on
        // "end" only.
        if (current)
            fail ("voice '" + current->name + "' has no 'end'");

        return errors == 0;
    }

    const std::map<std::string, Voice>& getVoices() const { return voices; }
    const std::vector<Program>& getPrograms() const { return programs; }
    int errorCount() const { return errors; }

    // line -1: the line being read; 0: the recipe as a whole.
    void fail (const std::string& message, int line = -1)
    {
        std::cerr << file;
        if (line != 0)
            std::cerr << ":" << (line < 0 ? lineNo : line);
        std::cerr << ": " << message << "\n";
        ++errors;
    }

private:
    // Cuts the line at the first comment sign outside double quotes, so a name such as "Take #1"
    // keeps its text.
    static std::string stripComment (const std::string& raw)
    {
        bool quoted = false;
        for (std::size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '"')
                quoted = ! quoted;
            else if (raw[i] == '#' && ! quoted && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t'))
                return raw.substr (0, i);   // so that F#3 stays a note
        }
        return raw;
    }

    // Shared by voice lines and program overrides. Reports its own error and returns nothing on
    // failure, so callers only have to skip the setting or mark the line as bad.
    std::optional<Assignment> parseAssignment (const std::string& key, const std::string& valueText)
    {
        const auto* p = findParam (key);
        if (p == nullptr)
        {
            // Separates an index that exists in the record but is closed to recipes from a plain
            // mistake. 126 is the last name byte (107 + 20 - 1): key "33" or "105" gets the first
            // message, "200" or "cutof" the second.
            const auto number = parseInteger (key);
            if (number && *number >= 0 && *number <= 126)
                fail ("parameter " + key + " is not set by a recipe (placeholder, version, category or name)");
            else
                fail ("unknown parameter '" + key + "'");
            return std::nullopt;
        }

        std::string error;
        const auto value = parseValue (*p, valueText, error);
        if (! value)
        {
            fail (error);
            return std::nullopt;
        }

        return Assignment { p->index, *value };
    }

    // Receives the stream with the word "voice" already consumed. The parent must already be in
    // the map, which rules out a voice naming itself or a later one.
    void beginVoice (std::istringstream& words)
    {
        Voice v;
        v.line = lineNo;
        std::string colon, extra;
        if (! (words >> v.name))
        {
            fail ("'voice' needs a name");
            // The block is still opened under a substitute name, so its lines are checked as
            // settings.
            v.name = "?";
        }
        if (words >> colon)
        {
            if (colon != ":" || ! (words >> v.parent))
                fail ("expected 'voice <name> [: <parent>]'");
            else if (voices.find (v.parent) == voices.end())
                fail ("voice '" + v.name + "': parent '" + v.parent + "' is not defined above");
        }
        if (words >> extra)
            fail ("unexpected '" + extra + "' after the voice header");
        // Beyond the ambiguity, a second definition could close a loop: a, then b with parent a,
        // then a again with parent b. The error keeps main from reaching chainOf, which would not
        // terminate on such a loop.
        if (voices.count (v.name) != 0)
            fail ("voice '" + v.name + "' is defined twice");

        // Done even after an error. Otherwise the lines of the block would go to parseProgram and
        // each would produce a misleading message.
        current = v;
    }

    void parseVoiceLine (const std::string& first, const std::string& text)
    {
        if (first == "end")
        {
            // Only now does the voice become visible to parents and programs, complete with its
            // values.
            voices[current->name] = *current;
            current.reset();
            return;
        }

        // Splitting at the sign makes blanks around it optional, so "lpf_cutoff=90" and
        // "lpf_cutoff = 90" read alike.
        const auto eq = text.find ('=');
        if (eq == std::string::npos)
        {
            fail ("expected '<param> = <value>' or 'end' in voice '" + current->name + "'");
            return;
        }

        std::istringstream left (text.substr (0, eq)), right (text.substr (eq + 1));
        std::string key, valueText, extra;
        // The order counts: each side must yield one word first, and only then is a second word on
        // either side an error.
        if (! (left >> key) || ! (right >> valueText) || (left >> extra) || (right >> extra))
        {
            fail ("expected '<param> = <value>'");
            return;
        }

        if (auto a = parseAssignment (key, valueText))
        {
            // A repeat counts as an error only within one block. Setting a parameter that the
            // parent also sets is the normal way to vary a voice.
            for (const auto& existing : current->values)
                if (existing.index == a->index)
                    fail ("voice '" + current->name + "' sets parameter " + std::to_string (a->index) + " twice");
            current->values.push_back (*a);
        }
    }

    // Takes the line apart around the quoted name, because the name may contain blanks: slot and
    // category before it, voice and overrides after it. Errors that leave the rest unreadable
    // return at once; the others only clear ok, so the remaining fields are still checked.
    void parseProgram (const std::string& text)
    {
        Program prog;
        prog.line = lineNo;

        const auto open = text.find ('"');
        // Without an opening quote the missing position is passed on, so the single test below
        // covers a missing first or second quote.
        const auto close = open == std::string::npos ? open : text.find ('"', open + 1);
        if (close == std::string::npos)
        {
            fail ("expected '<bank>/<program> <category> \"<name>\" <voice> [overrides]'");
            return;
        }

        std::istringstream head (text.substr (0, open));
        std::string slotText, categoryText, extra;
        if (! (head >> slotText >> categoryText) || (head >> extra))
        {
            fail ("expected '<bank>/<program> <category>' before the name");
            return;
        }

        bool ok = true;
        std::optional<int> bank, slot;
        if (const auto slash = slotText.find ('/'); slash != std::string::npos)
        {
            bank = parseUnsigned (slotText.substr (0, slash));
            slot = parseUnsigned (slotText.substr (slash + 1));
        }
        // The optionals are tested before they are read. Only upper limits are needed, as
        // parseUnsigned gives no negative numbers. These limits also keep the slot index in
        // checkSlotsAndNames and the copy in main within bounds.
        if (! bank || ! slot || *bank >= numBanks || *slot >= programsPerBank)
        {
            fail ("bad slot '" + slotText + "': expected <bank 0-4>/<program 0-99>");
            ok = false;
        }

        const auto category = parseUnsigned (categoryText);
        if (! category || *category < 1 || *category > numCategories)
        {
            fail ("bad category '" + categoryText + "': expected 1-" + std::to_string (numCategories));
            ok = false;
        }

        prog.name = text.substr (open + 1, close - open - 1);
        // The size is in bytes, which equals characters only for the ASCII names allowed below.
        if ((int) prog.name.size() > maxNameLength)
        {
            fail ("name \"" + prog.name + "\" is longer than " + std::to_string (maxNameLength) + " characters");
            ok = false;
        }
        // Catches the empty name as well, since nothing other than a blank is found in it either.
        if (prog.name.find_first_not_of (' ') == std::string::npos)
        {
            fail ("the name is blank");
            ok = false;
        }
        for (const char ch : prog.name)
            if (const auto c = (unsigned char) ch; c < 32 || c > 126)
            {
                fail ("name \"" + prog.name + "\" has a character outside printable ASCII");
                ok = false;
                // One message per name is enough, however many characters are wrong.
                break;
            }

        std::istringstream rest (text.substr (close + 1));
        if (! (rest >> prog.voice))
        {
            fail ("the program has no voice");
            return;
        }
        if (voices.find (prog.voice) == voices.end())
        {
            fail ("unknown voice '" + prog.voice + "'");
            ok = false;
        }

        std::string token;
        // Overrides are split at blanks, so unlike in a voice block no blank may stand next to the
        // equals sign.
        while (rest >> token)
        {
            const auto eq = token.find ('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == token.size())
            {
                fail ("override '" + token + "' is not '<param>=<value>'");
                ok = false;
                continue;
            }
            if (auto a = parseAssignment (token.substr (0, eq), token.substr (eq + 1)))
                prog.overrides.push_back (*a);
            else
                ok = false;
        }

        // A rejected program is not stored, so its slot would look empty. That is why main skips
        // the check for missing programs once parsing has failed.
        if (! ok)
            return;

        prog.bank = *bank;
        prog.slot = *slot;
        prog.category = *category;
        programs.push_back (prog);
    }

    std::string file;
    int lineNo = 0;
    int errors = 0;
    // Holds a value from a voice header to its "end" and is empty otherwise. This is the whole
    // state of the parser between lines.
    std::optional<Voice> current;
    std::map<std::string, Voice> voices;
    std::vector<Program> programs;
};

// Returns nothing if the file cannot be opened. A short or overlong file is not noticed here; main
// compares the size.
std::optional<std::vector<std::uint8_t>> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return std::nullopt;
    // The empty braces are a default-constructed iterator, which marks the end of the stream.
    return std::vector<std::uint8_t> (std::istreambuf_iterator<char> (in), {});
}

// Root-first chain of voices; the recipe guarantees parents exist and come first.
std::vector<const Voice*> chainOf (const std::map<std::string, Voice>& voices, const std::string& name)
{
    // Walks from the voice up to its root and inserts each one in front. For lead with parent
    // bright, whose parent is base, the result is base, bright, lead. The pointers refer to the
    // map's own entries and last as long as the recipe.
    std::vector<const Voice*> chain;
    for (auto it = voices.find (name); it != voices.end(); it = voices.find (it->second.parent))
    {
        chain.insert (chain.begin(), &it->second);
        if (it->second.parent.empty())
            break;
    }
    return chain;
}

// Reports each parameter that a voice without parent leaves unset. Checking the roots is enough,
// because each chain starts at one and descendants can replace values but not remove them. The
// recipe is not const because fail counts the errors.
bool checkRootVoices (Recipe& recipe)
{
    bool ok = true;
    for (const auto& [name, voice] : recipe.getVoices())
    {
        if (! voice.parent.empty())
            continue;

        // A root leaves nothing to the basic program, whose sound is only a
        // starting point for editing, not a preset.
        for (const auto& p : params())
            if (std::none_of (voice.values.begin(), voice.values.end(), [&] (const Assignment& a) { return a.index == p.index; }))
            {
                // The header line is passed explicitly, as the current line is by now the last one
                // of the file.
                recipe.fail ("root voice '" + name + "' does not set " + p.key + " (" + std::to_string (p.index) + ")", voice.line);
                ok = false;
            }
    }
    return ok;
}

// Makes sure that the 500 slots are each filled exactly once, so main leaves no part of the output
// buffer unset. Expects programs that passed parseProgram, since bank and slot are used as an
// index unchecked.
bool checkSlotsAndNames (Recipe& recipe)
{
    bool ok = true;
    // Zero means a free slot, which works because line numbers start at 1.
    std::array<int, numPrograms> lineOfSlot {};
    std::map<std::string, int> lineOfName;

    for (const auto& prog : recipe.getPrograms())
    {
        auto& seen = lineOfSlot[(std::size_t) (prog.bank * programsPerBank + prog.slot)];
        if (seen != 0)
        {
            recipe.fail ("slot " + std::to_string (prog.bank) + "/" + std::to_string (prog.slot)
                         + " is already used on line " + std::to_string (seen), prog.line);
            ok = false;
        }
        else
        {
            seen = prog.line;
        }

        // Repeated names are allowed but rarely meant.
        if (auto [it, fresh] = lineOfName.emplace (prog.name, prog.line); ! fresh)
            std::cerr << "note: name \"" << prog.name << "\" on line " << prog.line
                      << " is also used on line " << it->second << "\n";
    }

    int missing = 0;
    // The count goes up only for an empty slot and goes on past ten. With 30 programs missing, ten
    // are listed and the error below still says 30.
    for (int i = 0; i < numPrograms; ++i)
        if (lineOfSlot[(std::size_t) i] == 0 && ++missing <= 10)
            std::cerr << "missing program " << i / programsPerBank << "/" << i % programsPerBank << "\n";

    if (missing > 0)
    {
        recipe.fail ("the recipe lacks " + std::to_string (missing) + " of the " + std::to_string (numPrograms) + " programs", 0);
        ok = false;
    }
    return ok;
}
}

// Returns 0 on success, 1 if an input is bad or the output cannot be written, and 2 for a wrong
// number of arguments. The output path is not touched before the whole result has been built in
// memory.
int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: vantor_factorygen <recipe.txt> <basicProgram_p6.p6_p> <out.dat>\n";
        return 2;
    }

    const std::string recipePath = argv[1], basicPath = argv[2], outPath = argv[3];

    const auto basic = readFile (basicPath);
    // The exact size matters, since the record is later indexed at fixed positions and copied into
    // a place of just that size.
    if (! basic || basic->size() != (std::size_t) recordSize)
    {
        std::cerr << basicPath << ": cannot read a " << recordSize << "-byte basic program\n";
        return 1;
    }

    std::ifstream recipeIn (recipePath);
    if (! recipeIn)
    {
        std::cerr << recipePath << ": cannot open\n";
        return 1;
    }

    Recipe recipe (recipePath);
    recipe.parse (recipeIn);
    // The checks across lines make sense only for a recipe that was read without errors. Both run,
    // so a single pass shows the faults of voices and slots together.
    if (recipe.errorCount() == 0)
    {
        checkRootVoices (recipe);
        checkSlotsAndNames (recipe);
    }
    // The one gate before building. It covers errors from parsing as well as from both checks,
    // because they share the counter.
    if (recipe.errorCount() != 0)
    {
        std::cerr << recipePath << ": " << recipe.errorCount() << " error(s), nothing written\n";
        return 1;
    }

    std::vector<std::uint8_t> banks ((std::size_t) numPrograms * recordSize);
    for (const auto& prog : recipe.getPrograms())
    {
        // A fresh copy for each program, so nothing carries over from the one before.
        auto record = *basic;

        // Later writes win, hence the root comes first. If the root sets lpf_cutoff to 100, the
        // child to 60 and the program to 80, byte 19 ends up as 80.
        for (const auto* voice : chainOf (recipe.getVoices(), prog.voice))
            for (const auto& a : voice->values)
                record[(std::size_t) a.index] = (std::uint8_t) a.value;

        for (const auto& a : prog.overrides)
            record[(std::size_t) a.index] = (std::uint8_t) a.value;

        // Recipe parameters end at index 92, so no voice or override can have touched the version,
        // category or name bytes.
        record[versionByte] = 5;
        record[categoryByte] = (std::uint8_t) prog.category;
        // Fills the whole field, padding with blanks, so no letters of the basic program's name
        // remain behind a shorter one.
        for (int i = 0; i < nameBytes; ++i)
            record[(std::size_t) (nameByte + i)] = i < (int) prog.name.size() ? (std::uint8_t) prog.name[(std::size_t) i] : ' ';

        // What a dump from the instrument unpacks to.
        record[1022] = record[1023] = 0;

        // The place follows from bank and slot alone, so the order of program lines in the recipe
        // has no effect on the output.
        std::copy (record.begin(), record.end(),
                   banks.begin() + (std::ptrdiff_t) (prog.bank * programsPerBank + prog.slot) * recordSize);
    }

    // Written beside the target and renamed, so a failed write leaves the old file.
    const auto tempPath = outPath + ".tmp";
    {
        // Binary mode matters because on Windows a text stream would turn each byte of value 10
        // into two and shift the records after it. Truncation discards a longer temporary file
        // left by an earlier run.
        std::ofstream out (tempPath, std::ios::binary | std::ios::trunc);
        // The records stand directly between the two markers, with no line break or length field.
        out << "Zided12 Data>";
        out.write (reinterpret_cast<const char*> (banks.data()), (std::streamsize) banks.size());
        out << "<Zided12 Data";
        // A stream keeps its error state, so this one test covers the three writes above. The
        // flush comes first because buffered data may fail only when it reaches the disk. The
        // surrounding block then closes the file before it is renamed.
        if (! out.flush())
        {
            std::cerr << tempPath << ": cannot write\n";
            std::remove (tempPath.c_str());
            return 1;
        }
    }
    if (std::rename (tempPath.c_str(), outPath.c_str()) != 0)
    {
        std::cerr << outPath << ": cannot replace\n";
        std::remove (tempPath.c_str());
        return 1;
    }

    std::cout << "wrote " << numPrograms << " programs to " << outPath << "\n";
    return 0;
}
