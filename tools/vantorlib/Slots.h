#pragma once

#include <optional>
#include <string>

// Slots and banks as the screen writes them: "U 012" (000-499) and "F 512"
// (500-999); banks "U2" (0-4) and "F7" (5-9). Typed forms accept the letter
// in either case, with or without one space: "U013", "u 013", "F512".
namespace vantorlib
{
    constexpr int numSlots = 1000;
    constexpr int firstFactorySlot = 500;
    constexpr int firstFactoryBank = 5;

    std::optional<int> parseSlot (const std::string& text);
    std::optional<int> parseBank (const std::string& text);

    // Why a text is no slot or bank, for the usage message.
    std::string slotProblem (const std::string& text);
    std::string bankProblem (const std::string& text);

    std::string slotText (int slot);   // "U 012"
    std::string bankText (int bank);   // "U2"

    inline bool isUserSlot (int slot) { return slot >= 0 && slot < firstFactorySlot; }
    inline bool isUserBank (int bank) { return bank >= 0 && bank < firstFactoryBank; }
}
