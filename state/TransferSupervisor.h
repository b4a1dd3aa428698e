#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The time a transfer's timeouts are measured on: the high-resolution
// millisecond counter, or a clock a test or benchmark moves by hand.
class TransferClock
{
public:
    virtual ~TransferClock() = default;
    virtual double nowMs() const = 0;

    static TransferClock& system();
};

class ManualTransferClock : public TransferClock
{
public:
    double nowMs() const override { return now.load(); }
    void advance (double ms) { advanceTo (now.load() + ms); }
    // Never goes back.
    void advanceTo (double ms)
    {
        double seen = now.load();
        while (ms > seen && ! now.compare_exchange_weak (seen, ms)) {}
    }

private:
    std::atomic<double> now { 0.0 };
};

// How a transfer ended, kept for the screen until the next one starts.
struct TransferReport
{
    enum class Outcome { none, complete, incomplete, cancelled, instrumentGone, notAnswering };

    // The run's kind: 0 one bank, 7 all user banks, 100/107 transmissions,
    // 1 a single program, 6 the edit buffer.
    int kind = -1;
    Outcome outcome = Outcome::none;
    int programs = 0;             // programs the run was about
    int done = 0;                 // received; or written (verified when verified)
    std::vector<int> missing;     // slots (bank * 100 + program) not received / failed, ascending
    bool transmission = false;
    bool verified = false;        // its writes were read back and compared
    bool couldNotVerify = false;  // the instrument never answered a read-back

    bool isTransmission() const { return transmission; }
    juce::String text() const;
};

// Bookkeeping of a supervised transfer: which slot is asked for, since when,
// how often; timeouts with two retries; skipping; the report. It sends
// through its hooks and holds no MIDI of its own. Replies come in on the MIDI
// input thread, ticks on the message thread (or from a test): everything is
// under one lock, and the hooks are called with it held, so they must not
// call back into the supervisor.
//
// Every request it sends is owed a reply until one comes. The instrument
// answers in order, so a dump is the reply to the oldest request owed for
// its slot, and every request sent before that one has been answered or was
// lost. Replies owed to a run that has ended (finished or cancelled) are
// dropped when they come; only a dump owed to nobody is the instrument's own.
class TransferSupervisor : private juce::Timer
{
public:
    struct Hooks
    {
        std::function<void (int bank, int program)> requestProgram;
        std::function<void()> requestEditBuffer;
        // Transmission: writes plan entry `entry` (destination slot) to the
        // instrument; the record it sent, which its read-back must hold.
        std::function<ByteArray (int entry, int slot)> sendProgram;
        // Puts a received program into its slot (and on the panel: show).
        std::function<void (int bank, int program, const ByteArray& record, bool show)> storeProgram;
        std::function<bool()> instrumentPresent;
        std::function<void (int slot)> progress;
        // The run is over (not called for a cancel); endedByTimer: it was
        // paced by the state's transmission timer, which tells the end itself.
        std::function<void (const TransferReport&, bool endedByTimer)> finished;
        // The instrument never answered a read-back: the rest of the run goes
        // out unverified from plan entry `entry` on.
        std::function<void (int entry)> continueUnverified;
    };

    static constexpr int triesPerSlot = 3;         // the first request and two retries
    static constexpr int silentSlotsToGiveUp = 3;  // slots in a row without any answer
    static constexpr double msPerByte = 0.32;      // 31,250 baud, 10 bits a byte
    static constexpr int tickMs = 50;
    static constexpr int editBufferSlot = -1;   // the owed replies' slot of an edit buffer request
    static constexpr std::size_t maxOwed = 512;   // the oldest are forgotten beyond this
    // When nothing at all has come from the instrument for this long after
    // the last request, every reply still owed was lost for good: later dumps
    // of those slots are the instrument's own again. (A busy instrument
    // answering a backlog keeps dumps coming; its slowest answer takes
    // seconds.)
    static constexpr double owedForMs = 30000.0;

    // A read-back holds what was written: the instrument does not carry the
    // record's last two bytes.
    static bool readBackMatches (const ByteArray& written, const ByteArray& readBack);

    // About a second for the instrument, plus what goes out and comes back
    // taking its time on a 5-pin cable.
    static double timeoutFor (int bytesOut, int bytesBack) { return 1000.0 + msPerByte * (bytesOut + bytesBack); }

