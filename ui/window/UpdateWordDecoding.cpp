/*
 * Unpacks 32-bit update words into window actions and thins out a batch to the words that still
 * matter. The top byte gives the kind, and the layout of the bits below depends on it. The
 * thinning decodes each word and uses its index in fixed bit sets, so a wider index mask needs a
 * larger set too.
 */
#include "ui/window/UpdateWordDecoding.h"

#include "state/UpdateWords.h"

#include <algorithm>
#include <bitset>
#include <utility>

WindowAction decodeUpdateWord (std::uint32_t word)
{
    using Kind = WindowAction::Kind;
    WindowAction a;
    a.channel = UpdateWords::channelOf (word);

    // The labels are shifted in the same way, so only the top byte is compared.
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

        case UpdateWords::noteOn >> 24:
            // The note is in bits 7 to 13 and the velocity below it: low bits of 0x1E40 give note
            // 60, velocity 64.
            a.index = (int) ((word >> 7) & 0x7F);
            a.value = (int) (word & 0x7F);
            // Velocity 0 ends the note, as MIDI has it.
            a.kind = a.value > 0 ? Kind::noteOn : Kind::noteOff;
            break;

        case UpdateWords::noteOff >> 24:
            a.kind = Kind::noteOff;
            // Here the note sits in the lowest seven bits, not above a velocity as in noteOn.
            a.index = (int) (word & 0x7F);
            break;

        case UpdateWords::pitchBend >> 24:
            a.kind = Kind::pitchWheel;
            // Keeps the upper seven of fourteen bits, so 8192 becomes 64.
            a.value = (int) ((word >> 7) & 0x7F);
            break;

        case UpdateWords::parameter >> 24:
            a.kind = Kind::parameter;
            // Eleven bits of index over eight of value: 0x12345 gives index 291 and value 69. The
            // mask keeps the index below 2048.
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
            break;

        default:
            break;
    }

    return a;
}

juce::String transferCaption (int bank, int program)
{
    // Banks 0 to 4 are U1 to U5, and F starts again at 1 from bank 5; programs count from 1. Bank
    // 0, program 6 reads "U1:7", and bank 5, program 0 reads "F1:1".
    const bool user = bank <= 4;
    return juce::String (user ? "U" : "F") + juce::String (user ? bank + 1 : bank - 4)
         + ":" + juce::String (program + 1);
}

std::vector<std::uint32_t> wordsWorthApplying (const std::vector<std::uint32_t>& words)
{
    using Kind = WindowAction::Kind;

    // Walk back from the newest word: a word is kept when nothing later in
    // the pass stands for it. A flood then costs one screen update per kind
    // (per control for parameters), whatever the number of words.
    std::bitset<2048> laterParameter;
    std::bitset<128> laterNote;
    bool laterWhole = false, laterBank = false, laterModWheel = false, laterPitchWheel = false,
         laterOnline = false, laterOffline = false, laterProgress = false, laterChannel = false;

    std::vector<std::uint32_t> kept;
    for (auto it = words.rbegin(); it != words.rend(); ++it)
    {
        const auto a = decodeUpdateWord (*it);
        // exchange sets the flag and returns its old value, so this is true only for the first
        // word met, which is the newest of its kind.
        auto firstFromTheEnd = [] (bool& later) { return ! std::exchange (later, true); };
        bool keep = false;

        switch (a.kind)
        {
            case Kind::none:             break;
            // A later whole program replaces the parameter, but a parameter that came after the
            // program is met before the flag is set and stays.
            case Kind::parameter:        keep = ! laterWhole && ! laterParameter.test ((size_t) a.index);
                                         laterParameter.set ((size_t) a.index);
                                         break;
            case Kind::noteOn:
            // On and off share one bit per note, so a note struck and ended within the batch
            // leaves only the off.
            case Kind::noteOff:          keep = ! laterNote.test ((size_t) a.index);
                                         laterNote.set ((size_t) a.index);
                                         break;
            case Kind::wholeProgram:     keep = firstFromTheEnd (laterWhole); break;
            case Kind::bankContents:     keep = firstFromTheEnd (laterBank); break;
            case Kind::modulationWheel:  keep = firstFromTheEnd (laterModWheel); break;
            case Kind::pitchWheel:       keep = firstFromTheEnd (laterPitchWheel); break;
            // Online and offline have separate flags, so the newest of each stays and their order
            // shows which state came last.
            case Kind::online:           keep = firstFromTheEnd (laterOnline); break;
            case Kind::offline:          keep = firstFromTheEnd (laterOffline); break;
            case Kind::transferProgress: keep = firstFromTheEnd (laterProgress); break;
            case Kind::channelChanged:   keep = firstFromTheEnd (laterChannel); break;
            // Each end of a transfer tells what it left undone.
            case Kind::transferEnded:    keep = true; break;
        }

        if (keep)
            kept.push_back (*it);
    }

    // The words were gathered newest first. They must be applied in their old order, or a whole
    // program could undo a parameter change that followed it.
    std::reverse (kept.begin(), kept.end());
    return kept;
}
