// Supervised transfers against the emulated instrument on simulated time:
// lost and late replies, vanished ports, a failing memory, read-back verified
// bank writes over a 5-pin cable. No test waits for a timeout in real time:
// the clock and the supervisor's ticks are driven here.

#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/EmulatedProphet6.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace
{
    using Outcome = TransferReport::Outcome;

    // Stands in for an open editor, so the state keeps its update words.
    struct Listening : MidiCntrStateListener
    {
        // Registers on construction and removes itself on destruction, so the state it refers to
        // must outlive it. In the fixture the member order sees to that.
        explicit Listening (MidiCntrState& s) : state (s) { state.addListener (this); }
        ~Listening() override { state.removeListener (this); }
        void handle_Update (MidiCntrState*) override {}
        MidiCntrState& state;
    };

    // A program request is 7 bytes with 0x05 at index 3. Bytes 4 and 5 then hold bank and program,
    // which slotOfRequest relies on.
    bool isProgramRequest (const ByteArray& m) { return m.size() == 7 && m[3] == 0x05; }
    // Length and command byte together tell a dump from the short request, so the tests can count
    // writes and read-back requests separately in one list of received messages.
    bool isProgramDump (const ByteArray& m) { return m.size() == 1178 && m[3] == 0x02; }
    // Slots are numbered bank * 100 + program: bytes 3 and 40 give 340. The length is not checked
    // here, so call it after isProgramRequest has said yes.
    int slotOfRequest (const ByteArray& m) { return m[4] * 100 + m[5]; }

    // Counts the requests per slot, so predicates can drop "the first reply
    // of slot s" or "every reply of slot s".
    class RequestCounter
    {
    public:
        // Returns the count including this request, so the first one for a slot gives 1. Asking is
        // also counting: in the predicates this call stands last in the && chain, so that requests
        // of other kinds or slots are not counted.
        int seen (const ByteArray& request)
        {
            // The emulated instrument calls the predicates while it handles messages, which need
            // not be on the test's thread, so the map is locked.
            const std::lock_guard<std::mutex> l (lock);
            return ++counts[slotOfRequest (request)];
        }

    private:
        std::mutex lock;
        std::map<int, int> counts;
    };

    // Connects a state to the emulated instrument through virtual ports, with both on one
    // hand-driven clock. A test starts a transfer, then moves time with runToEnd, driveUntil or
    // drain. These let the message traffic settle before each step of the clock, so the outcome
    // depends on simulated time and not on how fast the threads run.
    class Transfers : public ::testing::Test
    {
    protected:
        Transfers()
        {
            // State and instrument must share the clock: the timeouts of the one are measured
            // against the reply delays of the other.
            state.setTransferClock (&clock);
            synth.setClock (&clock);
            // 2 and 3 are the places, counted from one, of the instrument's ports in the order
            // makePorts creates them. The decoys in front make a wrong index pick a wrong port.
            state.Activate_MIDI_IN (2);
            state.midiOut->Activate_Port (3);
            // Taking the update words also empties the list, so a test sees none that were posted
            // during this setup.
            state.takeUpdates();
        }

        // Runs before the members are destroyed, so a transfer that a failed assertion left active
        // is cancelled while state, instrument and ports still exist.
        ~Transfers() override { state.CancelTransfer(); }

        // Returns its argument so that it can serve as the initialiser of the member ports. That
        // places the creation of the ports after platform and before synth, which is given two of
        // them by name.
        static VirtualMidiPlatform& makePorts (VirtualMidiPlatform& p)
        {
            p.createInput ("Decoy In");
            p.createInput ("Prophet 6 Out");
            p.createOutput ("Decoy Out A");
            p.createOutput ("Decoy Out B");
            p.createOutput ("Prophet 6 In");
            return p;
        }

        // Until nothing moves any more: requests sent, answered (or waiting
        // for the simulated clock), replies handed to the state.
        void settle()
        {
            // One round follows a message along its path: out of the state, through the
            // instrument, back into the state. A delivered reply can make the state send the next
            // request, so rounds repeat until one of them leaves the counters unchanged. The limit
            // on rounds bounds an exchange that would never end.
            for (int round = 0; round < 100000; ++round)
            {
                // Dropped replies count as movement too: a request whose answer is suppressed has
                // still been handled in this round.
                const int before = synth.getNumReceivedMessages() + synth.getNumReplies() + synth.getNumDroppedReplies();
                platform.findOutput ("Prophet 6 In")->waitUntilIdle (5000);
                synth.waitUntilIdleOrWaitingForClock (5000);
                platform.findInput ("Prophet 6 Out")->waitUntilDelivered (5000);
                const int after = synth.getNumReceivedMessages() + synth.getNumReplies() + synth.getNumDroppedReplies();
                if (after == before)
                    return;
            }
        }

        // Drives the run to its report on simulated time; the simulated
        // milliseconds it took, or -1 when it had not ended after maxMs.
        double runToEnd (double maxMs = 3.0e6)
        {
            // The result is simulated time and may be 0 when the run ends without the clock having
            // to move. Callers therefore check for >= 0, and -1 alone means failure.
            const double start = clock.nowMs();
            for (;;)
            {
                settle();
                // Both conditions are needed: the report must have an outcome and the transfer
                // must no longer be active. They are read after settling, when no reply is halfway
                // through the state.
                if (state.getTransferReport().outcome != Outcome::none && ! state.transferActive)
                    return clock.nowMs() - start;
                // The default limit of 3.0e6 ms is 50 simulated minutes. It bounds a run that
                // never reports, without any real waiting for a timeout.
                if (clock.nowMs() - start > maxMs)
                    return -1;
                // The clock moves first and the tick follows, so the supervisor judges its
                // timeouts by the new time. Steps of tickMs match the interval it expects between
                // ticks.
                clock.advance (TransferSupervisor::tickMs);
                state.Transfer_Tick();
            }
        }

        // Drives simulated time until the condition holds; false after maxMs.
        bool driveUntil (const std::function<bool()>& condition, double maxMs = 60000)
        {
            // Unlike runToEnd this does not look at the transfer itself, so it can stop in the
            // middle of one. The condition is tested before the clock first moves: if it already
            // holds, no simulated time passes.
            const double start = clock.nowMs();
            for (;;)
            {
                settle();
                if (condition())
                    return true;
                if (clock.nowMs() - start > maxMs)
                    return false;
                clock.advance (TransferSupervisor::tickMs);
                state.Transfer_Tick();
            }
        }

        bool synthWasAskedFor (int slot) const
        {
            const auto all = synth.getReceivedMessages();
            return std::any_of (all.begin(), all.end(), [slot] (const ByteArray& m) { return isProgramRequest (m) && slotOfRequest (m) == slot; });
        }

        // Lets replies still on their way arrive, on simulated time.
        void drain (double ms)
        {
            // Keeps ticking although the run may be over, so that the handling of late replies is
            // exercised just as it would be with the timer running.
            for (double t = 0; t < ms; t += TransferSupervisor::tickMs)
            {
                settle();
                clock.advance (TransferSupervisor::tickMs);
                state.Transfer_Tick();
            }
            // The last step of the loop moved the clock after settling, so replies that became due
            // in that step still have to be delivered.
            settle();
        }

        // Compares content, not origin. It shows that a slot was received only if the library held
        // something else there before, which is why tests first fill the bank with other programs.
        bool slotHoldsInstruments (int bank, int program) const
        {
            return state.banks[(size_t) bank]->GetData (program) == synth.getProgram (bank, program);
        }

        // The slots of the bank whose content did not come from the instrument.
        std::vector<int> slotsNotReceived (int bank) const
        {
            // Collected in ascending order, so the result can be compared directly with the
            // report's list of missing slots.
            std::vector<int> slots;
            for (int p = 0; p < 100; ++p)
                if (! slotHoldsInstruments (bank, p))
                    slots.push_back (bank * 100 + p);
            return slots;
        }

        std::vector<ByteArray> sysexReceived() const
        {
            // Works on a copy, so the instrument's own record stays complete. The test for an
            // empty message comes first because m[0] may not be read on one.
            auto all = synth.getReceivedMessages();
            all.erase (std::remove_if (all.begin(), all.end(), [] (const ByteArray& m) { return m.empty() || m[0] != 0xF0; }), all.end());
            return all;
        }

        // The order of these members matters, as they are built from top to bottom and destroyed
        // in reverse. The ports exist before the instrument attaches to them, the platform is
        // installed before the state is built, and the clock outlives the state that holds a
        // pointer to it.
        TempSettingsFolder folder;
        VirtualMidiPlatform platform;
        VirtualMidiPlatform& ports = makePorts (platform);
        EmulatedProphet6 synth { platform, "Prophet 6 Out", "Prophet 6 In" };
        ScopedMidiPlatform installed { platform };
        ManualTransferClock clock;
        MidiCntrState state;
        // Must stay after state: it registers with it when built and has to leave it before it is
        // destroyed.
        Listening editor { state };
    };

    // Bank 1 of the library starts different from the instrument's.
    constexpr int bank = 1;
}

