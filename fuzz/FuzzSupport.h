#pragma once

// What every fuzz target shares: JUCE's message manager, a private home and
// settings folder (never the user's own), a MIDI platform without threads, a
// reader that cuts the fuzzer's bytes into values, and the emulated
// instrument's replies produced in-process, so that runs stay deterministic.

#include "model/DSIProgBank.h"
#include "model/ProgramPacking.h"
#include "persistence/FileMan.h"
#include "state/HandlerComp.h"
#include "state/MidiCntrState.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzzsupport
{
    // A violated invariant: libFuzzer reports the input as a crash.
    [[noreturn]] inline void fail (const char* what)
    {
        fprintf (stderr, "fuzz invariant violated: %s\n", what);
        fflush (stderr);
        abort();
    }

    inline void check (bool condition, const char* what)
    {
        if (! condition)
            fail (what);
    }

    //==========================================================================
    // The process-wide set-up, made once in LLVMFuzzerInitialize. Each fuzzing
    // process (also each job of -fork or -jobs) has a folder of its own, which
    // goes when the process exits.
    //
    // It and the fixtures below are made on the heap and never destroyed: at
    // exit JUCE's own statics (made later, by the first timer, say) would go
    // before them. Only the folder is removed then.
    class Environment
    {
    public:
        static Environment& get()
        {
            static auto* environment = new Environment();
            return *environment;
        }

        const juce::File& settingsFolder() const { return settings; }
        RecordingMidiPlatform& platform() { return recorder; }

    private:
        static std::string& homePath()
        {
            static std::string path;
            return path;
        }

        static juce::File makeHome()
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("vantor-fuzz-" + juce::String ((int) getpid()));
            folder.deleteRecursively();
            folder.createDirectory();
            homePath() = folder.getFullPathName().toStdString();
            std::atexit ([] { juce::File (homePath()).deleteRecursively(); });
            // JUCE finds the application-data folder from HOME.
            setenv ("HOME", homePath().c_str(), 1);
            return folder;
        }

        Environment()
            : home (makeHome()),
              settings (home.getChildFile ("VantorSettings"))
        {
            settings.createDirectory();
            FileMan::setSettingsFolderOverride (settings);
            MidiPlatform::install (&recorder);
        }

        juce::File home, settings;
        RecordingMidiPlatform recorder;
        juce::ScopedJuceInitialiser_GUI juce;
    };

    //==========================================================================
    // The fuzzer's bytes, read from the front; past the end every read gives
    // 0, so a short input still makes a complete run.
    class Reader
    {
    public:
        Reader (const std::uint8_t* d, size_t n) : data (d), size (n) {}

        bool empty() const { return pos >= size; }
        size_t remaining() const { return size - pos; }

        std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
        bool flag() { return (byte() & 1) != 0; }

        std::uint16_t word()
        {
            const auto hi = byte();
            return (std::uint16_t) ((hi << 8) | byte());
        }

        std::uint32_t u24()
        {
            const auto hi = byte();
            return ((std::uint32_t) hi << 16) | word();
        }

        std::uint32_t u32()
        {
            const auto hi = word();
            return ((std::uint32_t) hi << 16) | word();
        }

        std::uint64_t u64()
        {
            const auto hi = u32();
            return ((std::uint64_t) hi << 32) | u32();
        }

        ByteArray bytes (size_t n)
        {
            n = std::min (n, remaining());
            ByteArray result (data + pos, data + pos + n);
            pos += n;
            return result;
        }

        ByteArray rest() { return bytes (remaining()); }

        // Any bit pattern, NaN and infinities included.
        double anyDouble()
        {
            const auto bits = u64();
            double d;
            std::memcpy (&d, &bits, sizeof d);
            return d;
        }

        float anyFloat()
        {
            const auto bits = u32();
            float f;
            std::memcpy (&f, &bits, sizeof f);
            return f;
        }

        // Mostly plausible values, sometimes the extremes a host might hand over.
        double hostDouble (double plausibleRange)
        {
            switch (byte() & 7)
            {
                case 0: return 0.0;
                case 1: return -plausibleRange * (byte() / 255.0);
                case 2: return anyDouble();
                case 3: return std::numeric_limits<double>::quiet_NaN();
                case 4: return (byte() & 1) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
                case 5: return (byte() & 1) ? 1.0e300 : -1.0e300;
                default: return plausibleRange * (word() / 65535.0);
            }
        }

    private:
        const std::uint8_t* data;
        size_t size;
        size_t pos = 0;
    };

    //==========================================================================
    inline juce::MidiMessage rawMessage (const ByteArray& bytes)
    {
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    // Every bank and the edit buffer keep their shape whatever arrived.
    inline void checkBankShapes (const MidiCntrState& state)
    {
        check (state.banks.size() == (size_t) MidiCntrState::numBanks, "ten banks");
        for (const auto& bank : state.banks)
            check (bank->GetBankData().size() == (size_t) Bank_Program::bankSize, "bank of 102400 bytes");

        check (state.editBuffer->GetBankData().size() == (size_t) Bank_Program::bankSize, "program bank of 102400 bytes");
        check (state.editBuffer->Patch_Get().size() == (size_t) Bank_Program::recordSize, "edit buffer of 1024 bytes");
        check (state.mainSettings.getSize() == (size_t) MidiCntrState::mainSettingsSize, "global block of 100 bytes");
        check (state.settingsBytes.getSize() >= (size_t) MidiCntrState::settingsSize, "settings record of 400 bytes");
    }

    // Takes what the host and the message thread would take from time to
    // time: the MIDI queued for the host, the update words and the parameter
    // changes.
    inline void takeHostAndEditorQueues (MidiCntrState& state)
    {
        state.takeUpdates();
        state.getHandler().takeChanges();
        const juce::ScopedLock sl (state.lock);
        state.hostOutBuffer.clear();
    }

    // Empties what a run leaves queued for the message thread and the ports,
    // so memory does not grow from run to run.
    inline void drainQueues (MidiCntrState& state)
    {
        takeHostAndEditorQueues (state);
        Environment::get().platform().takeSent();
    }

    // Hands one message to the input callback. A host takes its queue every
    // block: once it holds a block's worth the queues are taken as a host and
    // the editor would. Without that, one reply cut into single bytes, with
    // real-time bytes forwarded to the host between them, piles up hundreds
    // of thousands of events within what the harness sees as one millisecond.
    //
    // The messages of a run are counted against a budget, so that one input
    // (all user banks in one-byte pieces, say) cannot take seconds.
    constexpr int messagesPerRun = 4000;

    inline int& messagesThisRun()
    {
        static int count = 0;
        return count;
    }

    inline bool budgetLeft() { return messagesThisRun() < messagesPerRun; }

    inline void handOver (MidiCntrState& state, int port, const juce::MidiMessage& message)
    {
        ++messagesThisRun();
        state.handleIncomingMidiMessage (port, message);

        bool full = false;
        {
            const juce::ScopedLock sl (state.lock);
            full = state.hostOutBuffer.data.size() > 1024;
        }
        if (full)
            takeHostAndEditorQueues (state);
    }

    //==========================================================================
    // One controller state for the whole fuzzing process (making one reads
    // and, when it goes, writes both files: far too slow for every run), put
    // back before each run to what it was when made, so that a run does not
    // depend on the runs before it. Its output is open on the recorder.
    class ReusedState
    {
    public:
        ReusedState()
        {
            state.midiOut->Activate_Port (1);
            library = state.CollectAllData();
            for (int p = 0; p < Bank_Program::numPrograms; ++p)
                hostPrograms.push_back (state.editBuffer->GetData (p));
            editRecord = state.editBuffer->Patch_Get();
            settings = state.settingsBytes;
            channel = state.synthChannel;
        }

        MidiCntrState& begin()
        {
            reset();
            messagesThisRun() = 0;
            return state;
        }

        // Checks the shapes and empties the queues a run left behind.
        void end()
        {
            checkBankShapes (state);
            drainQueues (state);
        }

    private:
        void reset()
        {
            state.CancelTransfer();
            state.thruInToHost = false;

            // An unfinished SysEx from the last run is dropped: a lone F0
            // replaces it, and the partial-message notice hands that on as a
            // message too short to mean anything.
            state.handleIncomingMidiMessage (MidiCntrState::synthPortId, rawMessage ({ 0xF0 }));
            state.handlePartialSysexMessage (MidiCntrState::synthPortId, nullptr, 0, 0.0);

            for (int j = 0; j < MidiCntrState::numBanks; ++j)
                state.banks[(size_t) j]->LoadBankFromAllData (j, library);
            for (int p = 0; p < Bank_Program::numPrograms; ++p)
                state.editBuffer->SetData (p, hostPrograms[(size_t) p]);
            state.editBuffer->Patch_Set (editRecord);

            {
                const juce::ScopedLock sl (state.settingsLock);
                state.settingsBytes = settings;
                state.mainSettings.setSize ((size_t) MidiCntrState::mainSettingsSize, false);
                state.mainSettings.fillWith (0);
            }

            state.transferBank = 0;
            state.transferProgram = 0;
            state.transferSourceBank = 0;
            state.mainReceived = false;
            state.scanShown = false;
            state.scanScanning = false;
            state.scanInPort = 0;
            state.scanOutPort = 0;
            state.currentBank = 0;
            state.currentProgram = 0;
            state.hostProgram = 0;
            state.synthChannel = channel;
            state.progChangeAutomation = false;
            state.hostMonitoring = false;
            state.thruHostToOut = false;
            state.rxNrpnMsb = 255;
            state.rxNrpnLsb = 255;
            state.rxDataMsb = 0;
            state.rxDataLsb = 0;
            for (auto& held : state.noteState)
                held = false;
            // Forgets which NRPN the instrument has selected (the send cache).
            state.SEND_NRPN_MAIN (0, 0);

            drainQueues (state);
        }

        MidiCntrState state;
        juce::MemoryBlock library, settings;
        std::vector<ByteArray> hostPrograms;
        ByteArray editRecord;
        int channel = 1;
    };

    //==========================================================================
    // The emulated instrument's answers, made in-process from its initial
    // content: what EmulatedProphet6 would send back, without its threads.
    class Replies
    {
    public:
        // How a reply travels, as the emulator's fault options shape it.
        struct Shape
        {
            int pieceSize = 0;                // 0: whole
            bool partialNotices = false;      // JUCE-style partial SysEx callbacks
            ByteArray realtimeBetweenPieces;
            std::uint8_t deviceByte = EmulatedProphet6::deviceKeyboard;
        };

        // Made once per slot: a bank reception asks for hundreds.
        static const ByteArray& programDump (int bank, int program)
        {
            static std::vector<ByteArray> dumps (EmulatedProphet6::numBanks * EmulatedProphet6::programsPerBank);
            auto& dump = dumps[(size_t) (bank * EmulatedProphet6::programsPerBank + program)];
            if (dump.empty())
                dump = ProgramPacking::makeDump (EmulatedProphet6::initialProgram (bank, program), true, bank, program);
            return dump;
        }

        static ByteArray editBufferDump()
        {
            return ProgramPacking::makeDump (EmulatedProphet6::initialProgram (0, 0), false, 0, 0);
        }

        static ByteArray globalDump (const ByteArray& block = EmulatedProphet6::defaultGlobalBlock())
        {
            ByteArray dump { 0xF0, 0x01, 0x2D, 0x0F };
            dump.insert (dump.end(), block.begin(), block.end());
            dump.push_back (0xF7);
            return dump;
        }

        // The answer to one request the system sent; empty when it has none.
        static ByteArray answer (const ByteArray& request)
        {
            if (request.size() < 5 || request[0] != 0xF0 || request[1] != 0x01 || request[2] != 0x2D)
                return {};

            switch (request[3])
            {
                case 0x0E: return request.size() == 5 ? globalDump() : ByteArray();
                case 0x06: return request.size() == 5 ? editBufferDump() : ByteArray();
                case 0x05:
                    if (request.size() == 7 && request[4] < EmulatedProphet6::numBanks && request[5] < EmulatedProphet6::programsPerBank)
                        return programDump (request[4], request[5]);
                    return {};
                default: return {};
            }
        }

        // Delivers a message on the instrument's port the way the emulator's
        // piece options would (the device byte is the caller's).
        static void deliver (MidiCntrState& state, const ByteArray& message, const Shape& shape)
        {
            if (message.empty())
                return;

            const int port = MidiCntrState::synthPortId;
            const bool chopped = message[0] == 0xF0 && shape.pieceSize > 0 && (int) message.size() > shape.pieceSize;

            if (! chopped)
            {
                handOver (state, port, rawMessage (message));
                return;
            }

            const auto size = (size_t) shape.pieceSize;
            for (size_t start = 0; start < message.size() && budgetLeft(); start += size)
            {
                const auto end = std::min (message.size(), start + size);
                const bool last = end == message.size();

                if (shape.partialNotices)
                {
                    if (last)
                        handOver (state, port, rawMessage (message));
                    else
                        state.handlePartialSysexMessage (port, message.data(), (int) end, 0.0);
                }
                else
                {
                    const ByteArray piece (message.begin() + (std::ptrdiff_t) start, message.begin() + (std::ptrdiff_t) end);
                    handOver (state, port, rawMessage (piece));
                }

                if (! last)
                    for (auto b : shape.realtimeBetweenPieces)
                        handOver (state, port, rawMessage ({ b }));
            }
        }

        // Answers up to `limit` requests that the system sent, oldest first;
        // an answer may cause the next request (a bank reception), which is
        // answered in turn.
        static void answerRequests (MidiCntrState& state, int limit, const Shape& shape)
        {
            auto& recorder = Environment::get().platform();

            for (int answered = 0; answered < limit && budgetLeft();)
            {
                const auto sent = recorder.takeBytes();
                if (sent.empty())
                    return;

                for (const auto& request : sent)
                {
                    if (answered >= limit || ! budgetLeft())
                        break;

                    if (auto reply = answer (request); ! reply.empty())
                    {
                        reply[2] = shape.deviceByte;
                        deliver (state, reply, shape);
                        ++answered;
                    }
                }
            }
        }
    };
}
