/*
 * Plays the part of a Prophet 6 behind two virtual MIDI ports, with its stored programs, edit
 * buffer and global settings. What the host sends to the output port is only queued by receive;
 * one worker thread takes each piece, parses it into whole messages, applies them to the state and
 * answers dump requests through the input port. The test's own calls, such as a knob turn, send
 * from the calling thread, and transmit puts both kinds of traffic on one wire. queueLock guards
 * the queue and the record of what came in, stateLock the instrument's state and options, and
 * wireLock the sending side. When locks are nested they are taken in the order wire, queue, state;
 * taking queueLock while holding stateLock could deadlock.
 */
#include "support/EmulatedProphet6.h"

#include "model/ProgramPacking.h"

#include <algorithm>
#include <chrono>

namespace
{
    constexpr std::size_t recordSize = ProgramPacking::recordSize;
    constexpr double msPerByte = 0.32; // 10 bits at 31,250 baud

    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    // A device already on the platform is used as it is, so a test may create and configure the
    // port before the emulator.
    VirtualInputDevice& inputNamed (VirtualMidiPlatform& platform, const juce::String& name)
    {
        if (auto* device = platform.findInput (name))
            return *device;
        return platform.createInput (name);
    }

    VirtualOutputDevice& outputNamed (VirtualMidiPlatform& platform, const juce::String& name)
    {
        if (auto* device = platform.findOutput (name))
            return *device;
        return platform.createOutput (name);
    }

    juce::MidiMessage rawMessage (const ByteArray& bytes)
    {
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
    // messages two. The count includes the status byte.
    int channelMessageLength (int status)
    {
        const int kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }

    // Also counts the status byte. 0xF0, 0xF7 and the real-time bytes never get here, because
    // handlePiece deals with them first.
    int systemCommonLength (int status)
    {
        switch (status)
        {
            case 0xF1: case 0xF3: return 2;
            case 0xF2: return 3;
            default: return 1;
        }
    }
}

//==============================================================================
ByteArray EmulatedProphet6::initialProgram (int bank, int program)
{
    // The slot number seeds the generator, so a slot holds the same bytes in every run and a test
    // can compute the expected record without asking an emulator.
    const int number = bank * programsPerBank + program;

    // splitmix64, seeded by the slot: cheap enough for 1000 records per emulator.
    std::uint64_t state = 0x50360000ull + (std::uint64_t) number;
    ByteArray record (recordSize);
    // Each round fills eight bytes, low byte first whatever the host's byte order, so recordSize
    // must be a multiple of 8 or the last round would write past the end.
    for (std::size_t i = 0; i < recordSize; i += 8)
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        for (std::size_t k = 0; k < 8; ++k)
            record[i + k] = (std::uint8_t) (z >> (8 * k));
    }

    // The name overwrites 20 of the generated bytes with readable text: slot 7 gives "Emu Prog
    // 007" and eight spaces.
    const auto name = juce::String::formatted ("Emu Prog %03d", number).paddedRight (' ', 20);
    for (int i = 0; i < 20; ++i)
        record[107 + (std::size_t) i] = (std::uint8_t) name[i];

    record[1022] = record[1023] = 0;
    return record;
}

// Byte 2 is the one this code acts on, as the channel filter and the sending channel. The others
// are stored, reported in the global dump and changed by NRPN 1024 and up.
ByteArray EmulatedProphet6::defaultGlobalBlock()
{
    ByteArray block (32, 0);
    block[2] = 0; // MIDI channel: all
    block[5] = 2; // parameter receive: NRPN
    block[6] = 2; // parameter transmit: NRPN
    block[7] = 1; // MIDI controllers on
    return block;
}

bool EmulatedProphet6::inRange (int bank, int program)
{
    return bank >= 0 && bank < numBanks && program >= 0 && program < programsPerBank;
}

