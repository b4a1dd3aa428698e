// A stream of MIDI from both input ports into the controller state's input
// callbacks, mixed with what the emulated instrument sends back, and with the
// state's own requests and transfers started in between.
//
// The input is a sequence of operations. Each starts with one byte:
//   bit 7      port: 0 the instrument's input, 1 the controller input
//   bits 4-6   kind (below)
//   bits 0-3   a small argument
// Kinds:
//   0  a channel message: status from the next byte (0x80-0xEF), data bytes 0-127
//   1  raw bytes as one message (any bytes: a SysEx piece, a stray data byte,
//      a channel message with bad data bytes); length 1 + next byte, or with
//      bit 3 set 1 + next word % 2048
//   2  a partial-SysEx notice carrying 1 + next byte bytes
//   3  a real-time byte F8 + (argument & 7)
//   4  a message of the instrument (argument: 0-7 program dump, 8-9 edit
//      buffer dump, 10-11 global dump, 12 device inquiry reply, else a
//      program dump for a slot outside the library), maybe damaged, sent in
//      pieces as the emulator's options would cut it
//   5  a state action (transfers, poll, program selection, switches)
//   6  the instrument answers up to 1 + next byte of the requests sent so far
//   7  a system message: status F1-F7 (argument % 7), then argument / 7
//      bytes as given

#include "FuzzSupport.h"

using namespace fuzzsupport;

namespace
{
    ReusedState& fixture()
    {
        static auto* reused = new ReusedState(); // never destroyed, see Environment
        return *reused;
    }

    Replies::Shape readShape (Reader& in)
    {
        Replies::Shape shape;
        const auto b = in.byte();
        static constexpr int sizes[] = { 0, 0, 1, 7, 64, 256, 300, 1175 };
        shape.pieceSize = sizes[b & 7];
        shape.partialNotices = (b & 0x08) != 0;
        if ((b & 0x10) != 0)
            shape.realtimeBetweenPieces = { 0xF8, 0xFE };
        if ((b & 0x20) != 0)
            shape.deviceByte = EmulatedProphet6::deviceModule;
        if ((b & 0xC0) == 0xC0)
            shape.deviceByte = in.byte();
        return shape;
    }

    // Overwrites or cuts a message as a bad cable or a faulty sender would.
    void damage (Reader& in, ByteArray& message)
    {
        const auto how = in.byte();
        if ((how & 3) == 1 && ! message.empty())
        {
            const auto at = in.word() % message.size();
            message[at] = in.byte();
        }
        else if ((how & 3) == 2)
            message.resize (in.word() % (message.size() + 1));
        else if ((how & 3) == 3)
        {
            const auto at = (std::ptrdiff_t) (in.word() % (message.size() + 1));
            message.insert (message.begin() + at, in.byte());
        }
    }

    void instrumentMessage (MidiCntrState& state, Reader& in, int argument)
    {
        ByteArray message;

        if (argument < 8)
        {
            const int bank = in.byte() % 10;
            message = Replies::programDump (bank, in.byte() % 100);
        }
        else if (argument < 10)
        {
            message = Replies::editBufferDump();
        }
        else if (argument < 12)
        {
            auto block = EmulatedProphet6::defaultGlobalBlock();
            block.resize (in.byte() % 120);
            for (size_t i = 0; i < std::min<size_t> (block.size(), 8); ++i)
                if (in.flag())
                    block[i] = in.byte();
            message = Replies::globalDump (block);
        }
        else if (argument == 12)
        {
            message = { 0xF0, 0x7E, in.byte(), 0x06, 0x02, 0x01, 0x2D, 0x01, 0x00, 0x00, in.byte(), in.byte(), 0xF7 };
        }
        else
        {
            message = Replies::programDump (0, 0);
            message[4] = in.byte();
            message[5] = in.byte();
        }

        const auto shape = readShape (in);
        message[2] = shape.deviceByte;
        damage (in, message);
        Replies::deliver (state, std::move (message), shape);
    }

