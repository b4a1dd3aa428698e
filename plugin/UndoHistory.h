#pragma once

#include "plugin/UndoSteps.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

class VantorAudioProcessor;
class MidiCntrState;

// The undo history of one plug-in instance. It lives with the processor, so
// it outlasts the editor window, and is not part of the host's project.
//
// Steps come from three places:
// - parameter gestures (panel or instrument): the processor tells when a
//   host gesture opens and ends, and every change in between is one step;
// - the edit buffer replaced as a whole: it is compared with the history's
//   own copy of the edit buffer when the state announces a new program;
// - library changes, bracketed by a LibraryChange around the action.
// Host automation and host program changes only keep that copy current.
//
// Everything runs on the message thread, except parameterStored and
// resyncEditBuffer, which any thread may call.
class UndoHistory : public juce::ChangeBroadcaster
{
public:
    explicit UndoHistory (VantorAudioProcessor& processor);
    ~UndoHistory() override;

    //==============================================================================
    // Hooks of the processor.
    void gestureStarted (int index);                       // value before = the edit buffer's now
    void instrumentValueComing (int index, int oldValue);  // before the instrument's value is stored
    void gestureEnded (int index);
    void parameterStored (int index, int value);           // any thread, no step
    void editBufferReplaced();                             // the state announced a whole new program
    void resyncEditBuffer();                               // any thread: taken as it is, no step

    // The compare ended on the compared program, which the edit buffer holds:
    // one step from the edited program (the history's copy) to it, which
    // takes in the instrument's gestures open now as they end.
    void comparedProgramKept (const juce::String& name);

    // The name of the step the next replacement of the edit buffer makes
    // ("Load Program File"); without one it is named for what it looks like.
    void nameNextEditBufferStep (const juce::String& name) { pendingBufferName = name; }

    //==============================================================================
    // A library action: the slots it may change are read when it begins and
    // again when it ends (destruction, or commit); the ones that changed make
    // the step.
    class LibraryChange
    {
    public:
        LibraryChange (UndoHistory& history, juce::String name, std::vector<int> slots, bool writesInstrument = false);
        ~LibraryChange() { commit(); }
        void commit();
        // The action also gives the program on the panel another name,
        // category or slot: undo puts those back with the slots.
        void includeEditBuffer();
        LibraryChange (const LibraryChange&) = delete;
        LibraryChange& operator= (const LibraryChange&) = delete;

    private:
        friend class UndoHistory;
        UndoHistory* history;
        juce::String name;
        std::vector<int> slots;
        std::vector<ByteArray> before;
        bool writes;
        bool withEditBuffer = false;
        ByteArray bufferBefore;
        int numberBefore = 0;
    };
    // The same for an action that ends later (a bank reception): one at a
    // time; a new one, or a step of another kind, commits the open one first.
    void beginLibraryTransfer (const juce::String& name, std::vector<int> slots, bool writesInstrument);
    void endLibraryTransfer();

    static std::vector<int> bankSlots (int bank);
    static std::vector<int> bankSlots (int firstBank, int lastBank);

    //==============================================================================
    struct Result
    {
        bool done = false;
        std::vector<int> notRestored;      // changed since by someone else: left as they are
        std::vector<int> instrumentNewer;  // restored here, while the instrument keeps the newer one
        juce::String message;              // for a message box; empty when there is nothing to tell
    };
    Result undo();
    Result redo();

    bool canUndo() const { return stack.nextUndo() != nullptr; }
    bool canRedo() const { return stack.nextRedo() != nullptr; }
    // "Undo Cutoff", or "Undo" with nothing to undo; the same for redo.
    juce::String undoText() const;
    juce::String redoText() const;

    // Sends the library's programs of these slots to the instrument's slots.
    void sendSlotsToInstrument (const std::vector<int>& slots);

    const UndoStack& getStack() const { return stack; }
    void setLimits (std::size_t maxSteps, std::size_t maxBytes);

private:
    MidiCntrState& state();
    int editBufferNumber();
    ByteArray shadowRecord() const;
    void setShadow (const ByteArray& record);
    void push (UndoStep step);
    void commitPendingTransfer();
    void closeOpenGestures();
    void finishGesture (int index, int after);
    void applyParameter (int index, int value);
    void applyEditBuffer (const ByteArray& record, int number);
    Result applyLibrary (const UndoStep& step, bool undoing);
    void applyNameAndSlot (const ByteArray& record, int number);
    Result apply (const UndoStep& step, bool undoing);
    void commitLibrary (LibraryChange& change);

    VantorAudioProcessor& processor;
    UndoStack stack;

    // The edit buffer as the history last knew it: the "before" of the next
    // replacement. Bytes, since host automation writes them on its thread.
    static constexpr std::size_t recordSize = 1024;
    std::array<std::atomic<std::uint8_t>, recordSize> shadow {};
    std::atomic<int> shadowNumber { 0 };

    struct OpenGesture { int before = 0; std::uint64_t pushesAtStart = 0; };
    std::map<int, OpenGesture> openGestures;
    std::uint64_t pushes = 0;
    bool lastPushWasParameters = false;
    bool lastPushTakesGestures = false;

    bool applying = false;
    juce::String pendingBufferName;
    std::unique_ptr<LibraryChange> pendingTransfer;
};