// The worker starts in the initialiser list, before the slots are filled. It touches none of them
// yet, as it sleeps until a piece is queued.
EmulatedProphet6::EmulatedProphet6 (VirtualMidiPlatform& platform,
                                    const juce::String& inputDeviceName,
                                    const juce::String& outputDeviceName)
    : input (inputNamed (platform, inputDeviceName)),
      output (outputNamed (platform, outputDeviceName)),
      globals (defaultGlobalBlock()),
      worker ([this] { run(); })
{
    slots.reserve ((std::size_t) (numBanks * programsPerBank));
    for (int bank = 0; bank < numBanks; ++bank)
        for (int program = 0; program < programsPerBank; ++program)
            slots.push_back (initialProgram (bank, program));
    editBuffer = slots.front();

    // Connected last: from here on a message can arrive and the worker may read slots and
    // editBuffer, which must be complete by then.
    output.setReceiver ([this] (const juce::MidiMessage& message) { receive (message); });
}

EmulatedProphet6::~EmulatedProphet6()
{
    // No receiver call runs after this, so nothing new reaches the queue.
    output.setReceiver ({});
    {
        // Set under the lock, or the worker could find quit false, miss the notification and then
        // sleep for good, and join would hang.
        const std::lock_guard<std::mutex> l (queueLock);
        quit = true;
    }
    queueChanged.notify_all();
    worker.join();
}

//==============================================================================
// State

ByteArray EmulatedProphet6::getProgram (int bank, int program) const
{
    // A slot outside the range gives an empty array, which a caller can tell from any stored
    // record.
    const std::lock_guard<std::mutex> l (stateLock);
    return inRange (bank, program) ? slots[(std::size_t) (bank * programsPerBank + program)] : ByteArray();
}

void EmulatedProphet6::setProgram (int bank, int program, const ByteArray& record)
{
    const std::lock_guard<std::mutex> l (stateLock);
    if (inRange (bank, program))
    {
        auto& slot = slots[(std::size_t) (bank * programsPerBank + program)];
        slot = record;
        // Short records are padded with zeros and long ones cut, so the dump code gets a whole
        // record whatever the test passed.
        slot.resize (recordSize, 0);
    }
}

ByteArray EmulatedProphet6::getEditBuffer() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return editBuffer;
}

void EmulatedProphet6::setEditBuffer (const ByteArray& record)
{
    const std::lock_guard<std::mutex> l (stateLock);
    editBuffer = record;
    editBuffer.resize (recordSize, 0);
}

ByteArray EmulatedProphet6::getGlobalBlock() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return globals;
}

void EmulatedProphet6::setGlobalBlock (const ByteArray& block)
{
    const std::lock_guard<std::mutex> l (stateLock);
    // Taken at any length, even empty, so every reader of a global byte checks the size first.
    globals = block;
}

int EmulatedProphet6::getChannel() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return globals.size() > 2 ? globals[2] : 0;
}

void EmulatedProphet6::setChannel (int channel)
{
    const std::lock_guard<std::mutex> l (stateLock);
    if (globals.size() < 3)
        globals.resize (3, 0);
    // 0 means all channels, 1 to 16 a single one; 20 becomes 16 and -1 becomes 0.
    globals[2] = (std::uint8_t) juce::jlimit (0, 16, channel);
}

int EmulatedProphet6::getCurrentBank() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return bankSelect;
}

EmulatedProphet6::Nrpn EmulatedProphet6::getLastNrpn() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return lastNrpn;
}

// Takes no lock itself: the caller must hold stateLock, and locking the plain mutex again here
// would be undefined behaviour. With the channel set to "all" (0) there is no single channel to
// send on, so channel 1 is used.
int EmulatedProphet6::sendChannel() const
{
    const int channel = globals.size() > 2 ? globals[2] : 0;
    return (channel >= 1 && channel <= 16) ? channel : 1;
}

//==============================================================================
// Record

std::vector<ByteArray> EmulatedProphet6::getReceivedMessages() const
{
    // These are the messages as the parser put them together, real-time bytes included and
    // messages on other channels too. A SysEx that came in three pieces is one entry here and
    // three in getReceivedPieces.
    const std::lock_guard<std::mutex> l (queueLock);
    return receivedMessages;
}

std::vector<ByteArray> EmulatedProphet6::getReceivedPieces() const
{
    const std::lock_guard<std::mutex> l (queueLock);
    return receivedPieces;
}

int EmulatedProphet6::getNumReceivedMessages() const
{
    const std::lock_guard<std::mutex> l (queueLock);
    return (int) receivedMessages.size();
}

