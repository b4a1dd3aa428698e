// Writes the seed corpora of the fuzz targets: dumps of the emulated
// instrument (also as it cuts them into pieces), request and transfer
// sequences, files as the system writes them and small damaged ones, chunks
// of the processor. Each seed is in its target's input format (the comment
// at the top of each fuzz_*.cpp).
//
//   vantor_make_corpus <folder>     writes <folder>/fuzz_<target>/*, replacing
//                                   what was there

#include "model/DSIProgram.h"
#include "model/ProgramPacking.h"
#include "persistence/FileMan.h"
#include "plugin/PluginProcessor.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <map>

namespace
{
    using Seeds = std::map<std::string, ByteArray>;

    // Builds a seed from pieces.
    struct Bytes
    {
        ByteArray b;
        // The cast keeps the low eight bits, so larger values wrap silently. Returning the object
        // lets calls be chained in the order the target reads the bytes.
        Bytes& u8 (int v) { b.push_back ((std::uint8_t) v); return *this; }
        // High byte first, as the targets read their words: 445 becomes 01 BD.
        Bytes& u16 (int v) { return u8 ((v >> 8) & 0xFF).u8 (v & 0xFF); }
        Bytes& u24 (int v) { return u8 ((v >> 16) & 0xFF).u16 (v & 0xFFFF); }
        // Split before the conversion to int, so values above the int range keep all their bits.
        Bytes& u32 (std::uint32_t v) { return u16 ((int) (v >> 16)).u16 ((int) (v & 0xFFFF)); }
        Bytes& add (const ByteArray& more) { b.insert (b.end(), more.begin(), more.end()); return *this; }
        // The terminating zero is not written; formats that need a length have to store it first.
        Bytes& text (const char* s) { while (*s != 0) u8 (*s++); return *this; }
    };

    ByteArray programDump (int bank, int program)
    {
        return ProgramPacking::makeDump (EmulatedProphet6::initialProgram (bank, program), true, bank, program);
    }

    ByteArray editDump() { return ProgramPacking::makeDump (EmulatedProphet6::initialProgram (0, 0), false, 0, 0); }

    // The length of the block is not checked, which lets seeds build dumps that are too long. Byte
    // n of the block ends up at n + 4 of the message.
    ByteArray globalDump (ByteArray block = EmulatedProphet6::defaultGlobalBlock())
    {
        ByteArray dump { 0xF0, 0x01, 0x2D, 0x0F };
        dump.insert (dump.end(), block.begin(), block.end());
        dump.push_back (0xF7);
        return dump;
    }

    //==========================================================================
    // What the emulated instrument delivers, recorded from its input device:
    // each callback becomes an operation of fuzz_midi_input.
    class Capture : public MidiPortCallback
    {
    public:
        // The operations recorded so far, appended by callbacks and emptied by
        // EmulatorSession::take, both under the mutex.
        Bytes ops;

        void handleIncomingMidiMessage (int, const juce::MidiMessage& m) override
        {
            const std::lock_guard<std::mutex> g (mutex);
            const int size = m.getRawDataSize();
            const auto* data = m.getRawData();

            // Real-time bytes have an operation of their own, which takes one byte instead of
            // four: F8 becomes 0x30 and FE becomes 0x36. Bit 7 stays clear, so the replay uses the
            // instrument's port.
            if (size == 1 && data[0] >= 0xF8)
            {
                ops.u8 (0x30 + (data[0] - 0xF8));
                return;
            }

            // A raw message: kind 1, length 1 + word.
            ops.u8 (0x18).u16 (size - 1);
            // Bit 3 of 0x18 selects the two-byte length, needed because a dump is longer than 256
            // bytes. A program dump of 1178 bytes is stored with the word 1177. The replay takes
            // that word modulo 2048, so 2048 bytes is the longest message that survives the trip.
            ops.add (ByteArray (data, data + size));
        }

        void handlePartialSysexMessage (int, const juce::uint8* data, int size, double) override
        {
            const std::lock_guard<std::mutex> g (mutex);
            // The length has one byte and is stored less 1, so 256 bytes is the most a notice can
            // hold. From a callback with 300 bytes the first 256 are recorded, with 255 as the
            // length.
            const int n = std::min (size, 256);
            ops.u8 (0x20).u8 (n - 1).add (ByteArray (data, data + n));
        }

        // Callbacks can arrive on another thread than the one that collects the operations.
        std::mutex mutex;
    };