// Each case loses some replies, compares the report with what the library really holds, then asks
// for the missing slots alone. The cases share one state, so each pass must undo its predicate and
// its records.
TEST_F (Transfers, LostRepliesAreAskedForAgainAndASilentSlotIsSkippedAndReported)
{
    struct Case
    {
        const char* name;
        std::set<int> slots;   // slots whose replies are dropped
        int drops;             // how many replies of each (3 = every try)
        // The slots the report is expected to name, in ascending order. It is empty when a later
        // try brings the program after all.
        std::vector<int> missing;
    };
    // With 1 or 2 drops a slot still has a try left and arrives; with 3 it is given up. Slots 100
    // and 199 cover the first and the last program of the bank.
    const Case cases[] = {
        { "one lost reply", { 110 }, 1, {} },
        { "several lost replies", { 100, 103, 150, 199 }, 2, {} },
        { "every reply of one slot", { 142 }, 3, { 142 } },
        { "every reply of two slots", { 100, 199 }, 3, { 100, 199 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Programs from another bank of the instrument's initial set overwrite what the previous
        // case received. Otherwise a slot that never arrived would still match the instrument.
        for (int p = 0; p < 100; ++p)
            state.banks[bank]->SetData (p, EmulatedProphet6::initialProgram (9, p));

        RequestCounter counter;
        // For { 103 } with drops = 2, the first two requests count 1 and 2 and lose their replies;
        // the third counts 3 and is answered.
        synth.setDropPredicate ([&] (const ByteArray& r) {
            return isProgramRequest (r) && c.slots.count (slotOfRequest (r)) > 0 && counter.seen (r) <= c.drops;
        });

        state.Receive_Bank_PRG (bank);
        ASSERT_GE (runToEnd(), 0) << "it ends by itself";

        const auto report = state.getTransferReport();
        EXPECT_EQ (report.missing, c.missing);
        EXPECT_EQ (report.programs, 100);
        EXPECT_EQ (report.done, 100 - (int) c.missing.size());
        EXPECT_EQ (report.outcome, c.missing.empty() ? Outcome::complete : Outcome::incomplete);
        // Compares the library itself with the instrument, independently of the report's own
        // bookkeeping.
        EXPECT_EQ (slotsNotReceived (bank), c.missing) << "the report names exactly the slots that did not come";

        const auto words = state.takeUpdates();
        // Guards the access to the last but one word below. The order matters as well: the new
        // bank contents are announced before the end of the transfer.
        ASSERT_GE (words.size(), 2u);
        EXPECT_EQ (words[words.size() - 2], UpdateWords::bankContents);
        EXPECT_EQ (words.back(), UpdateWords::transferFinished);

        // "Request the missing ones" completes the bank and asks for nothing else.
        synth.setDropPredicate ({});
        // Empties the record of requests, so that what is collected below comes from
        // Receive_Missing alone.
        synth.clearReceived();
        // Returns false when the last report names no missing slot. There is then no new run to
        // wait for, so runToEnd is called only in the other case.
        EXPECT_EQ (state.Receive_Missing(), ! c.missing.empty());
        if (! c.missing.empty())
        {
            ASSERT_GE (runToEnd(), 0);
            EXPECT_EQ (state.getTransferReport().outcome, Outcome::complete);
            EXPECT_TRUE (state.getTransferReport().missing.empty());
            std::vector<int> asked;
            for (const auto& m : synth.getReceivedMessages())
                if (isProgramRequest (m))
                    asked.push_back (slotOfRequest (m));
            EXPECT_EQ (asked, c.missing);
        }
        EXPECT_TRUE (slotsNotReceived (bank).empty());
        synth.clearReceived();
    }
}

// How many slots arrive in time is left open. What must hold is that report and library agree, and
// that nothing changes any more once the run has ended.
TEST_F (Transfers, RepliesSlowerThanTheTimeoutFillTheirSlotsWhileTheRunLasts)
{
    for (int p = 0; p < 100; ++p)
        state.banks[bank]->SetData (p, EmulatedProphet6::initialProgram (9, p));
    const auto panel = state.editBuffer->Patch_Get();
    synth.setReplyDelayMs (2500);   // well past the timeout of about 1.4 s

    state.Receive_Bank_PRG (bank);
    ASSERT_GE (runToEnd(), 0);
    // A copy taken at the end of the run, against which the bank is compared after the late
    // replies have come in.
    const auto atEnd = state.banks[bank]->GetBankData();
    const int repliesAtEnd = synth.getNumReplies();
    drain (20000);
    // Without this check the comparison below would also pass if no reply had come after the end,
    // and would prove nothing.
    EXPECT_GT (synth.getNumReplies(), repliesAtEnd) << "replies came after the end";
    EXPECT_EQ (state.banks[bank]->GetBankData(), atEnd);

    // What came late in the run filled its slot and left the report; what
    // came after its end was dropped: the report still names what is missing.
    const auto report = state.getTransferReport();
    // Evaluated after the drain: had a reply from after the end been stored, its slot would be in
    // the report but no longer in this list.
    EXPECT_EQ (report.missing, slotsNotReceived (bank));
    EXPECT_EQ (report.done + (int) report.missing.size(), 100);
    EXPECT_GT (report.done, 0);
    EXPECT_EQ (state.editBuffer->Patch_Get(), panel) << "late replies never reach the panel";
}

TEST_F (Transfers, SingleProgramAndEditBufferAreRetried)
{
    state.Program_Param_Set (19, 77);
    RequestCounter counter;
    // Loses the reply to the first request only, so the program has to arrive through a retry.
    synth.setDropPredicate ([&] (const ByteArray& r) { return isProgramRequest (r) && counter.seen (r) == 1; });
    ASSERT_TRUE (state.Receive_Program (2, 37));
    ASSERT_GE (runToEnd(), 0);
    EXPECT_EQ (state.getTransferReport().outcome, Outcome::complete);
    EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (2, 37));
    // Receiving a single program also makes it the current one: bank 2, program 37 gives 237.
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 237);

    // The edit buffer request is 5 bytes with 0x06 at index 3 and names no slot. No counter is
    // used, so each try is lost.
    synth.setDropPredicate ([] (const ByteArray& r) { return r.size() == 5 && r[3] == 0x06; });
    // The panel holds program 237 from the step before. A different program in the instrument's
    // edit buffer makes the later arrival visible.
    synth.setEditBuffer (synth.getProgram (7, 7));
    ASSERT_TRUE (state.Receive_Edit_Buffer());
    ASSERT_GE (runToEnd(), 0);
    EXPECT_EQ (state.getTransferReport().outcome, Outcome::incomplete);
    EXPECT_EQ (state.getTransferReport().text(), "The edit buffer did not arrive.");
    // One lost program reply from the first part, and one for each of the three tries for the edit
    // buffer.
    EXPECT_EQ (synth.getNumDroppedReplies(), 1 + 3);

    synth.setDropPredicate ({});
    ASSERT_TRUE (state.Receive_Edit_Buffer());
    ASSERT_GE (runToEnd(), 0);
    EXPECT_EQ (state.getTransferReport().outcome, Outcome::complete);
    EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (7, 7));

    // Neither cuts into a bank reception.
    synth.setReplyDelayMs (100);
    // Replies wait for the simulated clock, which stands still until runToEnd. The reception is
    // therefore sure to be active during the two refused calls.
    state.Receive_Bank_PRG (4);
    EXPECT_FALSE (state.Receive_Program (2, 38));
    EXPECT_FALSE (state.Receive_Edit_Buffer());
    ASSERT_GE (runToEnd(), 0);
    // Kind 0 and 100 programs show that the report is still the bank reception's and was not
    // replaced by a refused request.
    EXPECT_EQ (state.getTransferReport().kind, 0);
    EXPECT_EQ (state.getTransferReport().done, 100);
}

