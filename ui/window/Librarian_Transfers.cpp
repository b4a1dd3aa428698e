// Bank transfers with the progress bar: receptions are driven by the replies,
// transmissions by the state's 200 ms tick; each ends by itself (the
// transfer-finished word closes the bar) or by the bar's CANCEL. What a run
// left undone is told when it ends, and its missing slots can be asked again.

#include "ui/window/Librarian.h"

#include "plugin/PluginProcessor.h"

#include "state/MidiCntrState.h"

namespace
{
    constexpr int kindReceiveBank = 0, kindSingleProgram = 1, kindEditBuffer = 6, kindReceiveAllUser = 7,
                  kindTransmitBank = 100, kindTransmitAll = 107;
    // A message stays one line: longer lists give their count and the first few.
    constexpr int slotsNamed = 5;

    bool validBank (int bank) { return bank >= 0 && bank < MidiCntrState::numBanks; }

    juce::String closedOutputMessage()
    {
        return Librarian::offlineMessage ("no transfer can start");
    }

    // "105, 140" or "010, 011, 012, 013, 014 and 485 more".
    juce::String slotNumbers (const std::vector<int>& slots)
    {
        juce::StringArray named;
        for (size_t i = 0; i < slots.size() && i < (size_t) slotsNamed; ++i)
            named.add (juce::String (slots[i]).paddedLeft ('0', 3));

        auto text = named.joinIntoString (", ");
        if (slots.size() > (size_t) slotsNamed)
            text << " and " << (int) (slots.size() - (size_t) slotsNamed) << " more";
        return text;
    }

    // "2 missing: 105, 140".
    juce::String countedSlots (const std::vector<int>& slots, const juce::String& what)
    {
        return juce::String ((int) slots.size()) + " " + what + ": " + slotNumbers (slots);
    }
}

void Librarian::BankMidiChosen (int id, int sourceBank)
{
    namespace Ids = LibrarianMenus::Ids;
    juce::WeakReference<Librarian> self (this);

    if (id >= Ids::receiveBankFirst && id < Ids::receiveBankFirst + MidiCntrState::numBanks)
    {
        showProgressBar (kindReceiveBank, id - Ids::receiveBankFirst, 0);
        return;
    }

    if (id == Ids::receiveMissing)
    {
        RequestMissingPrograms();
        return;
    }

    // The rest replace 100 to 500 programs, here or on the instrument: they
    // ask first (and say at once when the output is closed).
    if (id == Ids::receiveAllUser || id == Ids::transmitAll
        || (id >= Ids::transmitBankFirst && id < Ids::transmitBankFirst + MidiCntrState::numBanks))
    {
        if (! outputReady())
        {
            host.showMessage (closedOutputMessage());
            return;
        }
    }

    if (id == Ids::receiveAllUser)
    {
        host.confirm ("Receive All User Banks? The 500 programs 000-499 of the library are replaced by the instrument's.",
                      [self] { if (auto* l = self.get()) l->showProgressBar (kindReceiveAllUser, 0, 0); });
    }
    else if (id >= Ids::transmitBankFirst && id < Ids::transmitBankFirst + MidiCntrState::numBanks && validBank (sourceBank))
    {
        const int destination = id - Ids::transmitBankFirst;
        host.confirm ("Transmit " + LibrarianMenus::bankMenuName (sourceBank) + " to the instrument's bank "
                          + LibrarianMenus::rangeText (destination) + "? Its 100 programs there are replaced.",
                      [self, destination, sourceBank]
                      {
                          if (auto* l = self.get())
                              l->showProgressBar (kindTransmitBank, destination, 0, sourceBank);
                      });
    }
    else if (id == Ids::transmitAll)
    {
        host.confirm ("Transmit All Banks? The instrument's user programs 000-499 are replaced by the library's.",
                      [self] { if (auto* l = self.get()) l->showProgressBar (kindTransmitAll, 0, 0); });
    }
}