    // An emulated instrument with both its ports open and a Capture on the one it sends to.
    // Members are declared so that what others refer to comes first: the ports are destroyed
    // before the capture, and the emulator before its platform.
    struct EmulatorSession
    {
        EmulatorSession()
        {
            // The emulator has been constructed by the time this body runs, so its devices are
            // there to be opened as number 0.
            output = platform.openOutput (0);
            output->startBackgroundThread();
            input = platform.openInput (0, capture, MidiCntrState::synthPortId);
            input->start();
        }

        ~EmulatorSession()
        {
            // Stopped before any member goes, so that no callback reaches a capture that is being
            // destroyed.
            input->stop();
            output->stopBackgroundThread();
        }

        void send (const ByteArray& bytes)
        {
            output->sendMessageNow (juce::MidiMessage (bytes.data(), (int) bytes.size()));
            settle();
        }

        // The order matters: once the emulator is idle it has produced its replies, and only then
        // does waiting for the input device cover them all. The results of the waits are not
        // looked at, so after a timeout the recording is simply shorter.
        void settle()
        {
            emulator.waitUntilIdle (5000);
            emulator.inputDevice().waitUntilDelivered (5000);
        }

        // Returns what was recorded since the last call and starts afresh, so each seed holds only
        // its own replies.
        ByteArray take()
        {
            // Has to come before the lock: a callback needs the same mutex, and delivery could not
            // finish while it was held here.
            settle();
            const std::lock_guard<std::mutex> g (capture.mutex);
            auto taken = std::move (capture.ops.b);
            // A moved-from vector has no guaranteed content, so it is emptied explicitly.
            capture.ops.b.clear();
            return taken;
        }

        VirtualMidiPlatform platform;
        EmulatedProphet6 emulator { platform, "Emu Out", "Emu In" };
        Capture capture;
        std::unique_ptr<MidiOutputPort> output;
        std::unique_ptr<MidiInputPort> input;
    };