TEST_F (Transfers, AnInstrumentThatFallsSilentEndsTheReception)
{
    // Slots 0 to 9 answer and everything from 10 on is silent. Of the 500 slots in five banks, 490
    // remain missing.
    synth.setDropPredicate ([] (const ByteArray& r) { return isProgramRequest (r) && slotOfRequest (r) >= 10; });
    state.Receive_All_User_Banks();
    const double took = runToEnd();
    ASSERT_GE (took, 0);

    const auto report = state.getTransferReport();
    EXPECT_EQ (report.outcome, Outcome::notAnswering);
    EXPECT_EQ (report.done, 10);
    ASSERT_EQ (report.missing.size(), 490u);
    EXPECT_EQ (report.missing.front(), 10);
    EXPECT_EQ (report.missing.back(), 499);
    // Three slots of three tries, not 490.
    EXPECT_LT (took, 3 * 3 * 1500.0);
}

TEST_F (Transfers, VanishedPortsEndEveryKindOfTransferWithAReport)
{
    struct Case { const char* name; int kind; bool verify; };
    // The kinds are those of transferKind: 0 for a reception, 100 for a transmission.
    const Case cases[] = {
        { "reception", 0, true },
        { "verified transmission", 100, true },
        { "plain transmission", 100, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case before ended with the instrument disconnected. Its ports have to be back before
        // the state can activate them again.
        synth.reconnect();
        state.Activate_MIDI_IN (2);
        state.midiOut->Activate_Port (3);
        state.setVerifyBankWrites (c.verify);
        synth.clearReceived();

        // The cable is pulled while slot 20 is on its way.
        std::atomic<bool> pulled { false };
        // The predicate serves as a hook at an exact point of the run and returns false, as no
        // reply is to be dropped by choice. Slot 320 is program 20 of bank 3, so 300 to 319 are
        // finished: 20 done, 80 missing. In the verified case this request is the read-back, so a
        // program that was sent but not confirmed counts as missing.
        synth.setDropPredicate ([&] (const ByteArray& r) {
            if (isProgramRequest (r) && slotOfRequest (r) == 320)
            {
                pulled = true;
                synth.disconnect();
            }
            return false;
        });

        if (c.kind == 0)
        {
            state.Receive_Bank_PRG (3);
            ASSERT_GE (runToEnd(), 0);
        }
        else if (c.verify)
        {
            ASSERT_TRUE (state.Transmit_Bank_PRG (0, 3));
            ASSERT_GE (runToEnd(), 0);
        }
        else
        {
            // Plain transmission sends no read-back requests, so the hook above never fires. The
            // instrument is disconnected by hand after 20 ticks, and the next tick has to notice
            // it.
            ASSERT_TRUE (state.Transmit_Bank_PRG (0, 3));
            // The 200 ms timer's ticks, driven here; each sends one program.
            for (int tick = 0; tick < 20; ++tick)
                state.Transmit_Tick();
            settle();
            synth.disconnect();
            state.Transmit_Tick();
            settle();
        }

        const auto report = state.getTransferReport();
        EXPECT_EQ (report.outcome, Outcome::instrumentGone);
        EXPECT_FALSE (state.transferActive);
        EXPECT_EQ (state.transferKind, -1);
        EXPECT_EQ (report.done, 20);
        ASSERT_EQ (report.missing.size(), 80u);
        EXPECT_EQ (report.missing.front(), 320);
        EXPECT_TRUE (report.text().contains ("ports are gone"));
        EXPECT_EQ (state.takeUpdates().back(), UpdateWords::transferFinished);
        // Only a reception writes to the library, so only there can slots that already arrived be
        // checked.
        if (c.kind == 0)
            for (int p = 0; p < 20; ++p)
                EXPECT_TRUE (slotHoldsInstruments (3, p)) << "what arrived stays: " << p;
        synth.setDropPredicate ({});
    }
}

//==============================================================================
TEST_F (Transfers, VerifiedBankWriteOverAFivePinCable)
{
    // Makes messages take their time on the cable in simulated time, which the limits on the
    // duration at the end rely on.
    synth.setMidiCablePacing (true);
    // Gives the source bank programs that differ from those in the instrument's bank 3, so a dump
    // that was not stored would be noticed.
    for (int p = 0; p < 100; ++p)
        state.banks[0]->SetData (p, EmulatedProphet6::initialProgram (8, p));

    ASSERT_TRUE (state.getVerifyBankWrites()) << "on by default";
    const double start = clock.nowMs();
    ASSERT_TRUE (state.Transmit_Bank_PRG (0, 3));
    ASSERT_GE (runToEnd(), 0);
    const double took = clock.nowMs() - start;

    const auto report = state.getTransferReport();
    EXPECT_EQ (report.outcome, Outcome::complete);
    EXPECT_TRUE (report.verified);
    EXPECT_EQ (report.done, 100);
    EXPECT_EQ (report.text(), "100 of 100 programs written and verified.");
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (synth.getProgram (3, p), state.banks[0]->GetData (p)) << p;

    // Each dump is followed by its read-back request, and the next dump
    // leaves only after the answer: the cable never holds two dumps.
    const auto sent = sysexReceived();
    // 100 dumps and 100 requests with no retry among them. Dumps are at the even indices and their
    // requests at the odd ones, as the loop below checks pair by pair.
    ASSERT_EQ (sent.size(), 200u);
    for (int p = 0; p < 100; ++p)
    {
        ASSERT_TRUE (isProgramDump (sent[(size_t) (2 * p)]));
        EXPECT_EQ (sent[(size_t) (2 * p)][5], p);
        ASSERT_TRUE (isProgramRequest (sent[(size_t) (2 * p + 1)]));
        EXPECT_EQ (slotOfRequest (sent[(size_t) (2 * p + 1)]), 300 + p);
    }

    // Out, request, back: a little over twice the dumps' own time.
    const double dumpsWireMs = 100 * 1178 * 0.32;
    // At 0.32 ms a byte a dump takes 376.96 ms, and a hundred take 37696 ms. Each program crosses
    // the cable twice, so the lower limit is 75392 ms. The upper one, about 79162 ms, leaves some
    // 38 ms per program for the request and the supervisor's ticks.
    EXPECT_GT (took, 2.0 * dumpsWireMs);
    EXPECT_LT (took, 2.1 * dumpsWireMs);
}

TEST_F (Transfers, ALostReadBackCostsOneRetryNotTheSlot)
{
    // The retry's read-back is the only one that comes: it is first taken as
    // the lost request's, and once nothing follows it, as the retry's own.
    RequestCounter counter;
    // The dump for slot 340 is stored correctly; just the answer to its first read-back request is
    // lost.
    synth.setDropPredicate ([&] (const ByteArray& r) { return isProgramRequest (r) && slotOfRequest (r) == 340 && counter.seen (r) == 1; });
    ASSERT_TRUE (state.Transmit_Bank_PRG (0, 3));
    ASSERT_GE (runToEnd(), 0);

    const auto report = state.getTransferReport();
    EXPECT_EQ (report.outcome, Outcome::complete);
    EXPECT_TRUE (report.verified);
    EXPECT_EQ (report.done, 100);
    const auto sent = sysexReceived();
    // Two dumps for program 40: a retry writes the program again and does not merely repeat the
    // request.
    EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const ByteArray& m) { return isProgramDump (m) && m[5] == 40; }), 2);
}

