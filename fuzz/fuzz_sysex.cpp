// Complete System Exclusive messages straight into MIDIExclRec, in every
// transfer state the controller state can be in when they arrive.
//
// Input: one byte picks the state (below), then messages, each preceded by a
// big-endian 16-bit word:
//   bit 15 clear   the next (word % 4096) bytes are the message, as they are
//   bit 15 set     a valid dump of the emulator's content (bit 14: edit
//                  buffer dump, else a program dump) whose bytes from the
//                  command byte on are overwritten by the next (word % 2048)
//                  bytes, so command, bank, program and data are the input's
//                  while the frame's length stays

#include "FuzzSupport.h"

using namespace fuzzsupport;

namespace
{
    ReusedState& fixture()
    {
        static auto* reused = new ReusedState(); // never destroyed, see Environment
        return *reused;
    }

    void enterState (MidiCntrState& state, Reader& in)
    {
        switch (in.byte() % 8)
        {
            case 0: break; // no transfer
            case 1: state.Receive_Bank_PRG (in.byte() % MidiCntrState::numBanks); break;
            case 2: state.Receive_All_User_Banks(); break;
            case 3: state.bankReceiveMode = true; break; // without transferActive
            case 4: state.Receive_Bank_PRG (in.byte() % MidiCntrState::numBanks); state.CancelTransfer(); break;
            case 5:
                state.scanShown = true;
                state.scanScanning = true;
                state.scanInPort = in.byte();
                state.scanOutPort = in.byte();
                break;
            case 6: state.Receive_All_User_Banks(); state.scanShown = true; state.scanScanning = true; break;
            default:
            {
                const int source = in.byte() % MidiCntrState::numBanks;
                state.Transmit_Bank_PRG (source, in.byte() % MidiCntrState::numBanks);
                break;
            }
        }
    }

    ByteArray nextMessage (Reader& in)
    {
        const auto word = in.word();

        if ((word & 0x8000) == 0)
            return in.bytes (word % 4096u);

        auto message = (word & 0x4000) != 0 ? Replies::editBufferDump() : Replies::programDump (0, 0);
        const auto patch = in.bytes (word % 2048u);
        for (size_t i = 0; i < patch.size() && 3 + i < message.size(); ++i)
            message[3 + i] = patch[i];
        return message;
    }

    // What a bank reception asks for next always names a slot of the library.
    void checkRequests()
    {
        for (const auto& sent : Environment::get().platform().takeBytes())
            if (sent.size() == 7 && sent[0] == 0xF0 && sent[3] == 0x05)
                check (sent[4] < MidiCntrState::numBanks && sent[5] < Bank_Program::numPrograms,
                       "program request inside the library");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Environment::get();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Reader in (data, size);
    auto& state = fixture().begin();
    enterState (state, in);

    for (int messages = 0; ! in.empty() && messages < 1024; ++messages)
    {
        state.MIDIExclRec (nextMessage (in));
        checkRequests();

        const int program = state.transferProgram;
        const int bank = state.transferBank;
        check (program >= 0 && program < Bank_Program::numPrograms, "transfer program counter 0-99");
        check (bank >= 0 && bank < MidiCntrState::numBanks, "transfer bank counter 0-9");
    }

    fixture().end();
    return 0;
}
