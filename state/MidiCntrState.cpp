/*
 * Builds and tears down the state of one plug-in instance and carries its change notices to
 * listeners. Setup reads the settings first, since the channel and the panel layout come from
 * them, then makes the banks, edit buffer, MIDI sender and transfers. A change is reported as a
 * 32-bit word through Internal_UpdInt, which parks it in an open UpdateBatch or hands it to
 * postUpdates. That queues it in a ring and calls the listeners; takeUpdates empties the ring.
 * Ring and listener list share one lock.
 */
#include "state/MidiCntrState.h"

#include "persistence/FileMan.h"
#include "persistence/LibraryFileWatch.h"
#include "persistence/SharedLibrary.h"
#include "state/HandlerComp.h"
#include "state/PluginHostType.h"

#include <algorithm>

MidiCntrState::MidiCntrState()
    : platform (MidiPlatform::current()),
      libraryAutosave ([this] { SaveAllData(); })
{
    InitializeMe();
}

MidiCntrState::~MidiCntrState()
{
    // The inputs stop first: their callbacks write the banks and the edit buffer.
    Deactivate_MIDI_IN();
    Deactivate_MIDI_KBD();
    bankTransmitTimer.stopTimer();
    transfers.reset();

    // Settings and library are saved before the banks are let go. The library listener captures
    // this, so it is removed before the object is gone.
    ReadWriteIni (1);
    SaveAllData();
    libraryFileWatch.reset();
    library->removeListener (libraryListener);
    midiOut.reset();
    banks.clear();
}

void MidiCntrState::InitializeMe()
{
    updateRing.resize ((size_t) maxPendingUpdates);
    mainSettings.setSize ((size_t) mainSettingsSize, true);
    settingsBytes.setSize ((size_t) settingsSize, true);
    ReadWriteIni (0);

    const int channel = getINI_int8Val (6);
    if (channel >= 1 && channel <= 16)
    {
        synthChannel = channel;
    }
    else
    {
        synthChannel = 1;
        // An unusable stored channel is replaced in the settings too, so that they agree with
        // synthChannel.
        setINI_int8Val (6, 1);
    }

    // The stored style decides which layout and section lists the panel gets
    // (the settings stay as read).
    if (is_HOR())
    {
        params.Set_LTWH_Hor();
        InitializeGroups_Hor();
    }
    else
    {
        params.Set_LTWH_Ver();
        InitializeGroups_Ver();
    }

    makeBanks();
    makeCollectionArchive();

    editBuffer = std::make_unique<Bank_Program> ("Program Bank");
    editBuffer->InitializeMe (true);

    handler = std::make_unique<HandlerComp>();

    // The sender exists from the start (closed until ActivatePorts), so no
    // thread ever finds it missing.
    midiOut = std::make_unique<MIDI_OUT_Control> (platform);
    transfers = makeTransferSupervisor();
}

void MidiCntrState::makeBanks()
{
    // The first instance of the process loads them (factory data, then every
    // bank the library file covers completely); the others share them and
    // hear of each other's changes through the bank-contents word.
    library = SharedLibrary::forFile (FileMan::DataFile());
    banks = library->banks;
    libraryListener = library->addListener (this, [this] { Internal_UpdInt (UpdateWords::bankContents); });
    libraryFileWatch = std::make_unique<LibraryFileWatch> (library);
}

//==============================================================================
void MidiCntrState::addListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void MidiCntrState::removeListener (MidiCntrStateListener* listener)
{
    // Waits while another thread is in postUpdates, so once this returns the removed listener gets
    // no more calls.
    const juce::ScopedLock sl (lock);
    if (auto it = std::find (listeners.begin(), listeners.end(), listener); it != listeners.end())
        listeners.erase (it);
}

namespace
{
    // The innermost batch open on this thread.
    thread_local MidiCntrState::UpdateBatch* openBatch = nullptr;
}

void MidiCntrState::Internal_UpdInt (std::uint32_t word)
{
    // Counted and announced at once, even when a batch then holds the word back.
    if (word == UpdateWords::wholeProgram)
    {
        ++wholeProgramChanges;
        editBufferChanged.sendChangeMessage();
    }

    // Batches of different states can be nested: with one for state A outside and one for state B
    // inside, a word for A passes over B's and lands in A's.
    for (auto* batch = openBatch; batch != nullptr; batch = batch->outer)
        if (batch->holding && &batch->state == this)
        {
            batch->add (word);
            return;
        }

    postUpdates (&word, 1);
}

void MidiCntrState::postUpdates (const std::uint32_t* words, int count)
{
    // One lock for the words and the listeners, held while calling them so a
    // listener cannot be removed in the middle.
    const juce::ScopedLock sl (lock);

    // Nobody shows them: the state has changed already, and the next window
    // shows it whole when it opens.
    if (listeners.empty())
        return;

    for (int i = 0; i < count; ++i)
    {
        const auto capacity = updateRing.size();
        if (numUpdates == capacity)
        {
            // A full ring gives up its oldest word. With capacity 4, start 3 and 4 words queued,
            // the start wraps to 0, 3 words remain and the new one goes into slot 3, the place
            // just freed.
            updateStart = updateStart + 1 == capacity ? 0 : updateStart + 1;
            --numUpdates;
        }

        const auto end = updateStart + numUpdates;
        updateRing[end < capacity ? end : end - capacity] = words[i];
        ++numUpdates;

        // Called once per word, latest added listener first. The lock is re-entrant, so a listener
        // may call takeUpdates from here.
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            (*it)->handle_Update (this);
    }
}