TEST_F (Transfers, AFailingMemoryIsWrittenAgainAndThenReported)
{
    // badStores is how many writes the instrument garbles, with -1 for no limit. dumpsOfSlot
    // counts the first write and its retries: one bad store needs 2 dumps, two need 3, and after
    // the third the slot is reported as failed.
    struct Case { const char* name; int badStores; std::vector<int> failed; int dumpsOfSlot; };
    const Case cases[] = {
        { "stored wrong once", 1, {}, 2 },
        { "stored wrong twice", 2, {}, 3 },
        { "always stored wrong", -1, { 307 }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        synth.clearReceived();
        synth.corruptStoredProgram (3, 7, c.badStores);
        ASSERT_TRUE (state.Transmit_Bank_PRG (2, 3));
        ASSERT_GE (runToEnd(), 0);

        const auto report = state.getTransferReport();
        EXPECT_EQ (report.missing, c.failed);
        EXPECT_EQ (report.done, 100 - (int) c.failed.size());
        EXPECT_EQ (report.outcome, c.failed.empty() ? Outcome::complete : Outcome::incomplete);
        const auto sent = sysexReceived();
        EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const ByteArray& m) { return isProgramDump (m) && m[5] == 7; }),
                   c.dumpsOfSlot);
        if (! c.failed.empty())
            EXPECT_TRUE (report.text().contains ("Failed: 307"));
        // Ends the corruption. After the last case it would otherwise stay in force without limit.
        synth.corruptStoredProgram (3, 7, 0);
    }
}

