#pragma once

#include "model/Bytes.h"
#include "model/ObjProgramClass.h"
#include "state/TransferSupervisor.h"
#include "state/VirtualMidiPlatform.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A Prophet 6 on a pair of virtual ports: it listens to an output device of
// the platform (what the system sends) and feeds an input device (what the
// system receives). It keeps 1000 program slots, an edit buffer and a global
// parameter block, answers the three dump requests, stores the dumps it is
// sent, applies NRPN parameter changes and program selections, and can
// misbehave in the ways real set-ups do (slow, lossy, chopped-up SysEx, stray
// real-time bytes, another device byte).
//
// Everything it receives is handled and answered on its own worker thread,
// never inside the sender's call. Every accessor is thread-safe.
class EmulatedProphet6
{
public:
    // Uses the devices of these names, creating them when the platform has
    // none. The output device's receiver is taken over for the emulator's life.
    EmulatedProphet6 (VirtualMidiPlatform& platform,
                      const juce::String& inputDeviceName,
                      const juce::String& outputDeviceName);
    ~EmulatedProphet6();

    static constexpr int numBanks = 10;
    static constexpr int programsPerBank = 100;
    static constexpr std::uint8_t deviceKeyboard = 0x2D;
    static constexpr std::uint8_t deviceModule = 0x4C;

    // The content every slot starts with: seeded bytes, the name
    // "Emu Prog nnn" (nnn = bank * 100 + program) padded with spaces at
    // 107-126, and 0 in bytes 1022-1023 so that it survives packing unchanged.
    static ByteArray initialProgram (int bank, int program);
    // The global block the emulator starts with: 32 bytes, channel 0 (all),
    // parameter receive 2, transmit 2, MIDI control on.
    static ByteArray defaultGlobalBlock();

    VirtualInputDevice& inputDevice() noexcept { return input; }
    VirtualOutputDevice& outputDevice() noexcept { return output; }

    //==========================================================================
    // State. Records are 1024 bytes; out-of-range slots read empty and are
    // not written.
    ByteArray getProgram (int bank, int program) const;
    void setProgram (int bank, int program, const ByteArray& record);
    ByteArray getEditBuffer() const;
    void setEditBuffer (const ByteArray& record);
    ByteArray getGlobalBlock() const;
    void setGlobalBlock (const ByteArray& block);

    // The MIDI channel is global parameter 2: 0 = all, 1-16. The instrument's
    // own channel messages go out on it (on channel 1 when it is 0).
    int getChannel() const;
    void setChannel (int channel);

    // Bank of the last CC 32 it received or sent.
    int getCurrentBank() const;

    struct Nrpn { int number = -1; int value = -1; };
    Nrpn getLastNrpn() const; // the last NRPN completed by a CC 38 from the system

    //==========================================================================
    // What it received: each complete message (SysEx reassembled) and every
    // piece as it arrived.
    std::vector<ByteArray> getReceivedMessages() const;
    std::vector<ByteArray> getReceivedPieces() const;
    int getNumReceivedMessages() const;
    void clearReceived();
    // True once at least `count` complete messages have been received and
    // handled (their effect on the state is visible).
    bool waitForMessages (int count, int timeoutMs) const;
    // True once everything it was sent is handled and every reply has been
    // handed to the input device.
    bool waitUntilIdle (int timeoutMs) const;
    // Like waitUntilIdle, but a reply that waits for a simulated clock to
    // move on (see setClock) counts as idle.
    bool waitUntilIdleOrWaitingForClock (int timeoutMs) const;

    // Replies sent and replies dropped by the fault options.
    int getNumReplies() const;
    int getNumDroppedReplies() const;

    //==========================================================================
    // The instrument's panel. Sent on the emulator's channel, through the same
    // output path as replies (pacing and SysEx pieces apply; delays and drops
    // do not).
    bool turnKnob (int parameterIndex, int value); // false: the parameter has no NRPN
    void pressProgramButton (int bank, int program);
    void sendNoteOn (int note, int velocity);
    void sendNoteOff (int note);
    void sendPitchBend (int value);   // 0-16383
    void sendModWheel (int value);    // CC 1
    void sendProgramDump (int bank, int program);
    void sendEditBufferDump();
    void sendBytes (const ByteArray& message); // any message, as one transmission