void Librarian::showProgressBar (int kind, int bank, int /*program*/, int sourceBank)
{
    endCompare();
    auto& s = state();

    if (! outputReady())
    {
        host.showMessage (closedOutputMessage());
        return;
    }

    bool started = false;
    switch (kind)
    {
        case kindReceiveBank:
            if (validBank (bank))
            {
                history().beginLibraryTransfer ("Receive Bank into " + UndoNames::bankLabel (bank), UndoHistory::bankSlots (bank), false);
                s.Receive_Bank_PRG (bank);
                started = true;
            }
            break;
        case kindReceiveAllUser:
            history().beginLibraryTransfer ("Receive All User Banks", UndoHistory::bankSlots (0, 4), false);
            s.Receive_All_User_Banks();
            started = true;
            break;
        case kindTransmitBank:
            started = s.Transmit_Bank_PRG (sourceBank < 0 ? (int) s.currentBank : sourceBank, bank);
            break;
        case kindTransmitAll:
            started = s.Transmit_All_Banks();
            break;
        default:
            break;
    }

    // The first reply or tick can only be handled after this, on the
    // message thread: the bar is up before any progress word is read.
    if (started)
        host.showProgressBar (kind);
    else if (kind == kindTransmitBank || kind == kindTransmitAll)
        host.showMessage (closedOutputMessage());
}

void Librarian::CancelTransfer()
{
    state().CancelTransfer();
    host.hideProgressBar();
}

void Librarian::RequestMissingPrograms()
{
    auto& s = state();

    if (! outputReady())
    {
        host.showMessage (closedOutputMessage());
        return;
    }

    // The kind of the run asked again, read before it starts (and may end).
    const int kind = s.getTransferReport().kind;
    history().beginLibraryTransfer ("Request Missing Programs", UndoHistory::bankSlots (0, MidiCntrState::numBanks - 1), false);
    if (! s.Receive_Missing())
    {
        history().endLibraryTransfer();
        return;
    }

    // A single program asked again is as quick as the first time: no bar.
    if (kind != kindSingleProgram)
        host.showProgressBar (kind == kindReceiveAllUser ? kindReceiveAllUser : kindReceiveBank);
}

void Librarian::transferEnded()
{
    history().endLibraryTransfer();
    auto& s = state();
    const auto conflicts = s.getLibraryConflicts();
    const auto fresh = conflicts != conflictsTold ? conflicts : std::vector<int>();
    conflictsTold = conflicts;

    const auto text = transferNotice (s.getTransferReport(), fresh);
    if (text.isNotEmpty())
        host.showMessage (text);
}

juce::String Librarian::transferNotice (const TransferReport& report, const std::vector<int>& newConflicts)
{
    using Outcome = TransferReport::Outcome;
    juce::StringArray parts;

    // A cancel was the user's own doing; a complete run needs no word.
    const bool ended = report.outcome != Outcome::none && report.outcome != Outcome::cancelled;
    const bool editBufferLost = report.kind == kindEditBuffer && report.done == 0;
    const bool worthTelling = report.outcome == Outcome::instrumentGone || report.outcome == Outcome::notAnswering
                              || ! report.missing.empty() || report.couldNotVerify || editBufferLost;

    if (ended && worthTelling)
    {
        if (report.outcome == Outcome::instrumentGone)
            parts.add ("The instrument's MIDI ports are gone.");
        else if (report.outcome == Outcome::notAnswering)
            parts.add ("The instrument stopped answering.");

        if (report.kind == kindEditBuffer)
        {
            parts.add (report.done > 0 ? "The edit buffer arrived." : "The edit buffer did not arrive.");
        }
        else if (report.isTransmission())
        {
            auto line = juce::String (report.done) + " of " + juce::String (report.programs)
                        + (report.verified ? " programs written and verified" : " programs sent");
            if (! report.missing.empty())
                line << "; " << countedSlots (report.missing, report.verified ? "failed" : "not sent");
            parts.add (line + ".");
            if (report.couldNotVerify)
                parts.add ("Could not verify: the instrument did not answer read-back requests.");
        }
        else
        {
            auto line = juce::String (report.done) + " of " + juce::String (report.programs) + " programs received";
            if (! report.missing.empty())
                line << "; " << countedSlots (report.missing, "missing")
                     << ". \"Request Missing Programs\" asks for them again";
            parts.add (line + ".");
        }
    }

    if (! newConflicts.empty())
        parts.add (juce::String ((int) newConflicts.size())
                   + (newConflicts.size() == 1 ? " library slot was" : " library slots were")
                   + " changed by another instance too; the versions here were kept: " + slotNumbers (newConflicts) + ".");

    return parts.joinIntoString (" ");
}