TEST_F (Transfers, AnInstrumentThatNeverAnswersReadBacksIsWrittenUnverified)
{
    // Dumps are still received and stored; only the answers to read-back requests are lost. That
    // is the difference from an instrument that has gone.
    synth.setDropPredicate ([] (const ByteArray& r) { return isProgramRequest (r); });
    ASSERT_TRUE (state.Transmit_Bank_PRG (0, 4));

    // The first program's three tries go unanswered; then the plain pace.
    for (int step = 0; step < 200 && state.transferKind == 100 && ! state.getTransferReport().couldNotVerify; ++step)
    {
        settle();
        clock.advance (TransferSupervisor::tickMs);
        state.Transfer_Tick();
        if (state.transferProgram > 0)
            break;
    }
    // Moving on to program 1 means that the first program counts as sent although no read-back
    // ever confirmed it.
    ASSERT_EQ (state.transferProgram, 1) << "went on with the next program";
    // Program 0 has already gone out, so 99 ticks at one program each complete the bank.
    for (int tick = 0; tick < 99; ++tick)
        state.Transmit_Tick();
    settle();

    const auto report = state.getTransferReport();
    EXPECT_EQ (report.outcome, Outcome::complete);
    // Writing everything counts as complete even without confirmation. The two flags are what
    // tells this result from a verified one.
    EXPECT_TRUE (report.couldNotVerify);
    EXPECT_FALSE (report.verified);
    EXPECT_EQ (report.done, 100);
    EXPECT_TRUE (report.text().contains ("Could not verify"));
    EXPECT_FALSE (state.transferActive);
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ (synth.getProgram (4, p), state.banks[0]->GetData (p)) << p;
}

