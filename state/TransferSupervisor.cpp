/*
 * Moves a plan of slots to or from the instrument, one entry at a time. A start method loads the
 * plan and, except for plain runs, sends the first request; from then on arriving dumps and timer
 * ticks push the run forward. Each dump is first matched against the queue of replies still owed,
 * then settles an entry as done or missing, after which advance() requests the next or finish()
 * fills the report and goes idle. Plain runs are only recorded here, their sender paces them.
 * Helpers that touch the run expect their caller to hold the lock.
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

    // These sizes only feed timeoutFor(). A program request and its dump are 7 + 1178 = 1185
    // bytes, so the timeout is 1000 + 0.32 * 1185 = 1379.2 ms; a verified write adds the outgoing
    // dump and gets 1756.16 ms.
    constexpr int programRequestBytes = 7, editRequestBytes = 5;
    constexpr int programDumpBytes = 1178, editDumpBytes = 1176;
    constexpr int editBufferKind = 6;
    constexpr int maxListed = 24;
    constexpr std::size_t comparedBytes = 1022;

    // Pads slots to three digits and cuts long lists: slot 7 reads "007", and 30 slots give the
    // first 24 followed by "and 6 more".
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
    // Built on first use and kept until the program exits, so a pointer to it stays valid for
    // every supervisor.
    static SystemClock clock;
    return clock;
}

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

    // The edit buffer's plan entry is -1, which is never listed as missing, so done alone tells
    // whether it arrived.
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
    // Stops the callbacks while the lock and the run's state still exist, since tick() uses both.
    stopTimer();
}

// The clock is not owned: whoever passes one must keep it alive until it is replaced or the
// supervisor is gone.
void TransferSupervisor::setClock (TransferClock* c)
{
    clockInUse = c != nullptr ? c : &TransferClock::system();
}

void TransferSupervisor::startTicking()
{
    // Timers belong to the message thread; starts come from there.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
        startTimer (tickMs);
}

// The size checks come first because std::equal would otherwise read past a short record. An empty
// record, such as the one noted when there is no sendProgram hook, therefore never matches.
bool TransferSupervisor::readBackMatches (const ByteArray& written, const ByteArray& readBack)
{
    return written.size() >= comparedBytes && readBack.size() >= comparedBytes
           && std::equal (written.begin(), written.begin() + (std::ptrdiff_t) comparedBytes, readBack.begin());
}

// Resets everything that belongs to a single run but leaves owed alone. Raising run is what makes
// isRunOver() true for the requests of earlier runs. The slots must be ascending, because the find
// methods search the plan by halves.
void TransferSupervisor::begin (Mode m, int k, std::vector<int> slots, double timeout)
{
    // Replies still owed to earlier runs stay owed: they are dropped when they come.
    ++run;
    mode = m;
    kind = k;
    plan = std::move (slots);
    state.assign (plan.size(), 0);
    current = 0;
    attempts = 0;
    timeoutMs = timeout;
    silentEntries = 0;
    anyReadBack = false;
    unverified = false;
    lastAnswerAt = -1;
    answeredDuringEntry = false;
    lastWritten.clear();
    earlierTryReadBack.reset();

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
        // With nothing to ask for, sendCurrent() would read past the end of the plan, so an empty
        // run reports complete at once and no timer is started.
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
        // The plan holds the single entry -1, so the run has one state to settle while the
        // report's missing list, which takes only slots from 0 up, stays empty.
        begin (Mode::receivingEditBuffer, editBufferKind, { -1 }, timeoutFor (editRequestBytes, editDumpBytes));
        entryStartedAt = clock().nowMs();
        sendCurrent();
    }
    startTicking();
}

void TransferSupervisor::startVerifiedTransmission (int k, std::vector<int> slots)
{
    {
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

// Sends nothing and starts no timer. The run stays in plain mode, even with an empty plan, until
// plainTransmissionEnded(), cancel() or another start.
void TransferSupervisor::startPlainTransmission (int k, std::vector<int> slots)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    begin (Mode::plain, k, std::move (slots), 0);
}

void TransferSupervisor::plainProgramSent (int entry)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    // The mode check drops calls that come in after a cancel or once another kind of run has
    // begun.
    if (mode == Mode::plain && entry >= 0 && (size_t) entry < state.size())
        state[(size_t) entry] = 1;
}

// Also ends a verified run that entryFailed() turned into a plain one. Entries never reported as
// sent count as missing: with 5 planned and 3 sent, the report says 3 done and lists the other 2.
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

// Fills the report much as finish() does, but does not call the finished hook. When idle it
// returns early, so the last run's outcome is not overwritten. The timer is left to the next tick,
// which finds the mode idle and stops it.
void TransferSupervisor::cancel()
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    if (mode == Mode::idle)
        return;

    for (auto& s : state)
        if (s == 0)
            s = 2;
    // What it still waits for is owed to an ended run from now on.
    mode = Mode::idle;
    report.outcome = TransferReport::Outcome::cancelled;
    report.done = (int) std::count (state.begin(), state.end(), 1);
    report.missing.clear();
    for (size_t i = 0; i < plan.size(); ++i)
        if (state[i] == 2 && plan[i] >= 0)
            report.missing.push_back (plan[i]);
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
    // Counted before owe() runs, so an entry's first request is recorded as attempt 1, and
    // programDumpArrived() can tell the replies of its tries apart.
    ++attempts;
    sentAt = clock().nowMs();
    const int slot = plan[current];

    switch (mode)
    {
        case Mode::receiving:
            owe (slot);
            // Splits the slot back into bank and program: 107 becomes bank 1, program 7.
            if (hooks.requestProgram) hooks.requestProgram (slot / 100, slot % 100);
            break;
        case Mode::receivingEditBuffer:
            owe (editBufferSlot);
            if (hooks.requestEditBuffer) hooks.requestEditBuffer();
            break;
        case Mode::verifying:
            // A retry's read-back verifies the retry: what came of an earlier
            // try is told apart by the order of the replies.
            earlierTryReadBack.reset();
            // The dump must go out before the request, or the read-back would show the slot's old
            // contents. The copy kept in the owed entry is what its reply is compared with, even
            // if a later try replaces lastWritten.
            lastWritten = hooks.sendProgram ? hooks.sendProgram ((int) current, slot) : ByteArray();
            owe (slot, lastWritten);
            if (hooks.requestProgram) hooks.requestProgram (slot / 100, slot % 100);
            break;
        case Mode::idle:
        case Mode::plain:
            break;
    }
}

// Expects the current entry to be settled already. It requests the next pending one, or ends the
// run, as incomplete if any entry is marked 2.
void TransferSupervisor::advance()
{
    ++current;
    attempts = 0;
    earlierTryReadBack.reset();
    while (current < plan.size() && state[current] != 0)
        ++current;

    if (current >= plan.size())
    {
        const bool anyMissing = std::find (state.begin(), state.end(), 2) != state.end();
        finish (anyMissing ? TransferReport::Outcome::incomplete : TransferReport::Outcome::complete);
        return;
    }

    entryStartedAt = clock().nowMs();
    answeredDuringEntry = false;
    sendCurrent();
}

// Whatever is still pending becomes missing, so done and missing together account for the plan.
// The report is complete and the mode idle before the finished hook hears of it.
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

    // Has to be read before the mode is reset below.
    const bool endedByTimer = mode == Mode::plain;
    // What it still waits for is owed to an ended run from now on.
    mode = Mode::idle;

    if (hooks.finished)
        hooks.finished (report, endedByTimer);
}

// Called once the last try of an entry has timed out with no read-back left to judge.
void TransferSupervisor::entryFailed()
{
    state[current] = 2;
    if (! answeredDuringEntry)
        ++silentEntries;

    // Only the first entry can get here: a verified run moves past an entry only after some
    // read-back has come, and that sets anyReadBack.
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
        // A plan of one program ends here, since nothing is left to continue with.
        if ((size_t) next >= plan.size())
        {
            finish (TransferReport::Outcome::complete);
            return;
        }
        // Set before the hook, because plainProgramSent() and plainTransmissionEnded() are ignored
        // in any other mode.
        mode = Mode::plain;
        if (hooks.continueUnverified)
            hooks.continueUnverified (next);
        return;
    }

    // Any dump that counts as an answer resets the count, so the silent entries must be
    // consecutive. In a bank reception that is 3 entries of 3 tries at 1379.2 ms, about 12.4
    // seconds before giving up.
    if (silentEntries >= silentSlotsToGiveUp)
    {
        finish (TransferReport::Outcome::notAnswering);
        return;
    }

    advance();
}

void TransferSupervisor::tick()
{
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        const double now = clock().nowMs();

        if (mode == Mode::receiving || mode == Mode::receivingEditBuffer || mode == Mode::verifying)
        {
            // Returning here keeps the timer running. As ticks come every 50 ms, a timeout may be
            // noticed up to about that much late.
            if (now - sentAt < timeoutMs)
                return;

            // Asked only after a timeout, so a run whose answers keep coming never checks the
            // ports. Without the hook the instrument counts as present.
            if (hooks.instrumentPresent && ! hooks.instrumentPresent())
            {
                finish (TransferReport::Outcome::instrumentGone);
            }
            else if (mode == Mode::verifying && earlierTryReadBack.has_value())
            {
                // Nothing followed the earlier try's read-back: its request
                // was the lost one, and that was the latest try's reply.
                const auto readBack = std::move (*earlierTryReadBack);
                // The record was moved to a local first because judgeReadBack() may send again or
                // advance, and both reset this optional.
                earlierTryReadBack.reset();
                judgeReadBack (lastWritten, readBack);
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

        // A plain run also keeps the timer going; only an idle supervisor stops it.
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
    // The search relies on the ascending plan. With slots 3, 5, 9 and current at 1, slot 9 gives
    // 2, while slot 3 gives -1 because it lies behind. The min() keeps the start inside the plan
    // once current has passed the end.
    const auto from = plan.begin() + (std::ptrdiff_t) std::min (current, plan.size());
    const auto it = std::lower_bound (from, plan.end(), slot);
    return it != plan.end() && *it == slot ? (int) (it - plan.begin()) : -1;
}

int TransferSupervisor::findAnywhere (int slot) const
{
    const auto it = std::lower_bound (plan.begin(), plan.end(), slot);
    return it != plan.end() && *it == slot ? (int) (it - plan.begin()) : -1;
}

void TransferSupervisor::owe (int slot, ByteArray written)
{
    // Appended in sending order, which takeOwed() depends on. Entry and attempt are read from the
    // run's state, so both must be up to date before the call.
    owed.push_back ({ slot, run, current, attempts, std::move (written), clock().nowMs() });
    if (owed.size() > maxOwed)
        owed.pop_front();
}

void TransferSupervisor::forgetLostReplies()
{
    if (owed.empty())
        return;
    // Silence counts from the later of the newest request and the last dump: with a request at
    // 10,000 ms and a dump at 12,000 ms, the queue is cleared once the clock passes 42,000 ms.
    const double quietSince = std::max (owed.back().askedAt, lastDumpAt);
    if (clock().nowMs() - quietSince > owedForMs)
        owed.clear();
}

// Takes the oldest request for the slot and discards those sent before it. With 5, 6 and 7 owed, a
// dump of 6 removes 5 and 6 and leaves 7; a dump of 8 returns nothing and leaves the queue as it
// was.
std::optional<TransferSupervisor::Owed> TransferSupervisor::takeOwed (int slot)
{
    forgetLostReplies();
    const auto it = std::find_if (owed.begin(), owed.end(), [slot] (const Owed& o) { return o.slot == slot; });
    if (it == owed.end())
        return std::nullopt;

    // Answered in order: what was asked before it and is still owed was lost.
    auto reply = std::move (*it);
    owed.erase (owed.begin(), it + 1);
    return reply;
}

// Settles the current entry or tries it again. A third mismatch marks it missing, yet progress is
// still reported and the run goes on, as a wrong answer is not a silent one.
void TransferSupervisor::judgeReadBack (const ByteArray& written, const ByteArray& record)
{
    const int slot = plan[current];

    if (readBackMatches (written, record))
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
}

TransferSupervisor::Disposition TransferSupervisor::programDumpArrived (int bank, int program, const ByteArray& record)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    const int slot = bank * 100 + program;
    const double now = clock().nowMs();

    // The run that asked for it has ended: dropped, unless a reception is
    // asking for that very slot now, which takes the instrument's answer.
    const auto reply = takeOwed (slot);
    // Must follow takeOwed(): that call measures the silence up to this dump, and setting the time
    // first would make the silence zero, so stale requests would never expire.
    lastDumpAt = now;
    if (reply.has_value() && isRunOver (*reply)
        && ! (mode == Mode::receiving && current < plan.size() && plan[current] == slot))
        return Disposition::swallow;

    if (mode == Mode::receiving)
    {
        lastAnswerAt = now;
        answeredDuringEntry = true;
        silentEntries = 0;

        // An answer may skip ahead. With 100 to 103 planned and 100 awaited, a dump of 102 marks
        // 100 and 101 missing and 102 done, then 103 is requested. Should 100 still come before
        // the run ends, the search of the whole plan below turns it into done.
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
        // Owed to nobody: a dump of a planned slot is still swallowed during verification, while
        // one of any other slot is left to the caller.
        if (! reply.has_value())
            return at < 0 ? Disposition::notOurs : Disposition::swallow;

        if (reply->entry != current)
            return Disposition::swallow;   // the read-back of an earlier program

        lastAnswerAt = now;
        answeredDuringEntry = true;
        anyReadBack = true;
        silentEntries = 0;

        // Say try 1 timed out and try 2 is out: the first dump is matched to try 1 and held. A
        // second dump is then judged as try 2's; if none comes in time, tick() judges the held one
        // against the latest write.
        if (reply->attempt < attempts)
        {
            // An earlier try's read-back: it says nothing about the retry,
            // which goes on waiting, a full timeout from now.
            earlierTryReadBack = record;
            sentAt = now;
            return Disposition::swallow;
        }

        earlierTryReadBack.reset();
        judgeReadBack (reply->written, record);
        return Disposition::swallow;
    }

    // Owed to this run, which no longer reads back (it went on unverified).
    return reply.has_value() ? Disposition::swallow : Disposition::notOurs;
}

// Uses up the owed reply, so call it once per dump. It is true when nothing was owed, when the
// request belongs to the current run, or when an edit buffer reception is waiting, whichever run
// asked.
bool TransferSupervisor::takesEditBufferDump()
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    const auto reply = takeOwed (editBufferSlot);
    lastDumpAt = clock().nowMs();
    return ! (reply.has_value() && isRunOver (*reply)) || mode == Mode::receivingEditBuffer;
}

// Does nothing unless an edit buffer reception is waiting, so it can follow every edit buffer dump
// that is used.
void TransferSupervisor::editBufferDumpArrived()
{
    const std::lock_guard<std::recursive_mutex> l (lock);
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

// Requests of the run in progress stay owed, since its replies still have to be matched in order.
void TransferSupervisor::forgetLateReply (int slot)
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    owed.erase (std::remove_if (owed.begin(), owed.end(), [&] (const Owed& o) { return o.slot == slot && isRunOver (o); }),
                owed.end());
}

// Applies the same silence rule as forgetLostReplies() but, being const, only reports 0 and leaves
// the expired entries in the queue.
int TransferSupervisor::owedReplies() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    const double quietSince = owed.empty() ? 0.0 : std::max (owed.back().askedAt, lastDumpAt);
    return owed.empty() || clock().nowMs() - quietSince > owedForMs ? 0 : (int) owed.size();
}

std::vector<int> TransferSupervisor::missingSlots() const
{
    const std::lock_guard<std::recursive_mutex> l (lock);
    return report.missing;
}
