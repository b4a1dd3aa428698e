/*
 * Drives a transfer of programs one plan entry at a time: a start call fills the plan and sends
 * the first request, and from then on either an arriving dump or a timeout seen by tick() moves
 * the run on. Both paths meet in advance(), which asks for the next entry or calls finish() to
 * settle the report and go idle. After a reception, replies still owed are remembered and may mend
 * the finished report. Mode, plan, per-entry state and report are shared between threads under one
 * recursive lock, and the private helpers expect the caller to hold it.
 */
#include "state/TransferSupervisor.h"

#include <algorithm>

namespace
{
    class SystemClock : public TransferClock
    {
    public:
        double nowMs() const override { return juce::Time::getMillisecondCounterHiRes(); }
    };

    // Message lengths that feed timeoutFor(). A program request and its dump give 1000 + 0.32 * (7
    // + 1178) = 1379.2 ms; the edit buffer gives 1377.92 ms.
    constexpr int programRequestBytes = 7, editRequestBytes = 5;
    constexpr int programDumpBytes = 1178, editDumpBytes = 1176;
    constexpr int editBufferKind = 6;
    constexpr int maxListed = 24;

    // Slots are padded to three digits, so 7 reads "007". With 30 slots the first 24 are listed,
    // followed by "and 6 more".
    juce::String slotList (const std::vector<int>& slots)
    {
        juce::StringArray names;
        for (size_t i = 0; i < slots.size() && i < (size_t) maxListed; ++i)
            names.add (juce::String (slots[i]).paddedLeft ('0', 3));

        auto text = names.joinIntoString (", ");
        if (slots.size() > (size_t) maxListed)
            text << " and " << (int) (slots.size() - (size_t) maxListed) << " more";
        return text;
    }
}

TransferClock& TransferClock::system()
{
    static SystemClock clock;
    return clock;
}

// Cancelled, gone and silent runs get an opening sentence before the counts; complete and
// incomplete ones are told apart by the counts and the list of missing slots alone. A report with
// no outcome yet, as during a run, gives an empty string.
juce::String TransferReport::text() const
{
    juce::String t;

    switch (outcome)
    {
        case Outcome::none: return {};
        case Outcome::cancelled: t << "Cancelled. "; break;
        case Outcome::instrumentGone: t << "The instrument's MIDI ports are gone. "; break;
        case Outcome::notAnswering: t << "The instrument stopped answering. "; break;
        case Outcome::complete:
        case Outcome::incomplete: break;
    }

    // The edit buffer's plan holds one entry without a real slot, so a count of programs would say
    // nothing here.
    if (kind == editBufferKind)
        return t + (done > 0 ? "The edit buffer arrived." : "The edit buffer did not arrive.");

    if (transmission)
    {
        if (verified)
            t << done << " of " << programs << " programs written and verified.";
        else
            t << done << " of " << programs << " programs sent.";
        if (couldNotVerify)
            t << " Could not verify: the instrument did not answer read-back requests.";
        if (! missing.empty())
            t << (verified ? " Failed: " : " Not sent: ") << slotList (missing) << ".";
        return t;
    }

    t << done << " of " << programs << " programs received.";
    if (! missing.empty())
        t << " Missing: " << slotList (missing) << ".";
    return t;
}

//==============================================================================
TransferSupervisor::TransferSupervisor (Hooks h)
    : hooks (std::move (h)), clockInUse (&TransferClock::system())
{
}

TransferSupervisor::~TransferSupervisor()
{
    // Stopped before the members go, so that no tick can run on a half-destroyed object.
    stopTimer();
}

void TransferSupervisor::setClock (TransferClock* c)
{
    // The supervisor keeps the bare pointer and does not own it: a clock set here must outlive its
    // use.
    clockInUse = c != nullptr ? c : &TransferClock::system();
}