// Forgets the record only. Pieces still queued are handled afterwards and recorded anew, so wait
// until idle first when a clean start matters.
void EmulatedProphet6::clearReceived()
{
    const std::lock_guard<std::mutex> l (queueLock);
    receivedMessages.clear();
    receivedPieces.clear();
}

// Counts from the last clearReceived and returns false on timeout. The messages counted have
// already changed the state, but a reply to the last one may still be on its way; waitUntilIdle
// covers that.
bool EmulatedProphet6::waitForMessages (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> l (queueLock);
    return queueChanged.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                  [&] { return (int) receivedMessages.size() >= count; });
}

bool EmulatedProphet6::waitUntilIdleOrWaitingForClock (int timeoutMs) const
{
    std::unique_lock<std::mutex> l (queueLock);
    return queueChanged.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                  [&] {
                                      if (! busy)
                                          return incoming.empty();
                                      // Waiting, and the clock has not reached it yet: what
                                      // else came waits behind it.
                                      ManualTransferClock* c = nullptr;
                                      {
                                          // stateLock is taken inside queueLock here, which is why
                                          // no other method may wait for queueLock while it holds
                                          // stateLock.
                                          const std::lock_guard<std::mutex> s (stateLock);
                                          c = clock;
                                      }
                                      // The comparison with clockDueMs matters just after a test
                                      // has advanced the clock: the flag is still set until the
                                      // worker wakes, and without the comparison the wait would
                                      // end before the reply had gone out. With a due time of
                                      // 1050, a clock at 1040 ends the wait and one at 1050 does
                                      // not.
                                      return waitingForClock && c != nullptr && c->nowMs() < clockDueMs;
                                  });
}

bool EmulatedProphet6::waitUntilIdle (int timeoutMs) const
{
    std::unique_lock<std::mutex> l (queueLock);
    // busy stays set while a reply is delayed and sent, so idle means that the answers to all
    // queued requests have been delivered or dropped.
    return queueChanged.wait_for (l, std::chrono::milliseconds (timeoutMs),
                                  [&] { return incoming.empty() && ! busy; });
}

int EmulatedProphet6::getNumReplies() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return numReplies;
}

int EmulatedProphet6::getNumDroppedReplies() const
{
    const std::lock_guard<std::mutex> l (stateLock);
    return numDropped;
}

//==============================================================================
// Options

void EmulatedProphet6::setReplyDelayMs (int ms)
{
    const std::lock_guard<std::mutex> l (stateLock);
    replyDelayMs = std::max (0, ms);
}

void EmulatedProphet6::setMidiCablePacing (bool on)
{
    const std::lock_guard<std::mutex> l (stateLock);
    paced = on;
}

void EmulatedProphet6::setClock (ManualTransferClock* c)
{
    const std::lock_guard<std::mutex> l (stateLock);
    // Null goes back to real time. The emulator keeps only the pointer, so the clock must live for
    // as long as it is set.
    clock = c;
}

void EmulatedProphet6::corruptStoredProgram (int bank, int program, int times)
{
    const std::lock_guard<std::mutex> l (stateLock);
    // A slot outside the range turns the corruption off, since no write ever matches -1. A
    // negative number of times goes on without end.
    corruptSlot = inRange (bank, program) ? bank * programsPerBank + program : -1;
    corruptTimes = times;
}

// Only the ports disappear. The worker, the stored state and any queued pieces stay as they are,
// so reconnect carries on with the same instrument.
void EmulatedProphet6::disconnect()
{
    input.setPresent (false);
    output.setPresent (false);
}

void EmulatedProphet6::reconnect()
{
    input.setPresent (true);
    output.setPresent (true);
}

void EmulatedProphet6::dropNextReplies (int count)
{
    const std::lock_guard<std::mutex> l (stateLock);
    // Replaces what was left of an earlier count instead of adding to it.
    dropCount = std::max (0, count);
}

void EmulatedProphet6::setDropPredicate (std::function<bool (const ByteArray&)> predicate)
{
    const std::lock_guard<std::mutex> l (stateLock);
    dropPredicate = std::move (predicate);
}

void EmulatedProphet6::setExtraReplyDelay (std::function<int (const ByteArray&)> delayOf)
{
    const std::lock_guard<std::mutex> l (stateLock);
    extraDelayOf = std::move (delayOf);
}