    // Recorded replies come first, then sequences written by hand. The emulator keeps its settings
    // from one request to the next, so the order of the calls within the session decides what each
    // recording contains.
    void midiInputSeeds (Seeds& seeds)
    {
        {
            EmulatorSession session;
            // Command 05 with bank 3 and program 0x2A, which is 42.
            session.send ({ 0xF0, 0x01, 0x2D, 0x05, 0x03, 0x2A, 0xF7 });
            seeds["emulator-program-dump-whole"] = session.take();

            session.send ({ 0xF0, 0x01, 0x2D, 0x06, 0xF7 });
            seeds["emulator-edit-dump-whole"] = session.take();

            session.send ({ 0xF0, 0x01, 0x2D, 0x0E, 0xF7 });
            seeds["emulator-global-dump"] = session.take();

            // These settings hold for the requests that follow until they are changed. The one
            // below asks for bank 9, program 99, the last slot of the library.
            session.emulator.setSysexPieces (256, EmulatedProphet6::PieceMode::rawMessages);
            session.emulator.setRealtimeBytesInSysex ({ 0xF8, 0xFE });
            session.send ({ 0xF0, 0x01, 0x2D, 0x05, 0x09, 0x63, 0xF7 });
            seeds["emulator-program-dump-pieces-realtime"] = session.take();

            // Removed first, or the real-time bytes would turn up in the partial notices too.
            session.emulator.setRealtimeBytesInSysex ({});
            session.emulator.setSysexPieces (300, EmulatedProphet6::PieceMode::partialSysex);
            session.send ({ 0xF0, 0x01, 0x2D, 0x06, 0xF7 });
            seeds["emulator-edit-dump-partial-notices"] = session.take();

            // Back to whole messages, so that the device byte is the only difference from an
            // ordinary dump.
            session.emulator.setSysexPieces (0);
            session.emulator.setDeviceByte (EmulatedProphet6::deviceModule);
            session.send ({ 0xF0, 0x01, 0x2D, 0x05, 0x00, 0x00, 0xF7 });
            seeds["emulator-module-program-dump"] = session.take();

            session.emulator.setDeviceByte (EmulatedProphet6::deviceKeyboard);
            for (int value : { 0, 64, 127 })
                session.emulator.turnKnob (5, value);
            session.emulator.turnKnob (20, 3);
            seeds["emulator-knobs"] = session.take();

            // Panel actions are not requests and do not go through send(); take() does the waiting
            // for them.
            session.emulator.pressProgramButton (2, 17);
            session.emulator.sendNoteOn (60, 100);
            session.emulator.sendPitchBend (8192);
            session.emulator.sendModWheel (30);
            session.emulator.sendNoteOff (60);
            seeds["emulator-panel"] = session.take();
        }

        // The state's own requests answered by the in-process replies.
        seeds["bank-reception"] = Bytes().u8 (0x50).u8 (2 + 3).u8 (0x60).u8 (255).u8 (0).b;
        // Bank 8 - 2 = 6, then up to 121 answers. Shape 0x15 combines size entry 5, 256-byte
        // pieces, with bit 4, which puts F8 and FE between them.
        seeds["bank-reception-pieces"] = Bytes().u8 (0x50).u8 (2 + 6).u8 (0x60).u8 (120).u8 (0x05 | 0x10).b;
        // Each round allows at most 256 answers, so two are needed to get well into the banks.
        seeds["all-user-banks"] = Bytes().u8 (0x51).u8 (0x60).u8 (255).u8 (0).u8 (0x60).u8 (255).u8 (0).b;
        // Up to 31 answers, the cancellation, then up to 6 more, so dumps can still arrive once
        // the transfer has been given up.
        seeds["bank-reception-cancelled"] = Bytes().u8 (0x50).u8 (2 + 1).u8 (0x60).u8 (30).u8 (0).u8 (0x52).u8 (0x60).u8 (5).u8 (0).b;
        // A poll and a request of type 6, answered with shape 0x20, which puts the module's device
        // byte into the replies.
        seeds["poll-and-edit-request"] = Bytes().u8 (0x53).u8 (0x54).u8 (6).u8 (0).u8 (0).u8 (0x60).u8 (4).u8 (0x20).b;
        // The action subtracts 100 from the word, so the number is 345; the four ones switch on
        // all its flags.
        seeds["program-message-with-request"] = Bytes().u8 (0x55).u16 (100 + 345).u8 (1).u8 (1).u8 (1).u8 (1).u8 (0x60).u8 (2).u8 (0).b;

        // Instrument messages through kind 4, damaged and cut.
        seeds["dump-kinds"] = Bytes()
                                  .u8 (0x40).u8 (3).u8 (42).u8 (0).u8 (0)   // program dump, whole
                                  .u8 (0x48).u8 (0x04).u8 (0)               // edit dump in 64-byte pieces
                                  .u8 (0x4A).u8 (32).u8 (0).u8 (0).u8 (1).u8 (5).u8 (0).u8 (0).u8 (0).u8 (0).u8 (0).u8 (0).u8 (0) // global dump, channel 5
                                  .u8 (0x4C).u8 (0).u8 (0x21).u8 (0x30).u8 (0).u8 (0)   // device inquiry reply
                                  .u8 (0x4D).u8 (12).u8 (150).u8 (0).u8 (0)             // a slot outside the library
                                  .b;
        // The byte after the shape selects the damage: 1 overwrites, 2 cuts, 3 inserts. A cut
        // length is taken modulo size + 1, so for a dump of 1178 bytes 1177 stays 1177.
        seeds["dump-damaged"] = Bytes()
                                    .u8 (0x40).u8 (1).u8 (1).u8 (0).u8 (1).u16 (600).u8 (0xF0) // second F0 inside
                                    .u8 (0x40).u8 (1).u8 (2).u8 (0).u8 (2).u16 (1177)          // one byte short
                                    .u8 (0x48).u8 (0x03).u8 (3).u16 (10).u8 (0x55)             // a byte too many
                                    .b;
        // Scan mode with ports 2 and 1, then a global dump cut to 40 bytes. Eight of the ten zeros
        // leave the first bytes of the block as they are; the last two ask for whole delivery and
        // no damage.
        seeds["scan-global-dump"] = Bytes().u8 (0x58).u8 (1).u8 (2).u8 (1).u8 (0x4A).u8 (40).add (ByteArray (10, 0)).b;

        // Channel messages on both ports, NRPN and program selection.
        seeds["nrpn-and-programs"] = Bytes()
                                         .u8 (0x00).u8 (0x30).u8 (99).u8 (0)
                                         .u8 (0x00).u8 (0x30).u8 (98).u8 (0)
                                         .u8 (0x00).u8 (0x30).u8 (6).u8 (0)
                                         .u8 (0x00).u8 (0x30).u8 (38).u8 (5)
                                         .u8 (0x00).u8 (0x30).u8 (38).u8 (6)
                                         .u8 (0x00).u8 (0x30).u8 (32).u8 (2)
                                         .u8 (0x00).u8 (0x40).u8 (17)
                                         .u8 (0x00).u8 (0x30).u8 (32).u8 (12)
                                         .u8 (0x00).u8 (0x40).u8 (120)
                                         .b;
        // Bit 7 of each operation selects the controller port. The byte after 0x80 is the status
        // less 0x80, so 0x30, 0x60 and 0x10 give B0, E0 and 90.
        seeds["controller-port"] = Bytes()
                                       .u8 (0x80).u8 (0x30).u8 (7).u8 (100)
                                       .u8 (0x80).u8 (0x60).u8 (0).u8 (64)
                                       .u8 (0x80).u8 (0x10).u8 (60).u8 (100)
                                       .u8 (0x98).u16 (3).add ({ 0xF0, 0x01, 0x2D, 0xF7 })
                                       .b;
        // Thru is switched on first, so what follows meets it, including a note with data byte FF.
        // 0x77 has argument 7, which makes F1 with one data byte.
        seeds["thru-to-host"] = Bytes()
                                    .u8 (0x56).u8 (1)
                                    .u8 (0x00).u8 (0x10).u8 (60).u8 (100)
                                    .u8 (0x10).u8 (2).add ({ 0x90, 0xFF, 0x40 })
                                    .u8 (0x00).u8 (0x00).u8 (60).u8 (0)
                                    .u8 (0x00).u8 (0x40).u8 (5)
                                    .u8 (0x77).u8 (0x00)
                                    .b;
        // A dump header is left open, then hit by a clock byte, loose data, a partial notice
        // holding a new F0 and finally an F7.
        seeds["sysex-interrupted"] = Bytes()
                                         .u8 (0x10).u8 (3).add ({ 0xF0, 0x01, 0x2D, 0x03 })
                                         .u8 (0x30)
                                         .u8 (0x10).u8 (1).add ({ 0x10, 0x20 })
                                         .u8 (0x20).u8 (0).u8 (0xF0)
                                         .u8 (0x10).u8 (1).add ({ 0x05, 0xF7 })
                                         .u8 (0x7C).u8 (0x01).u8 (0x02)
                                         .b;
        // The buffer, one program to bank 1, slot 2, then a transfer from bank 1 to bank 2 that
        // gets two ticks before it is cancelled.
        seeds["transmissions"] = Bytes().u8 (0x5B).u8 (0x5C).u8 (3).u8 (4).u8 (1).u8 (1).u8 (1).u8 (1)
                                     .u8 (0x5D).u8 (1).u8 (2).u8 (0x5E).u8 (0x5E).u8 (0x52).b;
    }