// Asks for the message manager without creating one. Where there is none, or on another thread, no
// timer starts and tick() has to be called by hand for timeouts to be noticed.
void TransferSupervisor::startTicking()
{
    // Timers belong to the message thread; starts come from there.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
        startTimer (tickMs);
}

// Resets everything a former run left, including its late replies, so a run that is replaced ends
// without a call to finished. The caller holds the lock. The slots must be ascending, because
// replies are matched to them by binary search.
void TransferSupervisor::begin (Mode m, int k, std::vector<int> slots, double timeout)
{
    mode = m;
    kind = k;
    plan = std::move (slots);
    state.assign (plan.size(), 0);
    unanswered.assign (plan.size(), 0);
    current = 0;
    attempts = 0;
    timeoutMs = timeout;
    silentEntries = 0;
    anyReadBack = false;
    unverified = false;
    lateSlots.clear();
    lastAnswerAt = -1;
    answeredDuringEntry = false;

    report = {};
    report.kind = k;
    report.programs = (int) plan.size();
    report.transmission = m == Mode::verifying || m == Mode::plain;
    report.verified = m == Mode::verifying;
}

void TransferSupervisor::startReception (int k, std::vector<int> slots)
{
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        begin (Mode::receiving, k, std::move (slots), timeoutFor (programRequestBytes, programDumpBytes));
        // sendCurrent() reads plan[current], so an empty plan must end here. It counts as
        // complete, and finished is called before this method returns.
        if (plan.empty())
        {
            finish (TransferReport::Outcome::complete);
            return;
        }
        entryStartedAt = clock().nowMs();
        sendCurrent();
    }
    startTicking();
}

void TransferSupervisor::startEditBufferReception()
{
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        // The single entry -1 lets the edit buffer share the retry and timeout steps. Being
        // negative, it is kept out of the report's missing slots.
        begin (Mode::receivingEditBuffer, editBufferKind, { -1 }, timeoutFor (editRequestBytes, editDumpBytes));
        entryStartedAt = clock().nowMs();
        sendCurrent();
    }
    startTicking();
}

void TransferSupervisor::startVerifiedTransmission (int k, std::vector<int> slots)
{
    {
        // The timeout covers both directions: 1000 + 0.32 * (1178 + 7 + 1178) = 1756.16 ms.
        const std::lock_guard<std::recursive_mutex> l (lock);
        // The dump and the request go out before the read-back comes back.
        begin (Mode::verifying, k, std::move (slots),
               timeoutFor (programDumpBytes + programRequestBytes, programDumpBytes));
        if (plan.empty())
        {
            finish (TransferReport::Outcome::complete);
            return;
        }
        entryStartedAt = clock().nowMs();
        sendCurrent();
    }
    startTicking();
}

// Sends nothing and starts no timer: the caller paces the run, reports each program through
// plainProgramSent() and must close it with plainTransmissionEnded(), since tick() never ends a
// plain run.
void TransferSupervisor::startPlainTransmission (int k, std::vector<int> slots)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    begin (Mode::plain, k, std::move (slots), 0);
}

void TransferSupervisor::plainProgramSent (int entry)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    // Reports from outside a plain run, or for an entry beyond the plan, are ignored.
    if (mode == Mode::plain && entry >= 0 && (size_t) entry < state.size())
        state[(size_t) entry] = 1;
}

// Entries never reported as sent end up in the missing list. The mode is still plain when finish()
// runs, which is how the finished hook learns that the run was timer-paced.
void TransferSupervisor::plainTransmissionEnded (bool instrumentGone)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    if (mode != Mode::plain)
        return;

    for (auto& s : state)
        if (s == 0)
            s = 2;
    finish (instrumentGone ? TransferReport::Outcome::instrumentGone : TransferReport::Outcome::complete);
}