TEST_F (Transfers, WithTheSwitchOffABankGoesOutOneDumpPerTickAsBefore)
{
    state.setVerifyBankWrites (false);
    EXPECT_FALSE (state.getVerifyBankWrites());
    // The settings byte holds the opposite of the switch: 1 means off. A byte of 0 thus leaves
    // verification on.
    EXPECT_EQ (state.getINI_int8Val (MidiCntrState::verifyWritesByte), 1);

    ASSERT_TRUE (state.Transmit_Bank_PRG (0, 3));
    settle();
    EXPECT_TRUE (sysexReceived().empty()) << "nothing before the first tick";
    for (int tick = 0; tick < 100; ++tick)
    {
        state.Transmit_Tick();
        settle();
        const auto sent = sysexReceived();
        // Checked after each tick, not just at the end, so a tick that sent two dumps or none
        // would fail at once.
        ASSERT_EQ (sent.size(), (size_t) tick + 1);
        ASSERT_TRUE (isProgramDump (sent.back()));
        ASSERT_EQ (sent.back()[5], tick);
    }
    EXPECT_FALSE (state.transferActive);
    const auto report = state.getTransferReport();
    EXPECT_FALSE (report.verified);
    EXPECT_EQ (report.done, 100);
    EXPECT_EQ (report.text(), "100 of 100 programs sent.");

    // Kept in the settings: a new instance reads it back; the default (and
    // an older file, whose byte is 0) is on.
    state.setVerifyBankWrites (true);
    EXPECT_EQ (state.getINI_int8Val (MidiCntrState::verifyWritesByte), 0);
}

//==============================================================================
// Answers that come after their run ended, or after a retry was sent.

namespace
{
    // Copies what a stray reply could change: the ten library banks, the panel and the current
    // slot. Two of them, taken before and after a wait, are compared as a whole.
    struct Snapshot
    {
        std::vector<ByteArray> banks;
        ByteArray panel;
        int current = -1;