    explicit TransferSupervisor (Hooks hooks);
    ~TransferSupervisor() override;

    void setClock (TransferClock* clock);   // nullptr: the system clock
    TransferClock& clock() const { return *clockInUse.load(); }

    // Starts a run; plans are ascending slot lists. Runs replace each other.
    void startReception (int kind, std::vector<int> slots);
    void startEditBufferReception();
    void startVerifiedTransmission (int kind, std::vector<int> destinationSlots);
    // A plain (unsupervised, timer-paced) transmission reports through these.
    void startPlainTransmission (int kind, std::vector<int> destinationSlots);
    void plainProgramSent (int entry);
    void plainTransmissionEnded (bool instrumentGone);

    void cancel();
    bool isRunning() const;
    bool isVerifying() const;

    // What became of a program dump. Everything but notOurs is handled
    // (stored through storeProgram, or swallowed as a read-back).
    enum class Disposition
    {
        notOurs,        // no supervised run wants it
        storeInSlot,    // stored in its slot, the edit buffer left alone
        storeAndShow,   // stored in its slot and put on the panel (a single program)
        swallow         // a read-back, or a reply owed to an ended run: neither stored nor shown
    };
    Disposition programDumpArrived (int bank, int program, const ByteArray& record);
    // Before an edit buffer dump is used: false when it is a reply owed to a
    // run that has ended, which must be dropped.
    bool takesEditBufferDump();
    // After it replaced the edit buffer: ends an edit buffer reception.
    void editBufferDumpArrived();

    // Checks the outstanding request's timeout (the timer calls it every tickMs).
    void tick();

    TransferReport getReport() const;
    // A program (or the edit buffer, editBufferSlot) asked for by itself is
    // meant for the panel: the replies ended runs still owe for it are
    // forgotten, and whichever comes is taken.
    void forgetLateReply (int slot);
    std::vector<int> missingSlots() const;
    int owedReplies() const;

private:
    enum class Mode { idle, receiving, receivingEditBuffer, verifying, plain };

    void timerCallback() override { tick(); }
    void begin (Mode mode, int kind, std::vector<int> slots, double timeout);
    void sendCurrent();
    void advance();
    void finish (TransferReport::Outcome outcome);
    void entryFailed();
    int findAtOrAfterCurrent (int slot) const;
    int findAnywhere (int slot) const;
    void startTicking();
    void store (int bank, int program, const ByteArray& record, Disposition how);

    // A request sent and not answered yet.
    struct Owed
    {
        int slot = 0;          // bank * 100 + program, or editBufferSlot
        int run = 0;           // the run that sent it
        size_t entry = 0;      // its plan entry
        int attempt = 0;       // 1 for the first request of the entry
        ByteArray written;     // verified transmission: what went out before it
        double askedAt = 0;    // clock time of the request
    };
    double lastDumpAt = -1;    // any dump's arrival, for forgetLostReplies
    void owe (int slot, ByteArray written = {});
    std::optional<Owed> takeOwed (int slot);
    void forgetLostReplies();
    bool isRunOver (const Owed& o) const { return mode == Mode::idle || o.run != run; }
    void judgeReadBack (const ByteArray& written, const ByteArray& record);

    Hooks hooks;
    std::atomic<TransferClock*> clockInUse;

    mutable std::recursive_mutex lock;
    Mode mode = Mode::idle;
    int kind = -1;
    std::vector<int> plan;
    std::vector<char> state;   // per entry: 0 pending, 1 done, 2 missing
    size_t current = 0;
    int attempts = 0;
    double sentAt = 0, entryStartedAt = 0, lastAnswerAt = -1, timeoutMs = 0;
    int silentEntries = 0;
    bool anyReadBack = false;
    bool unverified = false;
    TransferReport report;
    bool answeredDuringEntry = false;

    int run = 0;                 // counts the runs started
    std::deque<Owed> owed;       // in the order sent
    ByteArray lastWritten;       // the current entry's latest write
    // The read-back of an earlier try of the current entry, come after the
    // latest try went out: the instrument was busy, so the latest gets a full
    // timeout from then; if its own never comes, the earlier one's request
    // may have been the lost one and this the latest's reply.
    std::optional<ByteArray> earlierTryReadBack;
};
