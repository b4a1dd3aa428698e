#pragma once

#include "model/DSIProgBank.h"
#include "model/ObjProgramClass.h"
#include "persistence/LibraryAutosave.h"
#include "state/MidiCntrStateListener.h"
#include "state/UpdateWords.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class HandlerComp;

// The hub of one plug-in instance: the parameter table, the ten banks and the
// edit buffer, the settings, the queue of MIDI bound for the host and the
// update words by which the editor learns of every change.
class MidiCntrState
{
public:
    MidiCntrState();
    virtual ~MidiCntrState();

    static constexpr int numBanks = 10;
    static constexpr int settingsSize = 400;
    static constexpr int mainSettingsSize = 100;

    //==============================================================================
    // Listeners and update words (any thread).
    void addListener (MidiCntrStateListener* listener);
    void removeListener (MidiCntrStateListener* listener);

    void Internal_UpdInt (std::uint32_t word);
    void Internal_NoteOn (int channel, int note, int velocity);
    void Internal_NoteOff (int channel, int note);
    void Internal_ControlChange (int channel, int controller, int value);
    void Internal_ProgramChange (int channel, int program);
    void Internal_Pitch (int channel, int value);
    void Internal_CHANNEL_Change();

    // Takes every pending update word at once, in posting order (message thread).
    std::vector<std::uint32_t> takeUpdates();

    //==============================================================================
    // Parameter values by parameter index.
    int Program_Param_Get (int index) const;
    void Program_Param_Set (int index, int value);

    // Program selection bookkeeping: 0-999 sets bank and program, a negative
    // number takes them as given, 1000 and more change nothing.
    void set_BankProgram (int number, int bank, int program);

    // Shows host program slot `hostProgram` on the panel.
    void SEND_HOST_DISPLAY();

    //==============================================================================
    // Audio life cycle.
    void Prepare_To_Play();
    void Release_Resources();
    void SetSampleRate (double rate);

    static int getHostType();

    //==============================================================================
    // Settings record (persistence/MidiCntrStateFile.cpp).
    void ReadWriteIni (int mode);
    void INI_Defaults();
    int getINI_int8Val (int pos) const;
    void setINI_int8Val (int pos, int value);
    int getINI_int32Val (int pos) const;
    void setINI_int32Val (int pos, int value);
    static void SaveFileM (const juce::File& file, const juce::MemoryBlock& block);
    static juce::MemoryBlock OpenFileM (const juce::File& file);

    // Library data file.
    juce::MemoryBlock CollectAllData() const;
    void SaveAllData();
    juce::MemoryBlock LoadAllData() const;
    static juce::MemoryBlock FromStrToMem (const juce::String& text);
    static juce::MemoryBlock FromArrToMem (const ByteArray& bytes);

    // Anything that changes the banks calls this: the library is then saved
    // on the message thread about two seconds later.
    void markLibraryChanged();

    //==============================================================================
    ObjProgramClass params;

    HandlerComp& getHandler() { return *handler; }

    // Owned banks: "User Bank 0"... "Factory Bank 9", and the "Program Bank"
    // whose edit buffer is the panel's program and whose slots are the host's.
    std::vector<std::unique_ptr<Bank_Program>> banks;
    std::unique_ptr<Bank_Program> editBuffer;

    juce::MemoryBlock settingsBytes;
    juce::MemoryBlock mainSettings;
    bool settingsInitialised = false;   // the settings file was missing its content at load

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> sampleRateIndex { 0 };

    std::atomic<int> synthChannel { 1 };
    int hostChannel = 65535;
    std::atomic<bool> clockOn { false };
    std::atomic<bool> thruInToHost { false };
    std::atomic<bool> hostMonitoring { false };
    std::atomic<bool> thruHostToOut { false };
    std::atomic<bool> progChangeAutomation { false };

    std::atomic<int> hostProgram { 0 };
    std::atomic<int> currentBank { 0 };
    std::atomic<int> currentProgram { 0 };
    int octaveShift = 2;
    int keyVelocity = 100;
    std::atomic<bool> hostUpdateShown { false };

    // Codes for the editor posted by the processor; editorParams is emptied with it.
    std::vector<std::uint8_t> editorCodes;
    std::vector<std::uint16_t> editorParams;

    // Guards the listener list, noteState and hostOutBuffer.
    juce::CriticalSection lock;
    std::array<bool, 128> noteState {};
    juce::MidiBuffer hostOutBuffer;

private:
    void InitializeMe();
    void makeBanks();

    std::unique_ptr<HandlerComp> handler;
    std::vector<MidiCntrStateListener*> listeners;

    juce::CriticalSection updateLock;
    std::vector<std::uint32_t> updateQueue;

    LibraryAutosave libraryAutosave;
};