    //==========================================================================
    // Fault options, settable at any time.
    void setReplyDelayMs (int ms);                 // waited before each reply
    void setMidiCablePacing (bool on);             // 31,250 baud: 320 us per byte
    // Simulated time: with a clock, pacing moves the clock on by the cable's
    // time (both ways: what the system sends arrives after its bytes have
    // crossed, and so do the replies) instead of sleeping, and a reply delay
    // waits until the clock has moved on by it. nullptr: real time.
    void setClock (ManualTransferClock* clock);
    // The next `times` program dumps stored into this slot keep a wrong
    // byte (times < 0: every one), as a failing memory would.
    void corruptStoredProgram (int bank, int program, int times = -1);
    // The instrument's ports vanish from (and come back to) the device lists,
    // as when its USB cable is pulled.
    void disconnect();
    void reconnect();
    void dropNextReplies (int count);
    // Called on the worker thread with each request; true drops its reply.
    void setDropPredicate (std::function<bool (const ByteArray& request)> predicate);
    // Called on the worker thread with each request that is answered: the
    // milliseconds its reply waits on top of the reply delay (0: none). The
    // worker waits with it, so what arrives meanwhile is handled after it, as
    // on a busy instrument.
    void setExtraReplyDelay (std::function<int (const ByteArray& request)> delayOf);

    enum class PieceMode
    {
        rawMessages,  // each piece a MidiMessage of raw bytes, only the first with F0
        partialSysex  // like JUCE's input: deliverPartialSysex with the bytes so far,
                      // then the complete message
    };
    // SysEx longer than `bytes` goes out in pieces of that size; 0 = whole.
    void setSysexPieces (int bytes, PieceMode mode = PieceMode::rawMessages);
    // Delivered as one-byte messages after every piece but the last of a
    // chopped-up SysEx (e.g. { 0xF8, 0xFE }).
    void setRealtimeBytesInSysex (const ByteArray& bytes);
    // Byte 2 of every SysEx it sends: 0x2D keyboard, 0x4C module, or another
    // instrument's. Requests are accepted with 0x2D or this byte.
    void setDeviceByte (std::uint8_t device);

    EmulatedProphet6 (const EmulatedProphet6&) = delete;
    EmulatedProphet6& operator= (const EmulatedProphet6&) = delete;

private:
    void receive (const juce::MidiMessage& message);
    void run();
    void handlePiece (const ByteArray& bytes);
    void handleMessage (const ByteArray& message);
    void handleSysex (const ByteArray& message);
    void handleController (int controller, int value);
    void reply (const ByteArray& request, ByteArray response);
    // Messages sent back to back, as one uninterrupted stretch on the cable.
    void transmit (const std::vector<ByteArray>& messages);
    void deliverPaced (const std::function<void()>& delivery, std::size_t numBytes);
    bool sleepMs (double ms) const; // false when the emulator is shutting down
    bool sleepUntilClock (ManualTransferClock& c, double dueMs); // likewise
    int sendChannel() const; // with the state lock held
    void loadProgram (int bank, int program);

    static bool inRange (int bank, int program);

    const ObjProgramClass table;
    VirtualInputDevice& input;
    VirtualOutputDevice& output;

    // Instrument state and options.
    mutable std::mutex stateLock;
    std::vector<ByteArray> slots;
    ByteArray editBuffer;
    ByteArray globals;
    int bankSelect = 0;
    int nrpnMsb = 127, nrpnLsb = 127, dataMsb = 0;
    Nrpn lastNrpn;
    int replyDelayMs = 0;
    bool paced = false;
    int dropCount = 0;
    std::function<bool (const ByteArray&)> dropPredicate;
    std::function<int (const ByteArray&)> extraDelayOf;
    int pieceSize = 0;
    PieceMode pieceMode = PieceMode::rawMessages;
    ByteArray realtimeBytes;
    std::uint8_t deviceByte = deviceKeyboard;
    int numReplies = 0;
    int numDropped = 0;
    ManualTransferClock* clock = nullptr;
    int corruptSlot = -1, corruptTimes = 0;
    double inboundFreeAtMs = 0;

    // What arrived, and the worker's queue.
    mutable std::mutex queueLock;
    mutable std::condition_variable queueChanged;
    std::deque<ByteArray> incoming;
    bool busy = false;
    bool waitingForClock = false;
    double clockDueMs = 0;
    bool quit = false;
    std::vector<ByteArray> receivedMessages;
    std::vector<ByteArray> receivedPieces;

    // Worker-thread parse state.
    ByteArray sysexBuffer;
    int runningStatus = 0;
    ByteArray channelMessage;

    // One transmission at a time on the virtual cable.
    std::mutex wireLock;
    double wireFreeAtMs = 0;

    std::thread worker; // last: starts once everything above exists
};