// Settles the report itself instead of calling finish(), which would call the finished hook and
// collect late replies. The timer is left to stop at its next tick, when it finds the run idle.
void TransferSupervisor::cancel()
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    if (mode == Mode::idle)
        return;

    for (auto& s : state)
        if (s == 0)
            s = 2;
    // A cancelled run has no late replies to wait for here: the reply on its
    // way is the state's business (it keeps the edit buffer).
    mode = Mode::idle;
    report.outcome = TransferReport::Outcome::cancelled;
    report.done = (int) std::count (state.begin(), state.end(), 1);
    report.missing.clear();
    for (size_t i = 0; i < plan.size(); ++i)
        if (state[i] == 2 && plan[i] >= 0)
            report.missing.push_back (plan[i]);
    lateSlots.clear();
}

bool TransferSupervisor::isRunning() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    return mode != Mode::idle;
}

bool TransferSupervisor::isVerifying() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    return mode == Mode::verifying;
}

//==============================================================================
void TransferSupervisor::sendCurrent()
{
    // Counted before sending, so attempts is 1 while the first request is out. The new sentAt
    // gives each try the full timeout.
    ++attempts;
    sentAt = clock().nowMs();
    // A slot is bank * 100 + program: 305 asks for bank 3, program 5.
    const int slot = plan[current];

    switch (mode)
    {
        case Mode::receiving:
            // Counts requests, not entries: a slot asked for three times is owed three replies,
            // and finish() carries over those that have not come.
            ++unanswered[current];
            if (hooks.requestProgram) hooks.requestProgram (slot / 100, slot % 100);
            break;
        case Mode::receivingEditBuffer:
            if (hooks.requestEditBuffer) hooks.requestEditBuffer();
            break;
        case Mode::verifying:
            // The write must go out before the request, or the read-back would show the old
            // contents. A retry repeats both.
            if (hooks.sendProgram) hooks.sendProgram ((int) current, slot);
            if (hooks.requestProgram) hooks.requestProgram (slot / 100, slot % 100);
            break;
        case Mode::idle:
        case Mode::plain:
            break;
    }
}

// Moves to the next pending entry and sends its request, or ends the run past the last one. It may
// run on the thread that delivered a dump as well as from a tick.
void TransferSupervisor::advance()
{
    ++current;
    attempts = 0;
    while (current < plan.size() && state[current] != 0)
        ++current;

    if (current >= plan.size())
    {
        // One missing entry is enough to make the run incomplete.
        const bool anyMissing = std::find (state.begin(), state.end(), 2) != state.end();
        finish (anyMissing ? TransferReport::Outcome::incomplete : TransferReport::Outcome::complete);
        return;
    }

    entryStartedAt = clock().nowMs();
    // Cleared for each entry, as entryFailed() uses it to tell a silent entry from one during
    // which something arrived.
    answeredDuringEntry = false;
    sendCurrent();
}

// Entries still pending become missing, the report is filled from the per-entry states, and the
// hook is called last, when the mode is already idle and the late replies are listed.
void TransferSupervisor::finish (TransferReport::Outcome outcome)
{
    for (auto& s : state)
        if (s == 0)
            s = 2;

    report.outcome = outcome;
    report.done = (int) std::count (state.begin(), state.end(), 1);
    report.missing.clear();
    for (size_t i = 0; i < plan.size(); ++i)
        if (state[i] == 2 && plan[i] >= 0)
            report.missing.push_back (plan[i]);
    report.couldNotVerify = unverified;
    if (unverified)
        report.verified = false;

    // Both flags depend on the mode, so they must be read before it is set to idle.
    const bool wasReceiving = mode == Mode::receiving;
    const bool endedByTimer = mode == Mode::plain;
    mode = Mode::idle;

    // Replies still on their way for the missing slots fill them when they come.
    if (wasReceiving && outcome != TransferReport::Outcome::instrumentGone)
        for (size_t i = 0; i < plan.size(); ++i)
            lateSlots.insert (lateSlots.end(), (size_t) unanswered[i], plan[i]);

    if (hooks.finished)
        hooks.finished (report, endedByTimer);
}

