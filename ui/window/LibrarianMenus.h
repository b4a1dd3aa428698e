#pragma once

#include "persistence/CollectionTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

class MidiCntrState;

// One entry of a librarian menu. A separator has id 0 and no text; a
// submenu has items of its own and no id.
struct LibrarianMenuItem
{
    int id = 0;
    juce::String text;
    bool ticked = false;
    bool enabled = true;
    bool separator = false;
    std::vector<LibrarianMenuItem> subMenu;

    bool isSubMenu() const { return ! subMenu.empty(); }
    bool operator== (const LibrarianMenuItem&) const = default;
};

using LibrarianMenu = std::vector<LibrarianMenuItem>;

// The librarian's menus as data: pure functions of the controller state and
// the context the menu opens in, so they can be checked without a window.
// The popup itself is built from this data (toPopupMenu).
namespace LibrarianMenus
{
    // "User Bank: (000-099)" ... "Factory Bank: (900-999)".
    juce::String bankMenuName (int bank);
    // "000-099" ... "900-999".
    juce::String rangeText (int bank);

    LibrarianMenu fileMenu (const MidiCntrState& state);
    // copyName: the copy buffer's name, none while it is empty.
    LibrarianMenu editMenu (const MidiCntrState& state, const std::optional<juce::String>& copyName);
    LibrarianMenu sendMenu (const MidiCntrState& state);
    // The user banks (the current one ticked), then the current bank's
    // programs as "U 012 NAME" with the current program ticked.
    LibrarianMenu programSelectMenu (const MidiCntrState& state);
    LibrarianMenu categoryMenu();
    LibrarianMenu bankRowMenu (const MidiCntrState& state, int bank, int program,
                               const std::optional<juce::String>& copyName);
    // What a slot held before, newest first, for "History of this slot":
    // ids historyFirst + the entry's index.
    LibrarianMenu slotHistoryMenu (const std::vector<SlotHistoryEntry>& entries);
    // The user banks a collection's programs can go into.
    LibrarianMenu makeBankMenu();
    // The COLLECTION view's row menu: load, copy, save, into a slot (a
    // submenu per bank), where it came from (a source with a slot opens that
    // slot's history), and a bank from the selection.
    LibrarianMenu collectionRowMenu (const MidiCntrState& state, const StoredProgram& program, int selectedCount);
    LibrarianMenu bankFileMenu();
    LibrarianMenu bankMidiMenu (const MidiCntrState& state);
    // Empty while the grid shows a category: the button then shows nothing.
    LibrarianMenu bankPresetsMenu (const MidiCntrState& state, bool categoryView);

    // Ids of the menus (the values the handlers receive; 0 = dismissed).
    namespace Ids
    {
        constexpr int fileLoadProgram = 1, fileSaveProgram = 2, fileAbout = 3;
        constexpr int editCopy = 1, editPaste = 2;
        constexpr int sendCurrent = 1, sendHostSlot = 2;
        constexpr int selectBankFirst = 100000, selectProgramFirst = 1000;
        constexpr int categoryFirst = 1;                 // category c = id - 1
        constexpr int rowCopy = 1, rowPaste = 2, rowSave = 3, rowLoad = 4, rowCompare = 5, rowHistory = 6;
        constexpr int bankLoadFirst = 100, bankSaveFirst = 200;
        constexpr int receiveBankFirst = 1, receiveAllUser = 200, transmitBankFirst = 101, transmitAll = 300;
        constexpr int receiveMissing = 201;
        constexpr int factoryFirst = 100, initializeBank = 99;
        constexpr int historyFirst = 1, historyNone = 10000;
        constexpr int makeBankFirst = 1;
        constexpr int collectionLoad = 1, collectionCopy = 2, collectionSave = 3, collectionMakeBank = 4;
        constexpr int collectionIntoSlotFirst = 10000;   // + bank * 100 + program
        constexpr int collectionSourceFirst = 20000;     // + the source's index, newest first
    }

    juce::PopupMenu toPopupMenu (const LibrarianMenu& menu);
}

// Shows a menu and reports the chosen id (0 when dismissed). The librarian
// shows every menu through one of these; tests put in one that answers.
class LibrarianMenuPresenter
{
public:
    virtual ~LibrarianMenuPresenter() = default;
    // target: the component the menu opens at; nullptr opens it at the mouse.
    virtual void show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> chosen) = 0;
};

// The real one: a juce::PopupMenu shown with showMenuAsync.
class PopupMenuPresenter : public LibrarianMenuPresenter
{
public:
    void show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> chosen) override;
};
