#pragma once

#include "model/DSIProgBank.h"
#include "model/ObjProgramClass.h"
#include "persistence/CollectionTypes.h"
#include "persistence/DialogFolders.h"
#include "persistence/LibraryAutosave.h"
#include "persistence/SettingsFile.h"
#include "state/MIDI_OUT_Control.h"
#include "state/MidiCntrStateListener.h"
#include "state/MidiPlatform.h"
#include "state/PortNames.h"
#include "state/TransferSupervisor.h"
#include "state/UpdateWords.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class CollectionArchive;
class HandlerComp;
class SharedLibrary;
class LibraryFileWatch;

// The hub of one plug-in instance: the parameter table, the ten banks and the
// edit buffer, the settings, the queue of MIDI bound for the host and the
// update words by which the editor learns of every change.
class MidiCntrState : public MidiPortCallback
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    static constexpr int numBanks = 10;
    static constexpr int settingsSize = SettingsFile::recordSize;
    static constexpr int mainSettingsSize = 100;
    static constexpr int synthPortId = 1;
    static constexpr int controllerPortId = 2;
    static constexpr size_t maxSysexSize = 64 * 1024;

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
    // At most maxPendingUpdates wait: when nobody takes them, the oldest go.
    // Words posted while no listener is registered are dropped.
    std::vector<std::uint32_t> takeUpdates();
    static constexpr int maxPendingUpdates = 16384;

    // While one lives, the update words its thread posts to this state are
    // held and posted together when it ends (or its room is full): in their
    // order, each telling the listeners, but under one lock for a block of
    // host MIDI instead of one per event. Batches nest; an inner one for the
    // same state adds to the outer.
    class UpdateBatch
    {
    public:
        explicit UpdateBatch (MidiCntrState& state);
        ~UpdateBatch();

        UpdateBatch (const UpdateBatch&) = delete;
        UpdateBatch& operator= (const UpdateBatch&) = delete;

    private:
        friend class MidiCntrState;
        void add (std::uint32_t word);
        void flush();

        MidiCntrState& state;
        UpdateBatch* const outer;
        const bool holding;
        int count = 0;
        std::array<std::uint32_t, 128> words;
    };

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
    // MIDI output (state/MidiCntrState_Out.cpp). toSynth sends to the
    // instrument, toHost copies to the host's MIDI output queue.
    void Send_CC_Message (int channel, int controller, int value, bool toSynth, bool toHost);
    void Send_PC_Message (int channel, int program, bool toSynth, bool toHost);
    void Send_NoteOn_Message (int channel, int note, int velocity, bool toSynth, bool toHost);
    void Send_NoteOff_Message (int channel, int note, bool toSynth, bool toHost);
    void Send_PchBn_Message (int channel, int value, bool toSynth, bool toHost);
    void Send_ChannelPressure_Message (int channel, int value, bool toSynth, bool toHost);
    void Send_AfterTouch_Message (int channel, int note, int value, bool toSynth, bool toHost);
    // Parameters whose NRPN number is 0 (other than parameter 0 itself) are
    // not sent: NRPN 0 would set OSC 1 FREQUENCY.
    bool hasNrpn (int index) const;
    void SEND_NRPN (int index, int value, bool toSynth, bool toHost);
    void Send_PARAM (int index, int value, double delayMs, double rate);
    void SEND_NRPN_MAIN (int nrpn, int value);
    void SEND_BNPR (int channel, int bank, int program, bool toSynth, bool toHost);

    // Messages for the host's MIDI output, stamped in milliseconds; events
    // older than 500 ms are dropped when a new one arrives.
    void SendH_Message (const juce::MidiMessage& message);
    // SendH_Message for every event of the buffer, in order, under one lock.
    void SendH_Messages (const juce::MidiBuffer& messages);
    void SendH_ContCntr (int channel, int controller, int value);
    void SendH_ProgChng (int channel, int program);
    void SendH_NoteOn (int channel, int note, juce::uint8 velocity);
    void SendH_NoteOff (int channel, int note);
    void SendH_PitchBend (int channel, int value);
    void SendH_AfterTouch (int channel, int note, int value);
    void SendH_ChannelPressure (int channel, int value);
    void SendH_NRPN (int channel, int nrpnMsb, int nrpnLsb, int valueMsb, int valueLsb);

    // Whether a message from the host may be passed on to the instrument.
    bool Filter_MM_From_Host (const juce::MidiMessage& message);
    // Filter_MM_From_Host for a complete note on or off (3 bytes), which
    // always passes: only its note flag is kept.
    void trackHostNote (const juce::uint8* data) { trackNote (data); }
    // Sends the clock messages of one block, delayed by the output latency.
    void SEND_CLOCK (const juce::MidiBuffer& buffer, int numSamples, double rate);

    // Told (asynchronously, on the message thread) whenever the whole edit
    // buffer changed, so the host can be given every parameter's new value.
    juce::ChangeBroadcaster editBufferChanged;
    // Counts those changes (any thread), so a listener can tell which ones a
    // coalesced change message stands for.
    std::atomic<std::uint32_t> wholeProgramChanges { 0 };

    // Queues a change from the instrument for the host (message thread).
    void Par_ValueChanged (int index, int value);
    // Sends a host-originated change, delayed by the output latency.
    void HOST_SEND_PARAM (int index, int value);
    // The output latency in milliseconds for a sample-rate index.
    int GetOffSet (int rateIndex) const;

    //==============================================================================
    // MIDI input (state/MidiCntrState_In.cpp), on the input ports' threads.
    void handleIncomingMidiMessage (int portId, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (int portId, const juce::uint8* data, int numBytes, double timestamp) override;
    bool Filter_MM_From_MidiIn (const juce::MidiMessage& message);
    void handle_KBD_MidiMessage (const juce::MidiMessage& message);
    void Receive_MIDI_CC (const juce::MidiMessage& message);
    void Receive_MIDI_NRPN_COMM (int dataLsb);
    void Receive_MIDI_PRG_NO (int channel, int program);
    void PROGRAM_MESSAGE (int number, bool updateEditor, bool toSynth, bool toHost, bool requestEditBuffer);

    //==============================================================================
    // System Exclusive exchange (state/MidiCntrState_Sysex.cpp).
    void Dump_Request (int type, int bank, int program);
    void getPOLL();
    void MIDIExclRec (const ByteArray& message);
    void Rec_Sound_Dump (const ByteArray& message);
    void Main_Dump (const ByteArray& message);
    void DeviceInq (const ByteArray& message);
    int GetValue_Main (int position) const;
    // Into a slot (toBank), the slot's program goes into the collection
    // first, as replaced by `cause`.
    void SEND_PROGRAM (bool enable, bool toBank, int bank, int program, const ByteArray& data,
                       bool sendA, bool sendB, bool updateEditor, SlotCause cause = SlotCause::paste);
    void TransmitBuffer();

    // Bank transfers: receptions are driven by the replies, transmissions by
    // a 200 ms tick (Transmit_Tick, called by the timer).
    void Receive_Bank_PRG (int bank);
    void Receive_All_User_Banks();
    // False, and nothing started, while the output port is closed.
    bool Transmit_Bank_PRG (int sourceBank, int destinationBank);
    bool Transmit_All_Banks();
    void Transmit_Program_From_Bank (int bank, int program);
    void Transmit_Tick();
    void CancelTransfer();

    // Supervised transfers (state/MidiCntrState_Transfers.cpp): every request
    // times out and is retried twice, a slot that never answers is skipped,
    // and each run leaves a report. Bank transmissions read every program back
    // while "Verify bank writes" is on. The starts return false, and start
    // nothing, while the output is closed (the single receptions also while
    // a bank transfer runs).
    bool Receive_Program (int bank, int program);
    bool Receive_Edit_Buffer();
    // Asks again for just the slots the last reception missed.
    bool Receive_Missing();
    TransferReport getTransferReport() const;
    bool getVerifyBankWrites() const;
    void setVerifyBankWrites (bool on);   // kept in the settings, which are saved
    static constexpr int verifyWritesByte = 211;   // 0 on (the default), 1 off
    // What the timeouts are measured on (nullptr: the system clock), and
    // their check, which a timer runs every 50 ms while a run lasts.
    void setTransferClock (TransferClock* clock);
    void Transfer_Tick();

    //==============================================================================
    // Ports (state/MidiCntrState_Ports.cpp), message thread.
    void ActivatePorts();
    void Activate_MIDI_IN (int port);
    void Deactivate_MIDI_IN();
    void Activate_MIDI_KBD (int port);
    void Deactivate_MIDI_KBD();
    // Changes asked for by the MIDI setup: each polls and saves the settings.
    void SetMidiInPort (int port);
    void SetControllerPort (int port);
    void SetMidiOutPort (int port);
    enum class Switch { clock, progChangeAutomation, thruHostToOut, hostMonitoring, thruInToHost };
    void SetSwitch (Switch which, bool on);
    void SetSynthClockMode (int mode);
    // The channel menu's choice (1-16).
    void ChooseChannel (int channel);
    bool isInputOpen() const { return inputOpen.load(); }
    bool isControllerOpen() const { return controllerOpen.load(); }

    // Latency settings kept in the settings record.
    void GetSyncModes();
    void SetSyncModes (int mode, const std::vector<int>& values);

    //==============================================================================
    // Settings record and library data file (state/MidiCntrState_Files.cpp).
    void ReadWriteIni (int mode);
    void INI_Defaults();
    int getINI_int8Val (int pos) const;
    void setINI_int8Val (int pos, int value);
    int getINI_int32Val (int pos) const;
    void setINI_int32Val (int pos, int value);
    static void SaveFileM (const juce::File& file, const juce::MemoryBlock& block);
    static juce::MemoryBlock OpenFileM (const juce::File& file);

    // Where a file dialog of a kind starts, and what the user picked in one:
    // kept in the settings record, which is written at once.
    juce::File dialogStartFolder (DialogKind kind) const;
    void rememberDialogPick (DialogKind kind, const juce::File& picked);

    // Library data file.
    juce::MemoryBlock CollectAllData() const;
    void SaveAllData();
    juce::MemoryBlock LoadAllData() const;
    static juce::MemoryBlock FromStrToMem (const juce::String& text);
    static juce::MemoryBlock FromArrToMem (const ByteArray& bytes);

    // Anything that changes the banks calls this: the library is then saved
    // on the message thread about two seconds later.
    void markLibraryChanged();
    // What the autosave's timer does, at once; and whether it has work.
    void saveLibraryNow() { libraryAutosave.flush(); }
    bool isLibrarySavePending() const { return libraryAutosave.hasUnsavedChanges(); }
    // Slots another process had changed too when this process last saved
    // (this save won), for the screen.
    std::vector<int> getLibraryConflicts() const;

    //==============================================================================
    // The collection (state/MidiCntrState_Archive.cpp): the program a library
    // slot held before anything replaced it, and every program received,
    // loaded or written. Each call copies and hands over (any thread); the
    // writing runs on the collection's own thread.
    void archiveSlot (int bank, int program, const ByteArray& incoming, SlotCause cause);
    // Before a whole bank becomes `incoming` (102,400 bytes).
    void archiveBank (int bank, const ByteArray& incoming, SlotCause cause);
    // A received program: into slot bank/program (which it replaces), or
    // with bank < 0 the edit buffer.
    void archiveReceived (int bank, int program, const ByteArray& record);
    void archiveSeen (const ByteArray& record, SourceKind kind, const juce::String& origin, int slot = -1);
    void archiveSeen (std::vector<ByteArray> records, SourceKind kind, const juce::String& origin);
    CollectionArchive& collection() { return *archive; }
    // The collection's message for the user (its file was moved aside), once.
    juce::String takeCollectionMessage();

    //==============================================================================
    // Window and panel metrics of the two edit styles (state/MidiCntrState_WINSET.cpp),
    // message thread. The style is settings byte 210: 1 horizontal, 0 vertical.
    static constexpr int editStyleByte = 210;
    void set_EditStyle (int style);   // stores it and rebuilds the layout and section lists
    bool is_HOR() const;
    bool is_VER() const;
    float get_EditScale() const;
    void set_EditScale (float scale);
    int TBar_Height() const;
    int edit_Width() const;
    int edit_Height() const;
    int min_Width() const;
    int min_Height() const;
    int max_Width() const;
    int max_Height() const;
    int def_Width() const;
    int def_Height() const;
    int Piano_Height() const;
    int Piano_Top() const;
    int design_Width() const;         // 2426 horizontal, 1190 vertical

    // The section lists of the current style (index = section 0-21; 22-29 stay 0).
    void InitializeGroups_Hor();
    void InitializeGroups_Ver();
    std::array<int, 30> groupOffset {}, groupLeft {}, groupTop {}, groupWidth {}, groupHeight {};

    float windowScale = 1.0f;         // window width / design width, set by the window
    // What the window keeps across its closing and reopening (message thread).
    bool windowBuilt = false;         // a window was built in this instance
    bool aboutShownOnce = false;      // the about panel showed in this instance
    bool useLoadedData = false;       // the bank browser's "Use Loaded Data" switch
    // The screen area showing the window (x, y, width, height); 0 wide: unknown.
    std::array<int, 4> monitorArea {};

    //==============================================================================
    ObjProgramClass params;

    HandlerComp& getHandler() { return *handler; }

    // The banks "User Bank 0"... "Factory Bank 9", shared by every instance
    // of the process (persistence/SharedLibrary.h), and the instance's own
    // "Program Bank" whose edit buffer is the panel's program and whose slots
    // are the host's.
    std::vector<std::shared_ptr<Bank_Program>> banks;
    std::unique_ptr<Bank_Program> editBuffer;

    juce::MemoryBlock settingsBytes;
    // The settings are written on the message thread and, when a global dump
    // arrives, on the MIDI input thread.
    juce::CriticalSection settingsLock;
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

    std::unique_ptr<MIDI_OUT_Control> midiOut;
    MidiPlatform& platform;

    // Transfers.
    std::atomic<bool> transferActive { false };
    std::atomic<bool> bankReceiveMode { false };
    std::atomic<int> transferKind { -1 };
    std::atomic<int> transferBank { 0 };
    std::atomic<int> transferProgram { 0 };
    std::atomic<int> transferSourceBank { 0 };
    std::atomic<bool> mainReceived { false };

    // Device scan: scanShown while its panel is shown; while it is still
    // scanning (scanScanning) a global dump stores the pair it tries. Once the
    // scan has ended (found, warnings, not connected) later answers leave the
    // stored ports alone.
    std::atomic<bool> scanShown { false };
    std::atomic<bool> scanScanning { false };
    std::atomic<int> scanInPort { 0 };
    std::atomic<int> scanOutPort { 0 };

    // Latency settings: written on the message thread, read by the audio thread.
    std::atomic<int> syncMode { 0 };
    std::array<std::atomic<int>, 7> syncValues {};
    std::atomic<int> hostSyncMode { 0 };

    // NRPN receive state (synthesizer input thread only).
    std::uint8_t rxNrpnMsb = 255, rxNrpnLsb = 255, rxDataMsb = 0, rxDataLsb = 0;

    // Guards the listener list, the update words and hostOutBuffer.
    juce::CriticalSection lock;
    // hostOutBuffer holds events: set under lock by whoever adds, so the
    // audio thread takes the lock only when there is something to take.
    std::atomic<bool> hostOutQueued { false };
    // Notes held; single flags written and read from any thread.
    std::array<std::atomic<bool>, 128> noteState {};
    juce::MidiBuffer hostOutBuffer;

private:
    void InitializeMe();
    void makeBanks();
    void assembleSysex (const juce::MidiMessage& message);
    // Keeps noteState for a note on or off; false for any other message.
    bool trackNote (const juce::MidiMessage& message) { return trackNote (message.getRawData()); }
    bool trackNote (const juce::uint8* data);
    void appendToHost (const juce::MidiMessage& message);
    void dropStaleHostEvents (juce::uint32 now);   // under lock
    // Ports by name (state/PortNames.h): the port to open for the index in
    // settings byte `indexByte`, and keeping a port's name with its index.
    int portToOpen (PortNames::Port which, int indexByte, const juce::StringArray& devices);
    void rememberPort (PortNames::Port which, int port, const juce::StringArray& devices);
    void closeInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& openFlag);
    void openInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& openFlag, int port1Based, int portId);
    void saveSettings() { ReadWriteIni (1); }
    // The requests themselves, for the supervisor's runs and Dump_Request.
    void sendProgramRequest (int bank, int program);
    void sendEditBufferRequest();
    std::unique_ptr<TransferSupervisor> makeTransferSupervisor();
    void startReceptionRun (int kind, std::vector<int> slots);
    void beginBankTransmission();
    bool transmitTickHasNothingToDo();
    void plainProgramSent (int bank, int program);
    void plainTransmissionEnding();
    bool instrumentPresent();
    std::unique_ptr<TransferSupervisor> transfers;
    juce::String inputDeviceName;   // of the open instrument input (message thread)

    class BankTransmitTimer : public juce::Timer
    {
    public:
        explicit BankTransmitTimer (MidiCntrState& s) : state (s) {}
        void timerCallback() override { state.Transmit_Tick(); }
    private:
        MidiCntrState& state;
    };

    std::unique_ptr<HandlerComp> handler;
    std::vector<MidiCntrStateListener*> listeners;

    // Posts words under one lock, telling the listeners for each.
    void postUpdates (const std::uint32_t* words, int count);

    // Pending update words, a ring of maxPendingUpdates (under lock).
    std::vector<std::uint32_t> updateRing;
    std::size_t updateStart = 0, numUpdates = 0;

    LibraryAutosave libraryAutosave;
    std::shared_ptr<SharedLibrary> library;
    int libraryListener = 0;
    std::unique_ptr<LibraryFileWatch> libraryFileWatch;

    // NRPN send cache: the check, the send and the update are one step.
    juce::CriticalSection nrpnLock;
    int sentParamIndex = -1, sentValueMsb = 0, sentValueLsb = 0;

    // System Exclusive assembly (synthesizer input thread only).
    ByteArray sysexBuffer;

    std::unique_ptr<MidiInputPort> inputPort, controllerPort;
    std::atomic<bool> inputOpen { false }, controllerOpen { false };
    BankTransmitTimer bankTransmitTimer { *this };
    std::shared_ptr<CollectionArchive> archive;   // shared: its type stays out of this header
    void makeCollectionArchive();
};