void EmulatedProphet6::setSysexPieces (int bytes, PieceMode mode)
{
    const std::lock_guard<std::mutex> l (stateLock);
    // A size of 0 sends each SysEx whole.
    pieceSize = std::max (0, bytes);
    pieceMode = mode;
}

void EmulatedProphet6::setRealtimeBytesInSysex (const ByteArray& bytes)
{
    const std::lock_guard<std::mutex> l (stateLock);
    realtimeBytes = bytes;
}

void EmulatedProphet6::setDeviceByte (std::uint8_t device)
{
    const std::lock_guard<std::mutex> l (stateLock);
    deviceByte = device;
}

//==============================================================================
// Receiving: the receiver only queues; the worker parses and answers.

void EmulatedProphet6::receive (const juce::MidiMessage& message)
{
    // Runs on the thread that delivers the output's messages, so it copies the bytes and returns;
    // a slow or delayed reply never holds that thread up.
    const auto* data = message.getRawData();
    ByteArray bytes (data, data + message.getRawDataSize());
    {
        const std::lock_guard<std::mutex> l (queueLock);
        incoming.push_back (std::move (bytes));
    }
    queueChanged.notify_all();
}

void EmulatedProphet6::run()
{
    for (;;)
    {
        ByteArray piece;
        {
            std::unique_lock<std::mutex> l (queueLock);
            queueChanged.wait (l, [this] { return quit || ! incoming.empty(); });
            // Checked before the queue, so closing the emulator abandons pieces that are still
            // waiting.
            if (quit)
                return;
            piece = std::move (incoming.front());
            incoming.pop_front();
            receivedPieces.push_back (piece);
            // Set in the same locked section that empties the queue. Otherwise a waiter could see
            // an empty queue and no work while this piece was still in hand.
            busy = true;
        }

        {
            // On simulated time the piece arrives once its bytes have crossed.
            ManualTransferClock* c = nullptr;
            {
                const std::lock_guard<std::mutex> l (stateLock);
                if (paced)
                    c = clock;
            }
            if (c != nullptr)
            {
                // Time starts at the later of now and the end of the previous piece, so pieces
                // queue up on the cable: at 1000 ms two pieces of 100 bytes arrive at 1032 and
                // 1064. Only the worker uses inboundFreeAtMs, so it needs no lock, and the other
                // direction is timed separately by wireFreeAtMs.
                inboundFreeAtMs = std::max (c->nowMs(), inboundFreeAtMs) + msPerByte * (double) piece.size();
                c->advanceTo (inboundFreeAtMs);
            }
        }

        handlePiece (piece);

        {
            const std::lock_guard<std::mutex> l (queueLock);
            // Cleared only after handlePiece has returned, with any reply sent, because the idle
            // waits depend on it.
            busy = false;
        }
        queueChanged.notify_all();
    }
}

// A byte-stream parser as in the instrument's MIDI input: SysEx may come in
// pieces, real-time bytes may appear anywhere (also inside SysEx) and channel
// messages may use running status.
void EmulatedProphet6::handlePiece (const ByteArray& bytes)
{
    for (const auto b : bytes)
    {
        // Comes before all other cases and leaves the parser's state alone, so F0 01 F8 05 F7
        // gives F8 first and then the SysEx F0 01 05 F7.
        if (b >= 0xF8)
        {
            handleMessage ({ b });
            continue;
        }

        if (b == 0xF0)
        {
            sysexBuffer = { b }; // an unfinished SysEx cut short by a new one is lost
            // SysEx cancels running status; otherwise data bytes after its end would be read as
            // channel messages.
            runningStatus = 0;
            channelMessage.clear();
            continue;
        }

        if (b == 0xF7)
        {
            // An end byte with no SysEx open is ignored.
            if (! sysexBuffer.empty())
            {
                sysexBuffer.push_back (b);
                const auto complete = std::move (sysexBuffer);
                // A moved-from vector has no promised content, so it is emptied explicitly; the
                // checks for an open SysEx rely on that.
                sysexBuffer.clear();
                handleMessage (complete);
            }
            continue;
        }

        if (b >= 0x80)
        {
            // Any other status byte breaks off an open SysEx, and its bytes are dropped without
            // being recorded.
            sysexBuffer.clear();
            channelMessage = { b };
            // Only channel messages set running status; system common messages cancel it.
            runningStatus = b < 0xF0 ? b : 0;
            // These have no data bytes, so the length check at the end of the loop would never see
            // them.
            if (b >= 0xF0 && systemCommonLength (b) == 1)
            {
                handleMessage (channelMessage);
                channelMessage.clear();
            }
            continue;
        }

        // A data byte.
        if (! sysexBuffer.empty())
        {
            sysexBuffer.push_back (b);
            continue;
        }

        if (channelMessage.empty())
        {
            if (runningStatus == 0)
                continue; // stray
            // Running status: B0 63 00 62 2E is two controller messages, the second starting again
            // from the remembered B0.
            channelMessage = { (std::uint8_t) runningStatus };
        }

        channelMessage.push_back (b);
        const int status = channelMessage.front();
        const int length = status < 0xF0 ? channelMessageLength (status) : systemCommonLength (status);
        // Emptied once complete, so the next data byte falls back on running status. An incomplete
        // message stays for the next piece, since the parser's state outlives the call.
        if ((int) channelMessage.size() == length)
        {
            handleMessage (channelMessage);
            channelMessage.clear();
        }
    }
}

