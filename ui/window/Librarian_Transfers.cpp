// Bank transfers with the progress bar: receptions are driven by the replies,
// transmissions by the state's 200 ms tick; each ends by itself (the
// transfer-finished word closes the bar) or by the bar's CANCEL.

#include "ui/window/Librarian.h"

#include "state/MidiCntrState.h"

namespace
{
    constexpr int kindReceiveBank = 0, kindReceiveAllUser = 7, kindTransmitBank = 100, kindTransmitAll = 107;

    bool validBank (int bank) { return bank >= 0 && bank < MidiCntrState::numBanks; }

    juce::String closedOutputMessage()
    {
        return "No MIDI output is open: choose the instrument's ports in the MIDI setup first.";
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
                s.Receive_Bank_PRG (bank);
                started = true;
            }
            break;
        case kindReceiveAllUser:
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