        explicit Snapshot (const MidiCntrState& s)
            : panel (s.editBuffer->Patch_Get()), current (s.currentBank * 100 + s.currentProgram)
        {
            for (int b = 0; b < 10; ++b)
                banks.push_back (s.banks[(size_t) b]->GetBankData());
        }
        // The defaulted comparison covers each member, so one added later is included without
        // further work.
        bool operator== (const Snapshot&) const = default;
    };

    // Words other than these two are allowed; only a change to a bank or to the panel's program
    // counts.
    bool postsLibraryOrPanelChange (const std::vector<std::uint32_t>& words)
    {
        return std::any_of (words.begin(), words.end(), [] (std::uint32_t w) {
            return w == UpdateWords::bankContents || w == UpdateWords::wholeProgram;
        });
    }
}

TEST_F (Transfers, ALateReadBackOfTheLastSlotVerifiesNeitherTheRetryNorReachesThePanel)
{
    // Library bank 9 to the instrument's bank 0, whose slot 099 answers its
    // first read-back 2.2 s late: past the timeout, so a retry goes out.
    struct Case { const char* name; bool retryStoredWrong; int dumpsOf099; };
    // Two dumps are the first write and one retry. In the second case the late answer shows the
    // first, correct write while the slot already holds the garbled retry. Taking it as proof for
    // the retry would end the run with a wrong program, so a third dump is expected.
    const Case cases[] = {
        { "late answer", false, 2 },
        { "late answer, the retry stored wrong", true, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        synth.clearReceived();
        // The previous case left the transmitted program in this slot. Putting back the
        // instrument's own makes the check at the end depend on this run's writes.
        synth.setProgram (0, 99, EmulatedProphet6::initialProgram (0, 99));
        // Gives the panel an edit of its own and, below, a current slot of 314, so that a
        // read-back reaching the panel would show in either.
        state.Program_Param_Set (19, 77);
        state.currentBank = 3;
        state.currentProgram = 14;

        RequestCounter counter;
        // Returns the extra milliseconds for one reply. The counter is asked last, so 1 means the
        // first read-back of slot 99. At that moment the first write is already stored, and
        // corruption switched on here hits the retry.
        synth.setExtraReplyDelay ([&] (const ByteArray& r) {
            if (! isProgramRequest (r) || slotOfRequest (r) != 99 || counter.seen (r) != 1)
                return 0;
            // The first write was stored right; the instrument will garble the next.
            if (c.retryStoredWrong)
                synth.corruptStoredProgram (0, 99, 1);
            return 2200;
        });

        ASSERT_TRUE (state.Transmit_Bank_PRG (9, 0));
        ASSERT_GE (runToEnd(), 0);
        const auto report = state.getTransferReport();
        EXPECT_EQ (report.outcome, Outcome::complete);
        EXPECT_TRUE (report.verified);
        EXPECT_EQ (report.done, 100);
        EXPECT_EQ (synth.getProgram (0, 99), state.banks[9]->GetData (99)) << "the run ends with the program in place";

        const auto sent = sysexReceived();
        EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const ByteArray& m) { return isProgramDump (m) && m[4] == 0 && m[5] == 99; }),
                   c.dumpsOf099);

        // Whatever of slot 099 is still on its way changes nothing.
        const Snapshot atEnd (state);
        state.takeUpdates();
        // Well beyond the 2200 ms delay, so an answer still outstanding arrives while the snapshot
        // is being held against it.
        drain (6000);
        EXPECT_TRUE (Snapshot (state) == atEnd);
        EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 314);
        EXPECT_FALSE (postsLibraryOrPanelChange (state.takeUpdates()));
        EXPECT_EQ (state.getTransferReport().text(), report.text());
        // The callback refers to this pass's counter, so it is removed before the counter goes out
        // of scope.
        synth.setExtraReplyDelay ({});
        synth.corruptStoredProgram (0, 99, 0);

        // A dump sent from the instrument's panel is still a program of its own.
        synth.sendProgramDump (0, 99);
        settle();
        // A dump nobody asked for is handled in full: it goes to the panel, into the library slot,
        // and becomes the current program.
        EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (0, 99));
        EXPECT_EQ (state.banks[0]->GetData (99), synth.getProgram (0, 99));
        EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 99);
    }
}