void EmulatedProphet6::handleMessage (const ByteArray& message)
{
    const int status = message.front();

    if (status == 0xF0)
    {
        handleSysex (message); // records and replies itself
        return;
    }

    if (status >= 0x80 && status < 0xF0)
    {
        const std::lock_guard<std::mutex> l (stateLock);
        const int channel = (status & 0x0F) + 1;
        const int listening = globals.size() > 2 ? globals[2] : 0;

        // Messages on a channel the instrument does not listen to change nothing but are still
        // recorded below.
        if (listening == 0 || listening == channel)
        {
            if ((status & 0xF0) == 0xB0)
                handleController (message[1], message[2]);
            else if ((status & 0xF0) == 0xC0)
                loadProgram (bankSelect, message[1]);
        }
    }

    {
        const std::lock_guard<std::mutex> l (queueLock);
        // Recorded after the state has changed, so a test that waited for the message can read its
        // effect at once.
        receivedMessages.push_back (message);
    }
    queueChanged.notify_all();
}

// Called with the state lock held.
void EmulatedProphet6::handleController (int controller, int value)
{
    // An NRPN comes as controllers 99, 98, 6 and 38, and only 38 applies it. The parts are kept
    // between messages, so a further 38 alone changes the same parameter with the same high data
    // byte.
    switch (controller)
    {
        case 99: nrpnMsb = value; break;
        case 98: nrpnLsb = value; break;
        case 6:  dataMsb = value; break;
        case 32: bankSelect = value; break;

        case 38:
        {
            // Two 7-bit halves each: 99=0, 98=45, 6=1, 38=36 is NRPN 45 with the value 1 * 128 +
            // 36 = 164.
            const int number = nrpnMsb * 128 + nrpnLsb;
            const int v = dataMsb * 128 + value;
            lastNrpn = { number, v };

            const int param = table.paramOfNrpnNumber (number);
            // The table's 0 can mean parameter 0 or no parameter, so it counts as a parameter only
            // for NRPN number 0.
            if (param != 0 || number == 0)
            {
                if (param < ObjProgramClass::numEditParams)
                    editBuffer[(std::size_t) param] = (std::uint8_t) std::min (v, 255);
            }
            else if (number >= 1024 && number - 1024 < (int) globals.size())
            {
                // NRPN 1026 (8 * 128 + 2) sets global byte 2, the channel, and so affects which
                // channel messages are accepted from then on.
                globals[(std::size_t) (number - 1024)] = (std::uint8_t) std::min (v, 255);
            }
            break;
        }

        default: break;
    }
}

// Called with the state lock held.
void EmulatedProphet6::loadProgram (int bank, int program)
{
    // The bank is remembered even if it is out of range; the edit buffer then keeps its old
    // content.
    bankSelect = bank;
    if (inRange (bank, program))
        editBuffer = slots[(std::size_t) (bank * programsPerBank + program)];
}