    void stateAction (MidiCntrState& state, Reader& in, int argument)
    {
        switch (argument)
        {
            case 0: state.Receive_Bank_PRG ((int) in.byte() - 2); break;
            case 1: state.Receive_All_User_Banks(); break;
            case 2: state.CancelTransfer(); break;
            case 3: state.getPOLL(); break;
            case 4:
            {
                const int type = in.byte();
                const int bank = in.byte();
                state.Dump_Request (type, bank, in.byte());
                break;
            }
            case 5:
            {
                const int number = (int) in.word() - 100;
                const auto flags = in.bytes (4);
                const auto on = [&] (size_t i) { return i < flags.size() && (flags[i] & 1) != 0; };
                state.PROGRAM_MESSAGE (number, on (0), on (1), on (2), on (3));
                break;
            }
            case 6: state.thruInToHost = in.flag(); break;
            case 7: state.progChangeAutomation = in.flag(); break;
            case 8: state.scanShown = in.flag(); state.scanScanning = state.scanShown.load(); state.scanInPort = in.byte(); state.scanOutPort = in.byte(); break;
            case 9: state.bankReceiveMode = in.flag(); break;
            case 10:
            {
                const int number = (int) in.word() - 1000;
                const int bank = (int) in.byte() - 10;
                state.set_BankProgram (number, bank, (int) in.byte() - 10);
                break;
            }
            case 11: state.TransmitBuffer(); break;
            case 12:
            {
                const int bank = (int) in.byte() - 2;
                const int program = (int) in.byte() - 2;
                const auto flags = in.bytes (4);
                const auto on = [&] (size_t i) { return i < flags.size() && (flags[i] & 1) != 0; };
                state.SEND_PROGRAM (true, on (0), bank, program, EmulatedProphet6::initialProgram (3, 3), on (1), on (2), on (3));
                break;
            }
            case 13:
            {
                const int source = in.byte() % 12;
                state.Transmit_Bank_PRG (source, in.byte() % 12);
                break;
            }
            case 14: state.Transmit_Tick(); break;
            default: state.Receive_Bank_PRG (in.byte() % 10); break;
        }
    }

    juce::MidiMessage channelMessage (Reader& in)
    {
        const auto status = (std::uint8_t) (0x80 + in.byte() % 0x70);
        const int kind = status & 0xF0;
        ByteArray bytes { status, (std::uint8_t) (in.byte() & 0x7F) };
        if (kind != 0xC0 && kind != 0xD0)
            bytes.push_back ((std::uint8_t) (in.byte() & 0x7F));
        return rawMessage (bytes);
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

    // Bounded so that one input cannot run for ever (answers come at a cost).
    for (int operations = 0; ! in.empty() && operations < 4096 && budgetLeft(); ++operations)
    {
        const auto op = in.byte();
        const int port = (op & 0x80) != 0 ? MidiCntrState::controllerPortId : MidiCntrState::synthPortId;
        const int argument = op & 0x0F;

        switch ((op >> 4) & 7)
        {
            case 0:
                handOver (state, port, channelMessage (in));
                break;

            case 1:
            {
                const size_t length = 1 + ((argument & 8) != 0 ? in.word() % 2048 : in.byte());
                auto bytes = in.bytes (length);
                if (bytes.empty())
                    bytes.push_back (0xF7);
                handOver (state, port, rawMessage (bytes));
                break;
            }

            case 2:
            {
                const auto bytes = in.bytes (1 + (size_t) in.byte());
                state.handlePartialSysexMessage (port, bytes.data(), (int) bytes.size(), 0.0);
                break;
            }

            case 3:
                handOver (state, port, rawMessage ({ (std::uint8_t) (0xF8 + (argument & 7)) }));
                break;

            case 4:
                instrumentMessage (state, in, argument);
                break;

            case 5:
                stateAction (state, in, argument);
                break;

            case 6:
                Replies::answerRequests (state, 1 + in.byte(), readShape (in));
                break;

            default:
            {
                auto bytes = in.bytes ((size_t) argument / 7);
                bytes.insert (bytes.begin(), (std::uint8_t) (0xF1 + argument % 7));
                handOver (state, port, rawMessage (bytes));
                break;
            }
        }
    }

    fixture().end();
    return 0;
}