// Called when the last try of the current entry has timed out.
void TransferSupervisor::entryFailed()
{
    state[current] = 2;
    if (! answeredDuringEntry)
        ++silentEntries;

    // This can happen at the first entry only, since moving past it while verifying takes a
    // read-back. With ten programs, entry 0 counts as sent and continueUnverified gets 1.
    if (mode == Mode::verifying && ! anyReadBack)
    {
        // Nothing ever came back: writing on blind beats failing every slot.
        // The current program was sent; the rest go out at the plain pace.
        state[current] = 1;
        unverified = true;
        report.verified = false;
        const int next = (int) current + 1;
        if (hooks.progress)
            hooks.progress (plan[current]);
        if ((size_t) next >= plan.size())
        {
            finish (TransferReport::Outcome::complete);
            return;
        }
        // Set before the hook, so that plainProgramSent() calls made from then on are accepted.
        mode = Mode::plain;
        if (hooks.continueUnverified)
            hooks.continueUnverified (next);
        return;
    }

    // In a reception three silent entries mean nine unanswered requests, about 12.4 seconds. An
    // answer sets the count back to 0.
    if (silentEntries >= silentSlotsToGiveUp)
    {
        finish (TransferReport::Outcome::notAnswering);
        return;
    }

    advance();
}

// Acts only once the request has timed out; the early returns keep the timer going for a run in
// progress. Once the run is idle, it stops the timer.
void TransferSupervisor::tick()
{
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        const double now = clock().nowMs();

        if (mode == Mode::receiving || mode == Mode::receivingEditBuffer || mode == Mode::verifying)
        {
            if (now - sentAt < timeoutMs)
                return;

            // Asked only after a timeout, before spending another try. Without the hook the
            // instrument is taken to be present.
            if (hooks.instrumentPresent && ! hooks.instrumentPresent())
            {
                finish (TransferReport::Outcome::instrumentGone);
            }
            else if (attempts < triesPerSlot)
            {
                sendCurrent();
                return;
            }
            else
            {
                entryFailed();
            }
        }

        if (mode != Mode::idle)
            return;
    }

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
        stopTimer();
}

//==============================================================================
int TransferSupervisor::findAtOrAfterCurrent (int slot) const
{
    // The start is capped at the plan's end, so the search stays in range once the last entry has
    // been passed. The result is an index into the whole plan, or -1.
    const auto from = plan.begin() + (std::ptrdiff_t) std::min (current, plan.size());
    const auto it = std::lower_bound (from, plan.end(), slot);
    return it != plan.end() && *it == slot ? (int) (it - plan.begin()) : -1;
}

int TransferSupervisor::findAnywhere (int slot) const
{
    const auto it = std::lower_bound (plan.begin(), plan.end(), slot);
    return it != plan.end() && *it == slot ? (int) (it - plan.begin()) : -1;
}

