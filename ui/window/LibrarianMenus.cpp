/*
 * Builds the librarian's popup menus as plain lists of items and turns such a list into a
 * juce::PopupMenu. The builders read names, the current bank and the transfer report from the
 * state at the moment of the call, so a menu is a snapshot that does not follow later changes. Ids
 * repeat from menu to menu (1 is load in the FILE menu and copy in the EDIT menu), so an answer
 * has a meaning only together with the menu that was shown. PopupMenuPresenter::show comes last:
 * it converts the list, opens it and hands the chosen id to the callback.
 */
#include "ui/window/LibrarianMenus.h"

#include "ui/panel/WindowRefresh.h"

#include "model/ObjProgramClass.h"
#include "model/ProgramNames.h"
#include "state/MidiCntrState.h"

namespace
{
    // Banks 0 to 4 are user banks; a valid number from 5 up counts as a factory bank. The same
    // number also bounds the list of factory sets in bankPresetsMenu.
    constexpr int numUserBanks = 5;
    constexpr int numCategories = 26;

    LibrarianMenuItem item (int id, const juce::String& text, bool ticked = false)
    {
        LibrarianMenuItem i;
        i.id = id;
        i.text = text;
        i.ticked = ticked;
        return i;
    }

    LibrarianMenuItem separator()
    {
        LibrarianMenuItem i;
        i.separator = true;
        return i;
    }

    // The id stays 0, because an answer comes from an item inside and not from the entry that
    // opens the list. The items must not be empty: isSubMenu() looks at nothing else, so an empty
    // list would turn the entry into an ordinary item.
    LibrarianMenuItem subMenu (const juce::String& text, LibrarianMenu items)
    {
        LibrarianMenuItem i;
        i.text = text;
        i.subMenu = std::move (items);
        return i;
    }

    bool isUserBank (int bank) { return bank >= 0 && bank < numUserBanks; }

    juce::String editBufferName (const MidiCntrState& state) { return state.editBuffer->PatchGetName(); }

    // Paste offers the copied program's name, and nothing while nothing is copied.
    LibrarianMenuItem pasteItem (int id, const std::optional<juce::String>& copyName)
    {
        // An empty optional greys the item out, while a copied program whose name is blank still
        // leaves it enabled.
        auto i = item (id, "Paste " + copyName.value_or (juce::String()));
        i.enabled = copyName.has_value();
        return i;
    }
}

// Bank 0 gives "000-099" and bank 3 "300-399"; the padding keeps the low numbers three digits
// wide. A bank outside the valid range gives an empty string.
juce::String LibrarianMenus::rangeText (int bank)
{
    if (bank < 0 || bank >= MidiCntrState::numBanks)
        return {};
    return juce::String (bank * 100).paddedLeft ('0', 3) + "-" + juce::String (bank * 100 + 99).paddedLeft ('0', 3);
}

juce::String LibrarianMenus::bankMenuName (int bank)
{
    // Checked here as well as in rangeText, which would otherwise leave a "Factory Bank: ()" for a
    // bank that does not exist.
    if (bank < 0 || bank >= MidiCntrState::numBanks)
        return {};
    return juce::String (isUserBank (bank) ? "User Bank: (" : "Factory Bank: (") + rangeText (bank) + ")";
}

LibrarianMenu LibrarianMenus::fileMenu (const MidiCntrState& state)
{
    return { item (Ids::fileLoadProgram, "Load Single Program"),
             item (Ids::fileSaveProgram, "Save " + editBufferName (state)),
             separator(),
             item (Ids::fileAbout, "About") };
}

LibrarianMenu LibrarianMenus::editMenu (const MidiCntrState& state, const std::optional<juce::String>& copyName)
{
    return { item (Ids::editCopy, "Copy Program: " + editBufferName (state)),
             pasteItem (Ids::editPaste, copyName) };
}

LibrarianMenu LibrarianMenus::sendMenu (const MidiCntrState& state)
{
    return { item (Ids::sendCurrent, "Current Preset: " + editBufferName (state)),
             item (Ids::sendHostSlot, "FX Bank Preset: " + state.editBuffer->get_ProgramName (state.hostProgram)) };
}

// Only user banks are listed for switching, so no bank is ticked while a factory bank is current,
// though that bank's programs still follow. A program id does not hold its bank: 1007 is program 7
// of the bank that was current when the menu was built. With a current bank out of range the list
// ends at the separator.
LibrarianMenu LibrarianMenus::programSelectMenu (const MidiCntrState& state)
{
    const int current = state.currentBank;
    LibrarianMenu menu;

    for (int b = 0; b < numUserBanks; ++b)
        menu.push_back (item (Ids::selectBankFirst + b, state.banks[(size_t) b]->getName(), b == current));

    menu.push_back (separator());

    // Each program as the bank browser lists it: its slot, then its name.
    if (current >= 0 && current < MidiCntrState::numBanks)
        for (int p = 0; p < Bank_Program::numPrograms; ++p)
            menu.push_back (item (Ids::selectProgramFirst + p,
                                  ProgramNames::slotText (current * Bank_Program::numPrograms + p) + " "
                                      + state.banks[(size_t) current]->get_ProgramName (p),
                                  p == state.currentProgram));

    return menu;
}

