/*
 * Turns typed slot and bank names into numbers and back. split takes a text apart by form alone;
 * the parse functions then check the digit count and that the letter matches the number's range.
 * The problem functions repeat the split to word the reason once a parse has failed.
 */
#include "tools/vantorlib/Slots.h"
#include "model/ProgramNames.h"

#include <cctype>
#include <cstdio>

namespace vantorlib
{
namespace
{
    struct Parsed
    {
        char letter = 0;          // 'U' or 'F', 0 when missing
        std::string digits;
        bool wellFormed = false;
    };

    Parsed split (const std::string& text)
    {
        Parsed p;
        if (text.empty())
            return p;

        const auto letter = (char) std::toupper ((unsigned char) text[0]);
        if (letter != 'U' && letter != 'F')
            return p;
        // Set before the digits are checked, so "U 1x" leaves a letter behind with wellFormed
        // false; callers test wellFormed first.
        p.letter = letter;

        auto rest = text.substr (1);
        if (! rest.empty() && rest[0] == ' ')
            rest.erase (0, 1);

        for (auto c : rest)
            if (! std::isdigit ((unsigned char) c))
                return p;

        p.digits = rest;
        // A lone "U" passes the digit loop, so the empty rest has to be refused here.
        p.wellFormed = ! rest.empty();
        return p;
    }

    // 'F' must come with a factory number and 'U' with a user one: "U 512" compares false with
    // true and is refused.
    bool letterFits (char letter, bool factory) { return (letter == 'F') == factory; }
}

std::optional<int> parseSlot (const std::string& text)
{
    const auto p = split (text);
    if (! p.wellFormed || p.digits.size() != 3)
        return std::nullopt;

    // Exactly three digits are left here, so std::stoi can neither throw nor go past 999.
    const int slot = std::stoi (p.digits);
    if (! letterFits (p.letter, slot >= firstFactorySlot))
        return std::nullopt;
    return slot;
}

std::optional<int> parseBank (const std::string& text)
{
    const auto p = split (text);
    if (! p.wellFormed || p.digits.size() != 1)
        return std::nullopt;

    const int bank = p.digits[0] - '0';
    if (! letterFits (p.letter, bank >= firstFactoryBank))
        return std::nullopt;
    return bank;
}

std::string slotProblem (const std::string& text)
{
    const auto p = split (text);
    if (! p.wellFormed || p.digits.size() != 3)
        return "'" + text + "' is no slot (write U 000 to U 499 or F 500 to F 999)";

    // With the form in order, only the letter can have been wrong, as in "U 512".
    const int slot = std::stoi (p.digits);
    if (p.letter == 'U')
        return "'" + text + "' is out of range: user slots are U 000 to U 499 (" + std::to_string (slot) + " is " + slotText (slot) + ")";
    return "'" + text + "' is out of range: factory slots are F 500 to F 999 (" + std::to_string (slot) + " is " + slotText (slot) + ")";
}

std::string bankProblem (const std::string& text)
{
    const auto p = split (text);
    if (! p.wellFormed || p.digits.size() != 1)
        return "'" + text + "' is no bank (write U0 to U4 or F5 to F9)";
    return "'" + text + "' is out of range: user banks are U0 to U4, factory banks F5 to F9";
}

std::string slotText (int slot)
{
    return ProgramNames::slotText (slot).toStdString();
}

std::string bankText (int bank)
{
    return std::string (1, bank >= firstFactoryBank ? 'F' : 'U') + std::to_string (bank % 10);
}
}