// Each case ends a transfer while a reply is still outstanding, either by running out of tries or
// by cancelling. That reply must then change neither library, panel nor report, and dumps the
// instrument sends afterwards must be accepted as usual.
TEST_F (Transfers, RepliesStillOwedWhenATransferEndsAreDropped)
{
    enum class End { byItself, cancel };
    struct Case
    {
        const char* name;
        std::function<void (MidiCntrState&)> start;
        int lateSlot;          // whose first reply is late (-1: the edit buffer)
        int lateMs;
        End end;
        Outcome outcome;
    };
    // A delay of 10000 ms outlasts three tries of about 1.4 s each. For the cancelled cases 3000
    // ms is enough, as they stop as soon as the request has been seen.
    const Case cases[] = {
        { "bank reception, the last slot later than every retry", [] (MidiCntrState& s) { s.Receive_Bank_PRG (1); }, 199, 10000, End::byItself, Outcome::incomplete },
        { "single program later than every retry", [] (MidiCntrState& s) { s.Receive_Program (2, 37); }, 237, 10000, End::byItself, Outcome::incomplete },
        { "edit buffer later than every retry", [] (MidiCntrState& s) { s.Receive_Edit_Buffer(); }, -1, 10000, End::byItself, Outcome::incomplete },
        { "bank reception cancelled", [] (MidiCntrState& s) { s.Receive_Bank_PRG (1); }, 150, 3000, End::cancel, Outcome::cancelled },
        { "verified transmission cancelled", [] (MidiCntrState& s) { s.Transmit_Bank_PRG (9, 0); }, 50, 3000, End::cancel, Outcome::cancelled },
        { "verified transmission, the last read-back later than every retry", [] (MidiCntrState& s) { s.Transmit_Bank_PRG (9, 0); }, 99, 10000, End::byItself, Outcome::incomplete },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cases that receive bank 1 leave the instrument's programs there. Other content makes a
        // late reply that was stored after all show up as a difference.
        for (int p = 0; p < 100; ++p)
            state.banks[bank]->SetData (p, EmulatedProphet6::initialProgram (9, p));
        synth.setEditBuffer (synth.getProgram (7, 7));
        state.Program_Param_Set (19, 77);
        state.currentBank = 3;
        state.currentProgram = 14;
        synth.clearReceived();

        RequestCounter counter;
        std::atomic<bool> lateAsked { false };
        synth.setExtraReplyDelay ([&] (const ByteArray& r) {
            // An edit buffer request carries no slot, so it is recognised by its format alone;
            // program requests are matched by slot and count.
            const bool ours = c.lateSlot < 0 ? (r.size() == 5 && r[3] == 0x06)
                                             : (isProgramRequest (r) && slotOfRequest (r) == c.lateSlot && counter.seen (r) == 1);
            // The exchange lets just the first matching request through to the delay, which the
            // edit buffer case needs as it has no counter. The test of ours comes first, so other
            // requests do not set the flag.
            if (! ours || lateAsked.exchange (true))
                return 0;
            return c.lateMs;
        });

        c.start (state);
        if (c.end == End::cancel)
        {
            // Waits until the instrument has been asked for the slot, then cancels with that reply
            // still owed. Cancelling earlier would leave nothing late to drop.
            ASSERT_TRUE (driveUntil ([&] { return lateAsked.load(); }));
            state.CancelTransfer();
        }
        else
        {
            ASSERT_GE (runToEnd(), 0);
        }

        const auto report = state.getTransferReport();
        EXPECT_EQ (report.outcome, c.outcome);
        EXPECT_FALSE (state.transferActive);

        const Snapshot atEnd (state);
        state.takeUpdates();
        const int repliesAtEnd = synth.getNumReplies();
        // Longer than the longest delay of 10000 ms, so the late reply falls within this wait.
        drain (15000);
        // Shows that the unchanged snapshot below is due to replies being dropped and not to none
        // having come.
        EXPECT_GT (synth.getNumReplies(), repliesAtEnd) << "the late replies did come";
        EXPECT_TRUE (Snapshot (state) == atEnd) << "neither a slot nor the panel changed";
        EXPECT_FALSE (postsLibraryOrPanelChange (state.takeUpdates()));
        EXPECT_EQ (state.getTransferReport().text(), report.text()) << "the report stays as the run left it";
        synth.setExtraReplyDelay ({});

        // Once they are in, the instrument's own dumps are programs of their own again.
        synth.sendProgramDump (2, 37);
        settle();
        EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (2, 37));
        EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 237);
    }
}

TEST_F (Transfers, AReplyLostForGoodIsNotOwedForever)
{
    // Every request for slot 199 is lost: the reception ends without it.
    synth.setDropPredicate ([] (const ByteArray& r) { return isProgramRequest (r) && slotOfRequest (r) == 199; });
    state.Receive_Bank_PRG (1);
    ASSERT_GE (runToEnd(), 0);
    EXPECT_EQ (state.getTransferReport().missing, std::vector<int> { 199 });
    synth.setDropPredicate ({});

    // Long after, the instrument's own dump of that slot is a program of its own.
    clock.advance (TransferSupervisor::owedForMs + 1000.0);
    // The clock is now past owedForMs, so this dump must not be mistaken for the missing reply and
    // dropped. It fills the slot, reaches the panel and becomes current, as 1 * 100 + 99 = 199.
    synth.sendProgramDump (1, 99);
    settle();
    EXPECT_EQ (state.banks[1]->GetData (99), synth.getProgram (1, 99));
    EXPECT_EQ (state.editBuffer->Patch_Get(), synth.getProgram (1, 99));
    EXPECT_EQ (state.currentBank * 100 + state.currentProgram, 199);
}
