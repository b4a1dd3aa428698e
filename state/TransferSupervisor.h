#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>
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
class TransferSupervisor : private juce::Timer
{
public:
    struct Hooks
    {
        std::function<void (int bank, int program)> requestProgram;
        std::function<void()> requestEditBuffer;
        // Transmission: writes plan entry `entry` (destination slot) to the instrument.
        std::function<void (int entry, int slot)> sendProgram;
        // Whether a read-back of plan entry `entry` holds what was written.
        std::function<bool (int entry, const ByteArray& record)> readBackMatches;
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
        swallow         // a read-back: neither stored nor shown
    };
    Disposition programDumpArrived (int bank, int program, const ByteArray& record);
    void editBufferDumpArrived();

    // Checks the outstanding request's timeout (the timer calls it every tickMs).
    void tick();

    TransferReport getReport() const;
    // A program asked for by itself is meant for the panel, even when a
    // past run still waits for that slot.
    void forgetLateReply (int slot);
    std::vector<int> missingSlots() const;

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

    Hooks hooks;
    std::atomic<TransferClock*> clockInUse;

    mutable std::recursive_mutex lock;
    Mode mode = Mode::idle;
    int kind = -1;
    std::vector<int> plan;
    std::vector<char> state;   // per entry: 0 pending, 1 done, 2 missing
    std::vector<int> unanswered;   // per entry: requests sent and not answered yet
    size_t current = 0;
    int attempts = 0;
    double sentAt = 0, entryStartedAt = 0, lastAnswerAt = -1, timeoutMs = 0;
    int silentEntries = 0;
    bool anyReadBack = false;
    bool unverified = false;
    TransferReport report;

    // After a run, the replies still owed to its requests (one per slot
    // and request; a backlogged instrument may send them much later) go to
    // their slots, never to the panel, until the next run.
    std::vector<int> lateSlots;
    bool answeredDuringEntry = false;
};