void EmulatedProphet6::handleSysex (const ByteArray& message)
{
    ByteArray response;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        const auto size = message.size();
        // The size is tested first because the bytes up to message[3] are read below. Both the
        // standard device byte and the one set by the test are accepted.
        const bool ours = size >= 5 && message[1] == ProgramPacking::manufacturerDsi
                          && (message[2] == ProgramPacking::deviceProphet6 || message[2] == deviceByte);

        if (ours)
        {
            switch (message[3])
            {
                case 0x0E: // global parameter dump request
                    if (size == 5)
                    {
                        // Replies are built under the lock, so they show the state at the time of
                        // the request, even if a delay sends them much later.
                        response = { 0xF0, 0x01, deviceByte, 0x0F };
                        for (const auto b : globals)
                            response.push_back (b);
                        response.push_back (0xF7);
                    }
                    break;

                case 0x06: // edit buffer dump request
                    if (size == 5)
                        response = ProgramPacking::makeDump (editBuffer, false, 0, 0);
                    break;

                case 0x05: // program dump request
                    // A request for a slot that does not exist gets no reply at all.
                    if (size == 7 && inRange (message[4], message[5]))
                        response = ProgramPacking::makeDump (slots[(std::size_t) (message[4] * programsPerBank + message[5])],
                                                             true, message[4], message[5]);
                    break;

                case ProgramPacking::cmdProgramDump:
                    if (size == ProgramPacking::programDumpSize && inRange (message[4], message[5]))
                    {
                        const int at = message[4] * programsPerBank + message[5];
                        auto& slot = slots[(std::size_t) at];
                        // Six bytes come before the packed record here, bank and slot among them;
                        // an edit buffer dump has only four.
                        slot = ProgramPacking::unpack (message.data() + 6, ProgramPacking::packedSize);
                        if (at == corruptSlot && corruptTimes != 0)
                        {
                            // XOR with a value other than zero always changes the byte, so reading
                            // the slot back is sure to differ from what was written. With
                            // corruptTimes at 2 the first two writes are damaged and the third is
                            // stored as sent.
                            slot[10] ^= 0x5A;
                            if (corruptTimes > 0)
                                --corruptTimes;
                        }
                    }
                    break;

                case ProgramPacking::cmdEditBufferDump:
                    if (size == ProgramPacking::editBufferDumpSize)
                        editBuffer = ProgramPacking::unpack (message.data() + 4, ProgramPacking::packedSize);
                    break;

                default: break;
            }
        }

        if (response.size() > 2)
            response[2] = deviceByte;
    }

    {
        const std::lock_guard<std::mutex> l (queueLock);
        receivedMessages.push_back (message);
    }
    queueChanged.notify_all();

    // Called with no lock held, because reply takes the locks itself and may wait a long time.
    if (! response.empty())
        reply (message, std::move (response));
}

void EmulatedProphet6::reply (const ByteArray& request, ByteArray response)
{
    // The callbacks are copied under the lock and called after it is released, so they may call
    // the emulator's own setters.
    std::function<bool (const ByteArray&)> predicate;
    std::function<int (const ByteArray&)> extraDelay;
    int delay = 0;
    ManualTransferClock* c = nullptr;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        // The count goes first: a reply it drops is never shown to the predicate. The predicate
        // and the extra delay are given the request, not the response.
        if (dropCount > 0)
        {
            --dropCount;
            ++numDropped;
            return;
        }
        predicate = dropPredicate;
        extraDelay = extraDelayOf;
        delay = replyDelayMs;
        c = clock;
    }

    if (predicate && predicate (request))
    {
        const std::lock_guard<std::mutex> l (stateLock);
        ++numDropped;
        return;
    }

    // Called without the state lock: it may change the emulator's options.
    if (extraDelay)
        delay += std::max (0, extraDelay (request));

    // The wait takes place on the worker, so later requests queue up behind this one and replies
    // keep their order. It fails only when the emulator is closing, and then nothing is sent or
    // counted.
    if (delay > 0 && ! (c != nullptr ? sleepUntilClock (*c, c->nowMs() + delay) : sleepMs (delay)))
        return;

    transmit ({ std::move (response) });

    const std::lock_guard<std::mutex> l (stateLock);
    // Counted after sending, so a test that sees the number go up knows the input port has had the
    // reply.
    ++numReplies;
}