std::vector<std::uint32_t> MidiCntrState::takeUpdates()
{
    std::vector<std::uint32_t> taken;
    const juce::ScopedLock sl (lock);

    taken.reserve (numUpdates);
    for (std::size_t i = 0; i < numUpdates; ++i)
    {
        const auto at = updateStart + i;
        taken.push_back (updateRing[at < updateRing.size() ? at : at - updateRing.size()]);
    }

    updateStart = 0;
    numUpdates = 0;
    return taken;
}

// Only the outermost batch of a state on this thread holds words; one nested inside it stays
// empty, so its end delivers nothing early.
MidiCntrState::UpdateBatch::UpdateBatch (MidiCntrState& s)
    : state (s), outer (openBatch), holding ([&]
      {
          for (auto* b = openBatch; b != nullptr; b = b->outer)
              if (&b->state == &s && b->holding)
                  return false;
          return true;
      }())
{
    openBatch = this;
}

MidiCntrState::UpdateBatch::~UpdateBatch()
{
    // Taken off the chain before flushing, so a word that a listener posts during delivery is not
    // added to the batch being destroyed. Restoring outer requires batches to end in reverse order
    // of their creation, on the thread that made them.
    openBatch = outer;
    flush();
}

void MidiCntrState::UpdateBatch::add (std::uint32_t word)
{
    // A full array is delivered early, so a long batch arrives in several parts but in order.
    if (count == (int) words.size())
        flush();
    words[(std::size_t) count++] = word;
}

void MidiCntrState::UpdateBatch::flush()
{
    if (count > 0)
        state.postUpdates (words.data(), count);
    count = 0;
}

namespace
{
    // The cast turns negative numbers into large ones, so one comparison rejects both ends.
    bool isMidiDataByte (int number) { return (unsigned) number <= 127u; }
}

void MidiCntrState::Internal_NoteOn (int channel, int note, int velocity)
{
    // Note 60 at velocity 100 adds 60 * 128 + 100 = 7780 to the word. Only the note is checked
    // here; the velocity must already be 0 to 127 or it would spill into the note's bits.
    if (isMidiDataByte (note))
        Internal_UpdInt (UpdateWords::noteOn + UpdateWords::channelBits (channel) + (std::uint32_t) note * 128u + (std::uint32_t) velocity);
}

void MidiCntrState::Internal_NoteOff (int channel, int note)
{
    if (isMidiDataByte (note))
        Internal_UpdInt (UpdateWords::noteOff + UpdateWords::channelBits (channel) + (std::uint32_t) note);
}

void MidiCntrState::Internal_ControlChange (int channel, int controller, int value)
{
    if (isMidiDataByte (controller))
        Internal_UpdInt (UpdateWords::controlChange + UpdateWords::channelBits (channel) + (std::uint32_t) controller * 128u + (std::uint32_t) value);
}

void MidiCntrState::Internal_ProgramChange (int channel, int program)
{
    if (isMidiDataByte (program))
        Internal_UpdInt (UpdateWords::programChange + UpdateWords::channelBits (channel) + (std::uint32_t) program);
}

void MidiCntrState::Internal_Pitch (int channel, int value)
{
    Internal_UpdInt (UpdateWords::pitchBend + UpdateWords::channelBits (channel) + (std::uint32_t) value);
}

void MidiCntrState::Internal_CHANNEL_Change()
{
    Internal_UpdInt (UpdateWords::channelChanged);
}

//==============================================================================
int MidiCntrState::Program_Param_Get (int index) const
{
    if (index >= 0 && index < ObjProgramClass::numEditParams)
        return editBuffer->PatchGetByte (index);

    if (index == ObjProgramClass::programNoParam || index == ObjProgramClass::seqPlayParam)
        return (int) params.getHostValue (index);

    return 0;
}

void MidiCntrState::Program_Param_Set (int index, int value)
{
    if (index >= 0 && index < ObjProgramClass::numEditParams)
        editBuffer->PatchSetByte (index, (std::uint8_t) value);
    else if (index == ObjProgramClass::programNoParam)
        params.setHostValue (index, (float) value);
}

void MidiCntrState::set_BankProgram (int number, int bank, int program)
{
    // 347 becomes bank 3, program 47. A negative number selects the separate arguments instead,
    // and one above 999 changes nothing.
    if (number >= 0 && number <= 999)
    {
        currentBank = number / 100;
        currentProgram = number % 100;
    }
    else if (number < 0)
    {
        currentBank = bank;
        currentProgram = program;
    }
}

void MidiCntrState::SEND_HOST_DISPLAY()
{
    editBuffer->Patch_Set (editBuffer->GetData (hostProgram));
    Internal_UpdInt (UpdateWords::wholeProgram);
}

//==============================================================================
void MidiCntrState::Prepare_To_Play()
{
    const juce::ScopedLock sl (lock);
    for (auto& held : noteState)
        held = false;
    hostOutBuffer.clear();
    hostOutQueued = false;
}

void MidiCntrState::Release_Resources()
{
    Prepare_To_Play();
}

void MidiCntrState::SetSampleRate (double rate)
{
    sampleRate = rate;

    // Fractions are cut off before the match; rates not listed, 44100 among them, get index 0.
    switch ((int) rate)
    {
        case 48000:  sampleRateIndex = 1; break;
        case 88200:  sampleRateIndex = 2; break;
        case 96000:  sampleRateIndex = 3; break;
        case 176400: sampleRateIndex = 4; break;
        case 192000: sampleRateIndex = 5; break;
        default:     sampleRateIndex = 0; break;
    }
}

int MidiCntrState::getHostType()
{
    static const int type = Plugin_HostType::getHostType();
    return type;
}

void MidiCntrState::markLibraryChanged()
{
    // To be called after the banks changed: the autosave hears of it first, then the shared
    // library, with this as the instance it came from.
    libraryAutosave.markChanged();
    library->changed (this);
}