// Ids are shifted by one, since 0 means dismissed: category 0 has id 1 and category 25 has id 26.
LibrarianMenu LibrarianMenus::categoryMenu()
{
    LibrarianMenu menu;
    for (int c = 0; c < numCategories; ++c)
        menu.push_back (item (Ids::categoryFirst + c, ObjProgramClass::Category (c)));
    return menu;
}

LibrarianMenu LibrarianMenus::bankRowMenu (const MidiCntrState& state, int bank, int program,
                                           const std::optional<juce::String>& copyName)
{
    // The name stays empty for a bank out of range, and the items are still offered. Only the bank
    // is checked here; the program number is passed on as it is.
    juce::String name;
    if (bank >= 0 && bank < MidiCntrState::numBanks)
        name = state.banks[(size_t) bank]->get_ProgramName (program);

    return { item (Ids::rowCopy, "Copy Program: " + name),
             pasteItem (Ids::rowPaste, copyName),
             separator(),
             item (Ids::rowSave, "Save " + name),
             item (Ids::rowLoad, "Load Program "),
             separator(),
             item (Ids::rowCompare, "Compare with Edit Buffer"),
             item (Ids::rowHistory, "History of this slot") };
}

LibrarianMenu LibrarianMenus::slotHistoryMenu (const std::vector<SlotHistoryEntry>& entries)
{
    if (entries.empty())
    {
        auto none = item (Ids::historyNone, "No earlier program kept");
        none.enabled = false;
        return { none };
    }
    LibrarianMenu menu;
    // The id is the position in entries plus 1, so whoever handles the answer needs the same list
    // in the same order: id 3 is entries[2].
    for (size_t k = 0; k < entries.size(); ++k)
        menu.push_back (item (Ids::historyFirst + (int) k, entries[k].row.name.trimEnd() + "  (until "
                                                            + juce::Time (entries[k].time).formatted ("%Y-%m-%d %H:%M") + ", "
                                                            + entries[k].origin + ")"));
    return menu;
}

LibrarianMenu LibrarianMenus::makeBankMenu()
{
    LibrarianMenu menu;
    for (int b = 0; b < numUserBanks; ++b)
        menu.push_back (item (Ids::makeBankFirst + b, "Make Bank " + rangeText (b) + " from these"));
    return menu;
}

LibrarianMenu LibrarianMenus::collectionRowMenu (const MidiCntrState& state, const StoredProgram& program, int selectedCount)
{
    const auto name = program.row.name.trimEnd();

    LibrarianMenuItem intoSlot;
    intoSlot.text = "Into Slot";
    // Factory banks are offered as targets too. The id packs bank and program: bank 3, program 42
    // is 10000 + 342 = 10342. With ten banks of 100 programs the ids end at 10999, below the
    // source ids that start at 20000.
    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        LibrarianMenuItem bankItem;
        bankItem.text = bankMenuName (b);
        for (int p = 0; p < Bank_Program::numPrograms; ++p)
            bankItem.subMenu.push_back (item (Ids::collectionIntoSlotFirst + b * 100 + p, state.banks[(size_t) b]->get_ProgramName (p)));
        intoSlot.subMenu.push_back (std::move (bankItem));
    }

    LibrarianMenuItem history;
    history.text = "Where it came from";
    // Walks the sources from the back, testing k before it is decremented because an unsigned
    // index cannot go below 0. Ids count in the order shown: of three sources, sources[2] gets
    // 20000 and sources[0] gets 20002, so an id maps back to size - 1 - (id - 20000).
    for (size_t k = program.sources.size(); k-- > 0;)
    {
        const auto& source = program.sources[k];
        auto entry = item (Ids::collectionSourceFirst + (int) (program.sources.size() - 1 - k),
                           sourceKindText (source.kind) + ", " + juce::Time (source.time).formatted ("%Y-%m-%d %H:%M")
                               + (source.origin.isNotEmpty() ? ": " + source.origin : juce::String())
                               + (source.slot >= 0 ? "  (History of slot " + ProgramNames::slotText (source.slot) + ")" : juce::String()));
        // A source without a slot has no slot history to open, so it is shown for information
        // only.
        entry.enabled = source.slot >= 0;
        history.subMenu.push_back (std::move (entry));
    }
    // The placeholder keeps the submenu from being empty, which would make it a plain item with id
    // 0. It has to stay disabled: its id, 10000, is also that of bank 0, program 0 under "Into
    // Slot".
    if (history.subMenu.empty())
    {
        auto none = item (Ids::historyNone, "No source kept");
        none.enabled = false;
        history.subMenu.push_back (none);
    }

    auto makeBank = item (Ids::collectionMakeBank, "Make a Bank from These (" + juce::String (selectedCount) + ")");
    makeBank.enabled = selectedCount > 0;

    return { item (Ids::collectionLoad, "Load Program " + name),
             item (Ids::collectionCopy, "Copy Program: " + name),
             separator(),
             item (Ids::collectionSave, "Save " + name),
             intoSlot,
             separator(),
             history,
             separator(),
             makeBank };
}