//==============================================================================
// Sending

bool EmulatedProphet6::sleepMs (double ms) const
{
    std::unique_lock<std::mutex> l (queueLock);
    // Waiting on the condition instead of sleeping lets the destructor cut the delay short; true
    // means the full time passed.
    return ! queueChanged.wait_for (l, std::chrono::duration<double, std::milli> (ms), [this] { return quit; });
}

bool EmulatedProphet6::sleepUntilClock (ManualTransferClock& c, double dueMs)
{
    std::unique_lock<std::mutex> l (queueLock);
    waitingForClock = true;
    clockDueMs = dueMs;
    // Wakes waitUntilIdleOrWaitingForClock, which can now tell the test that it is time to advance
    // the clock.
    queueChanged.notify_all();
    // The clock is read again about every millisecond, so the wait does not depend on anyone
    // signalling queueChanged when simulated time moves.
    while (! quit && c.nowMs() < dueMs)
        queueChanged.wait_for (l, std::chrono::milliseconds (1));
    waitingForClock = false;
    return ! quit;
}

// Called with wireLock held, which also guards wireFreeAtMs.
void EmulatedProphet6::deliverPaced (const std::function<void()>& delivery, std::size_t numBytes)
{
    bool pacing = false;
    ManualTransferClock* c = nullptr;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        pacing = paced;
        c = clock;
    }

    if (pacing && c != nullptr)
    {
        // The cable's time passes on the simulated clock.
        wireFreeAtMs = std::max (c->nowMs(), wireFreeAtMs) + msPerByte * (double) numBytes;
        c->advanceTo (wireFreeAtMs);
    }
    else if (pacing)
    {
        // A piece arrives when its last byte has crossed the cable.
        const auto due = std::max (nowMs(), wireFreeAtMs) + msPerByte * (double) numBytes;
        // Due times build on each other, so late wake-ups do not add up. The four controllers of a
        // knob turn, three bytes each, on an idle cable are due after 0.96, 1.92, 2.88 and 3.84
        // ms.
        wireFreeAtMs = due;
        const auto wait = due - nowMs();
        if (wait > 0 && ! sleepMs (wait))
            return;
    }

    delivery();
}

void EmulatedProphet6::transmit (const std::vector<ByteArray>& messages)
{
    int size = 0;
    PieceMode mode = PieceMode::rawMessages;
    ByteArray realtime;
    {
        // Options are read once, so a change during a long transfer applies from the next call on.
        // The caller must not hold stateLock, which is taken here.
        const std::lock_guard<std::mutex> l (stateLock);
        size = pieceSize;
        mode = pieceMode;
        realtime = realtimeBytes;
    }

    // Held for the whole list, so a reply from the worker cannot land between the four controllers
    // of a knob turn made on another thread.
    const std::lock_guard<std::mutex> wire (wireLock);

    for (const auto& message : messages)
    {
        if (message.empty())
            continue;

        const bool chopped = message.front() == 0xF0 && size > 0 && (int) message.size() > size;
        if (! chopped)
        {
            deliverPaced ([&] { input.deliver (rawMessage (message)); }, message.size());
            continue;
        }

        // With 10 bytes and a size of 4 the raw mode delivers bytes 0-3, 4-7 and 8-9 as messages
        // of their own. The other mode delivers the first 4, then the first 8, then the whole
        // message.
        for (std::size_t start = 0; start < message.size(); start += (std::size_t) size)
        {
            const auto end = std::min (message.size(), start + (std::size_t) size);
            const bool last = end == message.size();

            if (mode == PieceMode::rawMessages)
            {
                const ByteArray piece (message.begin() + (std::ptrdiff_t) start, message.begin() + (std::ptrdiff_t) end);
                deliverPaced ([&] { input.deliver (rawMessage (piece)); }, piece.size());
            }
            else if (! last)
            {
                // The data always starts at the beginning of the SysEx and grows, but only the new
                // bytes count as time on the cable.
                deliverPaced ([&] { input.deliverPartialSysex (message.data(), (int) end); }, end - start);
            }
            else
            {
                deliverPaced ([&] { input.deliver (rawMessage (message)); }, end - start);
            }

            // Real-time bytes go between pieces, never after the last, so a SysEx that is sent
            // whole has none.
            if (! last)
                for (const auto b : realtime)
                    deliverPaced ([&] { input.deliver (juce::MidiMessage (b)); }, 1);
        }
    }
}