// Sorts an arriving dump by the mode of the run. Example for a reception of slots 0 to 3 waiting
// for 1: a dump for 3 marks 1 and 2 missing and ends the run with 2 done. If the one request for 1
// is answered later, the idle branch stores it, leaves only 2 missing and raises done to 3.
TransferSupervisor::Disposition TransferSupervisor::programDumpArrived (int bank, int program, const ByteArray& record)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    const int slot = bank * 100 + program;
    const double now = clock().nowMs();

    if (mode == Mode::receiving)
    {
        lastAnswerAt = now;
        answeredDuringEntry = true;
        silentEntries = 0;

        // Stops at zero, so a repeated or unrequested dump cannot make the count negative.
        if (const int at = findAnywhere (slot); at >= 0 && unanswered[(size_t) at] > 0)
            --unanswered[(size_t) at];

        if (const int at = findAtOrAfterCurrent (slot); at >= 0)
        {
            // Slots it jumped over (an answer for a later one) did not come.
            for (size_t i = current; i < (size_t) at; ++i)
                state[i] = 2;

            state[(size_t) at] = 1;
            current = (size_t) at;
            // Stored before anyone hears of it: the end of the run is told last.
            const auto disposition = kind == 1 ? Disposition::storeAndShow : Disposition::storeInSlot;
            store (bank, program, record, disposition);
            if (hooks.progress)
                hooks.progress (slot);
            advance();
            return disposition;
        }

        // The current request keeps its running timeout, as this dump does not answer it.
        if (const int at = findAnywhere (slot); at >= 0)
            state[(size_t) at] = 1;   // a late answer to an earlier request, after its retry or skip
        else if (kind == 1)
            return Disposition::notOurs;   // while one program is awaited, another is a program of its own

        // Asked for or not, a bank reception stores every program in the slot it names.
        store (bank, program, record, Disposition::storeInSlot);
        return Disposition::storeInSlot;
    }

    if (mode == Mode::verifying)
    {
        const int at = findAnywhere (slot);
        if (at < 0)
            return Disposition::notOurs;

        // Returns before the answer flags are touched, so a stale read-back neither proves the
        // current entry nor resets the silent count.
        if ((size_t) at != current)
            return Disposition::swallow;   // the read-back of an earlier try

        lastAnswerAt = now;
        answeredDuringEntry = true;
        anyReadBack = true;
        silentEntries = 0;

        // A mismatch is retried at once, without waiting for the timeout; a missing hook counts as
        // a mismatch. After the third try the entry fails, but the run goes on, since the
        // instrument did answer.
        if (hooks.readBackMatches && hooks.readBackMatches (at, record))
        {
            state[current] = 1;
            if (hooks.progress)
                hooks.progress (slot);
            advance();
        }
        else if (attempts < triesPerSlot)
        {
            sendCurrent();
        }
        else
        {
            state[current] = 2;
            if (hooks.progress)
                hooks.progress (slot);
            advance();
        }
        return Disposition::swallow;
    }

    if (mode == Mode::idle && ! lateSlots.empty())
    {
        if (const auto it = std::lower_bound (lateSlots.begin(), lateSlots.end(), slot); it != lateSlots.end() && *it == slot)
        {
            // Removes one owed reply. If the slot is owed another, that dump is stored too, but
            // done rises only while the slot is still listed as missing.
            lateSlots.erase (it);
            auto& m = report.missing;
            if (const auto was = std::find (m.begin(), m.end(), slot); was != m.end())
            {
                m.erase (was);
                ++report.done;
            }
            // Filling the last gap turns an incomplete report into a complete one, without a
            // second call to finished. Other outcomes stay as they are.
            if (m.empty() && report.outcome == TransferReport::Outcome::incomplete)
                report.outcome = TransferReport::Outcome::complete;
            store (bank, program, record, Disposition::storeInSlot);
            return Disposition::storeInSlot;
        }
    }

    return Disposition::notOurs;
}

void TransferSupervisor::editBufferDumpArrived()
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    // An edit buffer dump outside such a run changes nothing here.
    if (mode != Mode::receivingEditBuffer)
        return;

    lastAnswerAt = clock().nowMs();
    state[0] = 1;
    finish (TransferReport::Outcome::complete);
}

void TransferSupervisor::store (int bank, int program, const ByteArray& record, Disposition how)
{
    if (hooks.storeProgram)
        hooks.storeProgram (bank, program, record, how == Disposition::storeAndShow);
}

TransferReport TransferSupervisor::getReport() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    return report;
}

void TransferSupervisor::forgetLateReply (int slot)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    // Drops every reply owed for the slot, not just one, and keeps the rest in order. With no run
    // active, the next dump for it is then notOurs.
    lateSlots.erase (std::remove (lateSlots.begin(), lateSlots.end(), slot), lateSlots.end());
}

std::vector<int> TransferSupervisor::missingSlots() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    return report.missing;
}
