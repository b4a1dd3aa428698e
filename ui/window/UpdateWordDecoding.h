#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// What the window does with one update word of the controller state. Pure, so
// the table is tested without a window; MainComp carries the action out.
struct WindowAction
{
    enum class Kind
    {
        none,               // nothing on screen (program change, unknown codes)
        noteOn,             // index: the note (0-127), value: velocity; its key lights
        noteOff,            // index: the note; its key goes dark
        modulationWheel,    // value: 0-127, shown without sending
        pitchWheel,         // value: the bend's upper 7 bits, shown without sending
        parameter,          // index, value: one control of the panel
        wholeProgram,       // the LCD and every control
        online,             // the instrument answered the poll
        offline,            // a poll went out
        transferEnded,      // close the progress bar
        transferProgress,   // bank, program (transferCaption names them)
        bankContents,       // the bank grid repopulates its page
        channelChanged      // the instrument's channel changed (channel menu or global dump)
    };

    Kind kind = Kind::none;
    int channel = 1;        // MIDI channel 1-16 of the channel words
    int index = 0;          // parameter index, or the transfer's bank
    int value = 0;          // value, or the transfer's program

    bool operator== (const WindowAction&) const = default;
};

WindowAction decodeUpdateWord (std::uint32_t word);

// The words of one drain pass that still change the screen, in their order.
// A word is dropped when a later one in the pass stands for it: a later value
// of the same parameter, a later whole-program refresh (which shows every
// control as the state holds it), a later word of the same kind for the bank
// grid, each wheel, each status, the progress bar and the channel, and a
// later note on or off of the same key (on any channel). Ends of
// transfers all stay; words with nothing on screen go. A flood of words (a
// bank reception, a busy input) then costs one update per control and kind
// in a pass, and decoding allocates nothing.
std::vector<std::uint32_t> wordsWorthApplying (const std::vector<std::uint32_t>& words);

// "U1:1" for the first program of user bank 0, "F1:1" for factory bank 5.
juce::String transferCaption (int bank, int program);

// The keyboard's status captions.
namespace StatusCaption
{
    inline const char* const online = "DSI:  PROPHET 6 KBD ON-LINE";
    inline const char* const offline = "OFF-LINE";
}