bool EmulatedProphet6::turnKnob (int parameterIndex, int value)
{
    const int number = table.nrpnOf (parameterIndex);
    // 0 from the table means that the parameter has no NRPN, except for parameter 0 itself.
    if (number == 0 && parameterIndex != 0)
        return false;

    value = juce::jlimit (0, 16383, value);
    std::uint8_t status = 0xB0;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        // As on the instrument, a knob changes its own edit buffer as well. This happens before
        // sending, so a host that asks for the buffer on receiving the change gets the new value.
        if (parameterIndex < ObjProgramClass::numEditParams)
            editBuffer[(std::size_t) parameterIndex] = (std::uint8_t) std::min (value, 255);
        status = (std::uint8_t) (0xB0 + sendChannel() - 1);
    }

    // The number and the value are split into 7-bit halves, high half first: a value of 200 goes
    // out as 1 and 72.
    transmit ({ { status, 99, (std::uint8_t) (number >> 7) },
                { status, 98, (std::uint8_t) (number & 127) },
                { status, 6, (std::uint8_t) (value >> 7) },
                { status, 38, (std::uint8_t) (value & 127) } });
    return true;
}

void EmulatedProphet6::pressProgramButton (int bank, int program)
{
    if (! inRange (bank, program))
        return;

    std::uint8_t channelBits = 0;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        loadProgram (bank, program);
        channelBits = (std::uint8_t) (sendChannel() - 1);
    }

    // Bank select goes first, so that the program change that follows is read in the right bank.
    transmit ({ { (std::uint8_t) (0xB0 | channelBits), 32, (std::uint8_t) bank },
                { (std::uint8_t) (0xC0 | channelBits), (std::uint8_t) program } });
}

void EmulatedProphet6::sendNoteOn (int note, int velocity)
{
    std::uint8_t status = 0;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        status = (std::uint8_t) (0x90 + sendChannel() - 1);
    }
    transmit ({ { status, (std::uint8_t) (note & 127), (std::uint8_t) (velocity & 127) } });
}

void EmulatedProphet6::sendNoteOff (int note)
{
    std::uint8_t status = 0;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        status = (std::uint8_t) (0x80 + sendChannel() - 1);
    }
    transmit ({ { status, (std::uint8_t) (note & 127), 0 } });
}

void EmulatedProphet6::sendPitchBend (int value)
{
    value = juce::jlimit (0, 16383, value);
    std::uint8_t status = 0;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        status = (std::uint8_t) (0xE0 + sendChannel() - 1);
    }
    // Pitch bend has its low half first, unlike the NRPN controllers: the centre, 8192, is sent as
    // 0 and 64.
    transmit ({ { status, (std::uint8_t) (value & 127), (std::uint8_t) (value >> 7) } });
}

void EmulatedProphet6::sendModWheel (int value)
{
    int channel = 1;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        channel = sendChannel();
    }
    transmit ({ { (std::uint8_t) (0xB0 + channel - 1), 1, (std::uint8_t) (value & 127) } });
}

// Sends the stored slot, not the edit buffer, and nothing if the slot does not exist. The dump is
// built under stateLock and sent after its release, because transmit takes that lock again.
void EmulatedProphet6::sendProgramDump (int bank, int program)
{
    ByteArray dump;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        if (! inRange (bank, program))
            return;
        dump = ProgramPacking::makeDump (slots[(std::size_t) (bank * programsPerBank + program)], true, bank, program);
        dump[2] = deviceByte;
    }
    transmit ({ dump });
}

void EmulatedProphet6::sendEditBufferDump()
{
    ByteArray dump;
    {
        const std::lock_guard<std::mutex> l (stateLock);
        dump = ProgramPacking::makeDump (editBuffer, false, 0, 0);
        dump[2] = deviceByte;
    }
    transmit ({ dump });
}

// The bytes go out unchecked, which lets a test send malformed messages. Piece size, real-time
// bytes and pacing still apply, and an empty message is skipped.
void EmulatedProphet6::sendBytes (const ByteArray& message)
{
    transmit ({ message });
}
