/*
 * Turns 32-bit update words into window actions and thins out a batch of them before they are
 * applied. The top byte of a word picks the kind of action and the lower bits carry its index and
 * value. wordsWorthApplying decodes each word just for its kind and returns the surviving words
 * undecoded, in their order. Nothing here keeps state between calls.
 */
#include "ui/window/UpdateWordDecoding.h"

#include "state/UpdateWords.h"

WindowAction decodeUpdateWord (std::uint32_t word)
{
    using Kind = WindowAction::Kind;
    WindowAction a;
    a.channel = UpdateWords::channelOf (word);

    // The case labels are shifted like the word, so the top byte alone decides. An unknown top
    // byte leaves Kind::none.
    switch (word >> 24)
    {
        case UpdateWords::controlChange >> 24:
            // Only the modulation wheel has a control on screen.
            if (((word >> 7) & 0x7F) == 1)
            {
                a.kind = Kind::modulationWheel;
                a.value = (int) (word & 0x7F);
            }
            break;

        case UpdateWords::pitchBend >> 24:
            a.kind = Kind::pitchWheel;
            // Drops the lower 7 bits of the bend: a centred bend of 8192 gives 64.
            a.value = (int) ((word >> 7) & 0x7F);
            break;

        case UpdateWords::parameter >> 24:
            a.kind = Kind::parameter;
            a.index = (int) ((word >> 8) & 0x7FF);
            a.value = (int) (word & 0xFF);
            break;

        case UpdateWords::wholeProgram >> 24:     a.kind = Kind::wholeProgram; break;
        case UpdateWords::synthOnline >> 24:      a.kind = Kind::online; break;
        case UpdateWords::pollSent >> 24:         a.kind = Kind::offline; break;
        case UpdateWords::transferFinished >> 24: a.kind = Kind::transferEnded; break;
        case UpdateWords::bankContents >> 24:     a.kind = Kind::bankContents; break;
        case UpdateWords::channelChanged >> 24:   a.kind = Kind::channelChanged; break;

        case UpdateWords::transferProgress >> 24:
            a.kind = Kind::transferProgress;
            a.index = (int) ((word >> 8) & 0xFF);
            a.value = (int) (word & 0xFF);
            a.caption = transferCaption (a.index, a.value);
            break;

        default:
            break;
    }

    return a;
}

juce::String transferCaption (int bank, int program)
{
    // Both groups count from 1, so bank 7, program 41 becomes "F3:42".
    const bool user = bank <= 4;
    return juce::String (user ? "U" : "F") + juce::String (user ? bank + 1 : bank - 4)
         + ":" + juce::String (program + 1);
}

std::vector<std::uint32_t> wordsWorthApplying (const std::vector<std::uint32_t>& words)
{
    using Kind = WindowAction::Kind;
    // Signed, so that -1 can mean "none found": no index is below it, and nothing is dropped.
    std::ptrdiff_t lastWhole = -1, lastBank = -1;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const auto kind = decodeUpdateWord (words[i]).kind;
        if (kind == Kind::wholeProgram)
            lastWhole = (std::ptrdiff_t) i;
        else if (kind == Kind::bankContents)
            lastBank = (std::ptrdiff_t) i;
    }

    std::vector<std::uint32_t> kept;
    kept.reserve (words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const auto at = (std::ptrdiff_t) i;
        const auto kind = decodeUpdateWord (words[i]).kind;
        // The strict comparison keeps the last whole-program word itself and the parameter words
        // after it. Wheel and progress words pass wherever they stand.
        if ((kind == Kind::parameter || kind == Kind::wholeProgram) && at < lastWhole)
            continue;
        if (kind == Kind::bankContents && at < lastBank)
            continue;
        kept.push_back (words[i]);
    }
    return kept;
}