LibrarianMenu LibrarianMenus::bankFileMenu()
{
    LibrarianMenu menu;
    for (int b = 0; b < numUserBanks; ++b)
        menu.push_back (item (Ids::bankLoadFirst + b, "Load Program Bank To Bank " + rangeText (b)));
    menu.push_back (separator());
    for (int b = 0; b < numUserBanks; ++b)
        menu.push_back (item (Ids::bankSaveFirst + b, "Save Program Bank " + rangeText (b)));
    return menu;
}

LibrarianMenu LibrarianMenus::bankMidiMenu (const MidiCntrState& state)
{
    // Only a reception leaves slots to ask for again.
    const auto report = state.getTransferReport();
    auto missing = item (Ids::receiveMissing, "Request Missing Programs");
    // Greyed out rather than left out, so the menu keeps its layout whatever the last transfer
    // was.
    missing.enabled = ! report.isTransmission() && ! report.missing.empty();

    // Both lists run over the same banks with separate id ranges: bank 4 is 5 for receiving and
    // 105 for transmitting. For transmitting, the id names the destination; the source is the
    // current bank, which appears only in the submenu's title.
    LibrarianMenu receive, transmit;
    for (int b = 0; b < MidiCntrState::numBanks; ++b)
    {
        receive.push_back (item (Ids::receiveBankFirst + b, bankMenuName (b)));
        transmit.push_back (item (Ids::transmitBankFirst + b, bankMenuName (b)));
    }

    return { subMenu ("Receive Program Bank ", std::move (receive)),
             item (Ids::receiveAllUser, "Receive All User Banks"),
             missing,
             separator(),
             subMenu ("Transmit " + bankMenuName (state.currentBank) + " to:", std::move (transmit)),
             item (Ids::transmitAll, "Transmit All Banks") };
}

LibrarianMenu LibrarianMenus::bankPresetsMenu (const MidiCntrState& state, bool categoryView)
{
    if (categoryView)
        return {};

    const int current = state.currentBank;

    // Each item says which factory set goes where: the set replaces the
    // current bank, whatever bank that is.
    LibrarianMenu sets;
    for (int j = 0; j < numUserBanks; ++j)
        sets.push_back (item (Ids::factoryFirst + j, "Load Factory Set " + rangeText (j) + " into " + rangeText (current)));

    LibrarianMenu menu { subMenu ("Load Factory Presets to", std::move (sets)) };

    // Initializing is offered for user banks only, while the factory sets above can go into a
    // factory bank as well. Its id, 99, lies just below the set ids 100 to 104.
    if (isUserBank (current))
    {
        menu.push_back (separator());
        menu.push_back (item (Ids::initializeBank, "Initialize User Program Bank " + rangeText (current)));
    }

    return menu;
}

//==============================================================================
juce::PopupMenu LibrarianMenus::toPopupMenu (const LibrarianMenu& menu)
{
    juce::PopupMenu popup;

    for (const auto& i : menu)
    {
        // Separators are tested first: they have no text and id 0, so they would otherwise be
        // added as blank items, and JUCE reserves 0 for a dismissed menu. Submenus are converted
        // by recursion, to any depth.
        if (i.separator)
            popup.addSeparator();
        else if (i.isSubMenu())
            popup.addSubMenu (i.text, toPopupMenu (i.subMenu), i.enabled);
        else
            popup.addItem (i.id, i.text, i.enabled, i.ticked);
    }

    return popup;
}

void PopupMenuPresenter::show (const LibrarianMenu& menu, juce::Component* target, std::function<void (int)> chosen)
{
    auto options = juce::PopupMenu::Options();
    if (target != nullptr)
        options = options.withTargetComponent (target);
    else
        options = options.withMousePosition();

    // The call returns before the user has picked anything, and chosen runs later, with 0 when the
    // menu is dismissed. It must therefore own what it uses or check that it still exists.
    LibrarianMenus::toPopupMenu (menu).showMenuAsync (options, WindowRefresh::thenRepaint (std::move (chosen)));
}