    //==========================================================================
    void sysexSeeds (Seeds& seeds)
    {
        // The size doubles as the control word. It must stay below 4096, since the target takes it
        // modulo that and bit 15 would select a template instead.
        const auto message = [] (const ByteArray& m) { return Bytes().u16 ((int) m.size()).add (m).b; };
        // In the order of the cases in enterState of fuzz_sysex.cpp, since the position is written
        // as the state byte.
        const char* states[] = { "idle", "bank", "all-user", "receive-mode", "cancelled", "scan", "all-user-scan", "transmit" };

        for (int s = 0; s < 8; ++s)
        {
            // The chain returns a reference to a temporary; auto copies the object, while auto&
            // would be left dangling after this line.
            auto seed = Bytes().u8 (s);
            // The states that read arguments need them here. Without them enterState would eat the
            // first length word and every message after it would be read from the wrong place.
            if (s == 1 || s == 4)
                seed.u8 (6);
            if (s == 5)
                seed.u8 (2).u8 (1);
            if (s == 7)
                seed.u8 (1).u8 (2);
            // State 1 waits for bank 6, so its dumps come from that bank. Programs 0 and 99 are
            // the first and last of a bank, the two ends of the transfer counter.
            seed.add (message (programDump (s == 1 ? 6 : 0, 0)));
            seed.add (message (programDump (s == 1 ? 6 : 0, 99)));
            seeds[std::string ("program-dumps-") + states[s]] = seed.b;
        }

        // The last program of one bank followed by the last of the next, while all user banks are
        // being received.
        seeds["all-user-bank3-end"] = Bytes().u8 (2).add (message (programDump (3, 99))).add (message (programDump (4, 99))).b;
        seeds["edit-and-global"] = Bytes().u8 (0).add (message (editDump())).add (message (globalDump())).b;
        auto channel5 = EmulatedProphet6::defaultGlobalBlock();
        channel5[2] = 5;
        auto channel17 = channel5;
        channel17[2] = 17;
        // State 5 takes the two port numbers first. The dumps differ only in block byte 2, with 5
        // in one and 17 in the other.
        seeds["global-channels"] = Bytes().u8 (5).u8 (1).u8 (2).add (message (globalDump (channel5))).add (message (globalDump (channel17))).b;
        seeds["global-long"] = Bytes().u8 (0).add (message (globalDump (ByteArray (130, 3)))).b;
        seeds["device-inquiry"] = Bytes().u8 (0).add (message ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x2D, 0x01, 0x00, 0x00, 0x11, 0x22, 0xF7 })).b;

        auto shortEdit = editDump();
        // Removes the last data byte and keeps F7, so the frame is intact but one byte short.
        shortEdit.erase (shortEdit.end() - 2);
        auto otherDevice = programDump (0, 0);
        otherDevice[2] = 0x40;
        // The last message has a header and no F7 at all.
        seeds["damaged"] = Bytes().u8 (0).add (message (shortEdit)).add (message (otherDevice)).add (message ({ 0xF0, 0x01, 0x2D })).b;

        // Templated dumps: command, bank and program from the input.
        seeds["templates"] = Bytes().u8 (3)
                                 .u16 (0x8000 | 3).add ({ 0x02, 0x07, 0x2A })
                                 .u16 (0x8000 | 3).add ({ 0x02, 0x0A, 0x00 })
                                 .u16 (0xC000 | 1).add ({ 0x03 })
                                 .b;
    }

    //==========================================================================
    void fileSeeds (Seeds& seeds)
    {
        // One record packed both ways, so the edit dump and the program dump below carry the same
        // data.
        const auto record = EmulatedProphet6::initialProgram (1, 23);
        const auto edit = DSI_Program::Pack_Data (record, false, 0, 0);
        const auto program = DSI_Program::Pack_Data (record, true, 7, 42);

        seeds["single-edit-dump"] = Bytes().u8 (0).add (edit).b;
        // Text on both sides means the dump neither starts nor ends the file.
        seeds["single-program-dump-with-text"] = Bytes().u8 (0).add (ByteArray (20, 'x')).add (program).add (ByteArray (5, 'y')).b;
        seeds["single-short-sysex-first"] = Bytes().u8 (0).add ({ 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7 }).add (edit).b;
        // 1024 bytes in all, with F0 and F7 as the first and last: the length of a raw record
        // inside the frame of a message.
        seeds["single-raw-record"] = Bytes().u8 (0).u8 (0xF0).add (ByteArray (1022, 0x11)).u8 (0xF7).b;

        Bank_Program bank ("User Bank 2");
        bank.PreloadFactoryData (2);
        const auto packed = bank.PackBank (2);
        // Packed program dumps are 1178 bytes each and follow one another without a gap, so a
        // multiple of that cuts between two of them.
        seeds["bank-three-dumps"] = Bytes().u8 (1).add (ByteArray (packed.begin(), packed.begin() + 3 * 1178)).b;
        seeds["bank-full"] = Bytes().u8 (1).add (packed).b;
        // Two whole dumps and 600 bytes of a third. The F0 added next begins a new message inside
        // the unfinished one, and an intact dump follows it.
        auto broken = ByteArray (packed.begin(), packed.begin() + 2 * 1178 + 600);
        broken.push_back (0xF0);
        seeds["bank-broken-last"] = Bytes().u8 (1).add (broken).add (programDump (0, 5)).b;

        // Library files made from the saved one: by length and patches.
        const int full = 13 + 10 * 102400 + 13;
        // Comes to 1024026 bytes, written as 0F A0 1A.
        seeds["library-full"] = Bytes().u8 (3).u24 (full).b;
        // Ends 7 bytes after the first bank, 102420 in all, and has the byte at offset 20 replaced
        // by 0x55.
        seeds["library-one-bank"] = Bytes().u8 (3).u24 (13 + 102400 + 7).u24 (20).u8 (0x55).b;
        seeds["library-1000"] = Bytes().u8 (3).u24 (1000).b;
        seeds["library-1001-raw"] = Bytes().u8 (2).add (ByteArray (1001, 0x42)).b;
        // Each patch is an offset and a byte; these two change the first and the last byte of the
        // file.
        seeds["library-bad-marker"] = Bytes().u8 (3).u24 (full).u24 (0).u8 ('X').u24 (full - 1).u8 ('Y').b;

        // Settings files as a state writes them, and damaged ones.
        ByteArray settings;
        {
            // The inner block ends the state before the file is read, and the outer one keeps the
            // folder until the bytes are in memory.
            TempSettingsFolder folder;
            {
                MidiCntrState state;
                state.ActivatePorts();
                state.setINI_int8Val (0, 1);
                state.setINI_int8Val (1, 1);
                state.setINI_int8Val (7, 1);
                state.ReadWriteIni (1);
            }
            settings = FileMan::OpenFileI (folder.settingsFile());
        }

        seeds["settings-saved"] = Bytes().u8 (4).add (settings).b;
        auto channel0 = settings;
        // Patched by fixed offset with unchecked access, here and below, so the saved file must be
        // longer than the highest one used, 199.
        channel0[6] = 0;
        seeds["settings-channel-0"] = Bytes().u8 (4).add (channel0).b;
        auto channel17 = settings;
        channel17[6] = 17;
        channel17[2] = 1;
        seeds["settings-channel-17-controller-same-port"] = Bytes().u8 (4).add (channel17).b;
        seeds["settings-10-bytes"] = Bytes().u8 (4).add (ByteArray (settings.begin(), settings.begin() + 10)).b;
        auto longer = settings;
        // Grows the file to 600 bytes, filling only the added part with 0x7F.
        longer.resize (600, 0x7F);
        seeds["settings-long"] = Bytes().u8 (4).add (longer).b;
        auto sync = settings;
        for (int i : { 196, 197, 198, 199 })
            sync[(size_t) i] = 0xFF;
        sync[175] = 200;
        seeds["settings-sync-modes"] = Bytes().u8 (4).add (sync).b;
        // The length in front tells where the settings end and the 2000 zero bytes begin; it has
        // to fit in 16 bits.
        seeds["settings-and-library"] = Bytes().u8 (5).u16 ((int) settings.size()).add (settings).add (ByteArray (2000, 0)).b;
    }

    //==========================================================================
    void chunkSeeds (Seeds& seeds, VantorAudioProcessor& processor)
    {
        // Both chunks come from the processor itself, so the intact seeds follow its current
        // format without being edited by hand. They are copied into byte arrays to be cut and
        // joined below.
        juce::MemoryBlock wholeBlock, currentBlock;
        processor.getStateInformation (wholeBlock);
        processor.getCurrentProgramStateInformation (currentBlock);
        const auto* w = static_cast<const std::uint8_t*> (wholeBlock.getData());
        const auto* c = static_cast<const std::uint8_t*> (currentBlock.getData());
        const ByteArray whole (w, w + wholeBlock.getSize());
        const ByteArray current (c, c + currentBlock.getSize());

        // The 24-bit length covers the first chunk only; the second is whatever remains.
        seeds["whole-and-current"] = Bytes().u8 (1 | 2 | 16).u24 ((int) whole.size()).add (whole).add (current).b;
        seeds["current-first"] = Bytes().u8 (1 | 2 | 64).u24 ((int) whole.size()).add (whole).add (current).b;
        // The stored length is reduced along with the data, so the chunk itself is short rather
        // than the input.
        seeds["whole-one-short"] = Bytes().u8 (1).u24 ((int) whole.size() - 1).add (ByteArray (whole.begin(), whole.end() - 1)).b;
        // The program list without the edit part, as an older release saves it.
        seeds["program-list-only"] = Bytes().u8 (1).u24 (VantorAudioProcessor::programListSize)
                                         .add (ByteArray (whole.begin(), whole.begin() + VantorAudioProcessor::programListSize)).b;
        // Length 0 leaves the first chunk empty, so all the following bytes belong to the second.
        seeds["current-only"] = Bytes().u8 (2).u24 (0).add (current).b;
        seeds["current-one-short"] = Bytes().u8 (2).u24 (0).add (ByteArray (current.begin(), current.end() - 1)).b;
        seeds["headers-only"] = Bytes().u8 (1 | 2 | 4 | 8).u24 (0).b;
        seeds["headers-and-program"] = Bytes().u8 (2 | 8 | 16).u24 (42).add (ByteArray (42, 1)).add (ByteArray (1024, 0x7F)).b;
        seeds["null-chunks"] = Bytes().u8 (1 | 2 | 32).u24 (0).b;
        // The current-program chunk goes where the whole one belongs, and the start of the whole
        // one takes the other place.
        seeds["swapped-kinds"] = Bytes().u8 (1 | 2).u24 ((int) current.size()).add (current).add (ByteArray (whole.begin(), whole.begin() + 2000)).b;
        seeds["other-version"] = Bytes().u8 (2).u24 (0).text ("Ph_6VantorSettingsVersion999").add (ByteArray (1024, 3)).b;
    }

    //==========================================================================
    // fuzz_host operations (kind = byte % 13).
    struct HostOps
    {
        ByteArray b;
        // Wraps like Bytes::u8, so an index has to remain within a byte once 3 has been added.
        HostOps& u8 (int v) { b.push_back ((std::uint8_t) v); return *this; }
        HostOps& u16 (int v) { return u8 ((v >> 8) & 0xFF).u8 (v & 0xFF); }
        HostOps& u32 (std::uint32_t v) { return u16 ((int) (v >> 16)).u16 ((int) (v & 0xFFFF)); }
        HostOps& add (const ByteArray& more) { b.insert (b.end(), more.begin(), more.end()); return *this; }
        HostOps& text (const char* s) { while (*s != 0) u8 (*s++); return *this; }

        // The 3 cancels the offset in anyIndex, and the zero picks the 16-bit case of anyValue.
        // setParam (5, 32768) writes 00 08 00 80 00: parameter 5 at just over 0.5. Indices must
        // stay below 189, where anyIndex changes to its other form.
        HostOps& setParam (int index, int value16) { u8 (0).u8 (index + 3).u8 (0).u16 (value16); return *this; }
        HostOps& getParam (int index) { u8 (1).u8 (index + 3); return *this; }
        HostOps& texts (int index, int value16) { u8 (2).u8 (index + 3).u8 (0).u16 (value16); return *this; }
        HostOps& program (int index) { u8 (4).u8 (index + 3); return *this; }
        // The 1 is the flag that asks for the change. Names must be plain ASCII and under 40
        // characters, because anyName takes the length modulo 40 and reads more input for bytes
        // from 0x80 up.
        HostOps& rename (int index, const char* name)
        {
            return u8 (5).u8 (index + 3).u8 (1).u8 ((int) std::strlen (name)).text (name);
        }
        // Stored as samples - 1, so 512 is written as 01 FF. At most 32 events fit, since the
        // target takes their number modulo 33.
        HostOps& block (int samples, const std::vector<ByteArray>& events = {})
        {
            u8 (6).u16 (samples - 1).u8 ((int) events.size());
            for (const auto& e : events)
                add (e);
            return *this;
        }
        // present: bpm, ppq, loop; flags: playing, recording, looping
        HostOps& position (double bpm, double ppq, bool playing, bool looping, double loopStart, double loopEnd)
        {
            u8 (7).u8 (1 | 2 | (looping ? 4 : 0)).u8 ((playing ? 1 : 0) | (looping ? 4 : 0));
            // Scaled to the same limits that anyPosition passes for each field and rounded to the
            // nearest step: 120 of 300 BPM becomes 26214.
            u8 (7).u16 ((int) (bpm / 300.0 * 65535.0 + 0.5));
            u8 (7).u16 ((int) (ppq / 10000.0 * 65535.0 + 0.5));
            // Written only when looping, because the target reads loop points only if their bit is
            // set; otherwise they would be taken for the next operation.
            if (looping)
                u8 (7).u16 ((int) (loopStart / 10000.0 * 65535.0 + 0.5)).u8 (7).u16 ((int) (loopEnd / 10000.0 * 65535.0 + 0.5));
            return *this;
        }
        HostOps& switches (int flags) { u8 (8).u8 (flags); return *this; }
        // An index into the target's table of rates, 1 being 48000; 12 releases the resources
        // instead.
        HostOps& rate (int index) { u8 (10).u8 (index); return *this; }
    };

    // One event of kind 0 for block(). The status is stored less 0x80, so B0 becomes 0x30, and the
    // position must be smaller than the block or it wraps. d2 is needed even for a program change.
    ByteArray channelEvent (int status, int d1, int d2, int position)
    {
        return Bytes().u8 (0).u16 (position).u8 (status - 0x80).u8 (d1).u8 (d2).b;
    }

    void hostSeeds (Seeds& seeds)
    {
        HostOps all;
        // Three operations for each of 90 indices make 270, within the 512 that the target runs.
        // Multiplying by 997 spreads the values; index 89 wraps to 23197.
        for (int h = 0; h < 90; ++h)
            all.setParam (h, (h * 997) % 65536).getParam (h).texts (h, 32768);
        seeds["every-parameter"] = all.b;

        // Covers both ends of the range and one step beyond each, then an empty and a 31-character
        // name, and a program change with switch 16 on.
        seeds["programs-and-names"] = HostOps().program (0).program (99).program (100).program (-1)
                                          .rename (5, "Pad Name").rename (7, "").rename (99, "A name much longer than sixteen")
                                          .switches (16).program (3).switches (0).b;

        // Block sizes from the largest to a single sample follow one another while the play head
        // is running.
        seeds["clock-playing-120"] = HostOps().switches (1 | 2).position (120.0, 0.0, true, false, 0, 0)
                                         .block (512).block (512).block (4096).block (1).block (64).b;

        // The return from 3.5 to the loop start at 0.0 is a second position operation between
        // blocks, so the clock meets a jump backwards while it is looping.
        seeds["clock-loop"] = HostOps().switches (1 | 2).position (98.0, 3.5, true, true, 0.0, 4.0)
                                  .block (256).block (256).block (256).position (98.0, 0.0, true, true, 0.0, 4.0)
                                  .block (256).block (256).b;

        // Plays at 16, stops at 8 and starts again from 8, with a block after each so that every
        // change is processed.
        seeds["clock-stop-jump"] = HostOps().switches (1).position (140.0, 16.0, true, false, 0, 0).block (1024)
                                       .position (140.0, 8.0, false, false, 0, 0).block (1024)
                                       .position (140.0, 8.0, true, false, 0, 0).block (1024).b;

        // Ordinary channel messages first, with the program change one sample after controller 32,
        // then one event of each other kind: a bad data byte, a short SysEx and a clock byte.
        seeds["host-midi"] = HostOps().switches (1 | 2 | 4).block (512, {
                                           channelEvent (0x90, 60, 100, 0),
                                           channelEvent (0x80, 60, 0, 100),
                                           channelEvent (0xB0, 32, 3, 200),
                                           channelEvent (0xC0, 7, 0, 201),
                                           channelEvent (0xE0, 0, 64, 300),
                                           channelEvent (0xB0, 123, 0, 400),
                                           Bytes().u8 (1).u16 (10).u8 (0x90).u8 (0xFF).u8 (0x40).b,
                                           Bytes().u8 (2).u16 (20).u8 (3).add ({ 0x01, 0x2D, 0x06 }).b,
                                           Bytes().u8 (3).u16 (30).u8 (0x08).b,
                                       }).block (512).b;

        // 480 samples at 48000 and 1920 at 192000 both last 10 ms. Then come a rate of 1, mode 403
        // with an empty list, and a release at the end.
        seeds["rates-and-latency"] = HostOps().rate (1).switches (1 | 2).position (120.0, 1.0, true, false, 0, 0)
                                         .u8 (9).u8 (2).u32 (50).u32 (70).u8 (0)
                                         .block (480).rate (5).block (1920).rate (9).block (16)
                                         .u8 (9).u8 (0).u8 (7).block (100).rate (12).b;

        // Bytes 5, 130 and 131 stand for indices 2, 127 and 128, with values 64, 345 and 1. The
        // blocks after that run without a play head, then with one that has no position.
        seeds["instrument-changes"] = HostOps().u8 (11).u8 (5).u16 (1000 + 64).u8 (11).u8 (130).u16 (1000 + 345)
                                          .u8 (11).u8 (131).u16 (1001).u8 (12).u8 (1).block (64).u8 (12).u8 (0).block (64).b;

        // One operation for each of the four parameter calls; the third allows 50 - 2 = 48
        // characters of text.
        seeds["parameter-objects"] = HostOps().u8 (3).u8 (0).u8 (0).u8 (1).u8 (255)
                                         .u8 (3).u8 (89).u8 (1).u8 (0).u16 (65535)
                                         .u8 (3).u8 (40).u8 (2).u8 (0).u16 (100).u8 (50)
                                         .u8 (3).u8 (10).u8 (3).u8 (3).text ("0.5").b;
    }

    //==========================================================================
    bool writeSeeds (const juce::File& folder, const Seeds& seeds)
    {
        // Cleared first so that seeds since renamed or dropped do not stay behind.
        folder.deleteRecursively();
        if (! folder.createDirectory())
            return false;

        // Stops at the first file that can't be written, leaving those before it in place.
        for (const auto& [name, bytes] : seeds)
            if (! folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size()))
                return false;

        std::printf ("%s: %d seeds\n", folder.getFullPathName().toRawUTF8(), (int) seeds.size());
        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    // A relative folder is resolved against the working directory; an absolute path is used as it
    // is.
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // createTempFile only finds an unused name, so the folder still has to be created.
    const auto home = juce::File::createTempFile ("vantor-corpus-home");
    home.createDirectory();
    // Done before JUCE and the state objects start, so that settings go to the temporary folder
    // and not to the user's own.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    FileMan::setSettingsFolderOverride (home.getChildFile ("VantorSettings"));

    bool ok = true;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // Declared ahead of the object that installs it, so it is still there when that one is
        // destroyed.
        RecordingMidiPlatform recorder;
        ScopedMidiPlatform installed (recorder);

        Seeds midi, sysex, files, chunks, host;
        midiInputSeeds (midi);
        sysexSeeds (sysex);
        fileSeeds (files);
        hostSeeds (host);
        {
            // Built only for this call and gone before any seed is written.
            VantorAudioProcessor processor;
            chunkSeeds (chunks, processor);
        }

        // && stops at the first folder that fails, and the later ones are then left untouched.
        ok = writeSeeds (out.getChildFile ("fuzz_midi_input"), midi)
             && writeSeeds (out.getChildFile ("fuzz_sysex"), sysex)
             && writeSeeds (out.getChildFile ("fuzz_files"), files)
             && writeSeeds (out.getChildFile ("fuzz_chunks"), chunks)
             && writeSeeds (out.getChildFile ("fuzz_host"), host);
    }

    // The scope above has closed, so the objects that may use this folder are gone before it is
    // removed.
    home.deleteRecursively();
    return ok ? 0 : 1;
}
