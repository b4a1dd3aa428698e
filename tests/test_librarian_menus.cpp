// The librarian's menus as data: ids, texts, ticks and submenus for given
// states, and the popup built from them.

#include "state/MidiCntrState.h"
#include "support/TempSettingsFolder.h"
#include "ui/window/LibrarianMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
    // One line per item: "id text", "id text *" when ticked, "(off)" when
    // disabled, "---" for a separator, "> text" and its items indented.
    std::vector<std::string> describe (const LibrarianMenu& menu, const std::string& indent = {})
    {
        std::vector<std::string> lines;
        for (const auto& i : menu)
        {
            // A separator is tested for first and ends the item's turn, so whatever id, text or
            // tick it carries never reaches the lines.
            if (i.separator)
            {
                lines.push_back (indent + "---");
                continue;
            }
            // A submenu's own id, tick and enabled flag are left out of its line. A test that
            // cares about those must look at the item itself, as the popup test does for the
            // disabled one.
            if (i.isSubMenu())
            {
                lines.push_back (indent + "> " + i.text.toStdString());
                // Each level adds two blanks of indent, and the inner lines go straight after
                // their parent in one flat list. A line's index therefore equals its item's index
                // only while no submenu comes before it.
                const auto inner = describe (i.subMenu, indent + "  ");
                lines.insert (lines.end(), inner.begin(), inner.end());
                continue;
            }
            // An empty name shows up as a double blank: id 2 with the text "Paste " and the flag
            // off gives "2 Paste  (off)".
            lines.push_back (indent + std::to_string (i.id) + " " + i.text.toStdString() + (i.ticked ? " *" : "")
                             + (i.enabled ? "" : " (off)"));
        }
        return lines;
    }

    using Lines = std::vector<std::string>;

    // GoogleTest builds a new fixture for every test, so banks, names and current slots changed in
    // one test do not carry over to the next.
    class LibrarianMenusTest : public ::testing::Test
    {
    protected:
        LibrarianMenusTest()
        {
            // Three different names, one per source, so an item's text shows where it was read
            // from: the edit buffer's patch name, row 5 of bank 2, or the host's slot.
            state.editBuffer->PatchSetName ("Warm Pad");
            state.banks[2]->set_ProgramName (5, "Row Five");
            // The index here and hostProgram below must agree, since the send menu is expected to
            // show this name for the host slot.
            state.editBuffer->set_ProgramName (3, "Host Three");
            state.hostProgram = 3;
        }

        // Members are constructed in the order they are declared and destroyed in reverse, so the
        // folder exists before the state is built and outlives it. Keep it above state.
        TempSettingsFolder folder;
        MidiCntrState state;
    };
}

TEST_F (LibrarianMenusTest, AppBarMenusNameTheEditBufferTheCopyAndTheHostSlot)
{
    EXPECT_EQ (describe (LibrarianMenus::fileMenu (state)),
               (Lines { "1 Load Single Program", "2 Save Warm Pad        ", "---", "3 About" }))
        << "the edit buffer's name keeps its 16 characters";

    // With nothing copied, Paste stays in the menu with its id but is disabled and has no name.
    EXPECT_EQ (describe (LibrarianMenus::editMenu (state, std::nullopt)),
               (Lines { "1 Copy Program: Warm Pad        ", "2 Paste  (off)" }));
    // The copied name is passed in already padded, and its four trailing blanks are expected to
    // survive.
    EXPECT_EQ (describe (LibrarianMenus::editMenu (state, juce::String ("Copied Thing    "))),
               (Lines { "1 Copy Program: Warm Pad        ", "2 Paste Copied Thing    " }));

    EXPECT_EQ (describe (LibrarianMenus::sendMenu (state)),
               (Lines { "1 Current Preset: Warm Pad        ", "2 FX Bank Preset: Host Three" }));
}

TEST_F (LibrarianMenusTest, ProgramSelectTicksTheCurrentBankAndProgramAndNumbersTheSlots)
{
    // The named slots include the first and last rows. A label counts bank * 100 + program, so
    // bank 6 row 99 reads 699, while the id is 1000 + program whatever the bank, here 1099.
    state.banks[0]->set_ProgramName (12, "Twelve");
    state.banks[9]->set_ProgramName (0, "Nine Hundred");
    state.banks[6]->set_ProgramName (99, "Last Factory");

    // bank, program: the bank item ticked (none for a factory bank), and
    // three program entries with the one expected ticked.
    struct Case { int bank, program, tickedBank; std::array<int, 3> looked; Lines expected; };
    // Slots not named by the test take their expected text from the state, so the cases don't
    // depend on what names a bank starts with. A tickedBank of -1 equals no bank id, so all five
    // bank items must then be unticked.
    const Case cases[] = {
        { 0, 12, 100000, { 0, 12, 99 }, { "1000 U 000 " + state.banks[0]->get_ProgramName (0).toStdString(),
                                          "1012 U 012 Twelve *",
                                          "1099 U 099 " + state.banks[0]->get_ProgramName (99).toStdString() } },
        { 2, 5, 100002, { 4, 5, 6 }, { "1004 U 204 " + state.banks[2]->get_ProgramName (4).toStdString(),
                                       "1005 U 205 Row Five *",
                                       "1006 U 206 " + state.banks[2]->get_ProgramName (6).toStdString() } },
        { 9, 0, -1, { 0, 1, 99 }, { "1000 F 900 Nine Hundred *",
                                    "1001 F 901 " + state.banks[9]->get_ProgramName (1).toStdString(),
                                    "1099 F 999 " + state.banks[9]->get_ProgramName (99).toStdString() } },
        { 6, 99, -1, { 0, 50, 99 }, { "1000 F 600 " + state.banks[6]->get_ProgramName (0).toStdString(),
                                      "1050 F 650 " + state.banks[6]->get_ProgramName (50).toStdString(),
                                      "1099 F 699 Last Factory *" } },
    };

    for (const auto& c : cases)
    {
        state.currentBank = c.bank;
        state.currentProgram = c.program;
        const auto menu = LibrarianMenus::programSelectMenu (state);
        const auto lines = describe (menu);
        // Five user banks, a separator and 100 programs. This must be an ASSERT, because the
        // checks below index into the menu and would run past the end of a shorter one.
        ASSERT_EQ (menu.size(), 5u + 1u + 100u) << c.bank;

        for (int b = 0; b < 5; ++b)
        {
            EXPECT_EQ (menu[(size_t) b].id, 100000 + b);
            EXPECT_EQ (menu[(size_t) b].text, "User Bank " + juce::String (b));
            EXPECT_EQ (menu[(size_t) b].ticked, menu[(size_t) b].id == c.tickedBank) << c.bank << " " << b;
        }
        EXPECT_TRUE (menu[5].separator);
        for (size_t k = 0; k < c.looked.size(); ++k)
            EXPECT_EQ (lines[6 + (size_t) c.looked[k]], c.expected[k]) << c.bank;

        // Counting starts behind the separator, so the ticked bank item is not taken for a second
        // ticked program.
        const auto ticks = std::count_if (menu.begin() + 6, menu.end(), [] (const auto& i) { return i.ticked; });
        EXPECT_EQ (ticks, 1) << "only the current program is ticked, bank " << c.bank;
    }
}

TEST_F (LibrarianMenusTest, CategoryAndRowMenus)
{
    // Category ids are one-based: index 5 has id 6, and the last of the 26 has id 26.
    const auto categories = describe (LibrarianMenus::categoryMenu());
    ASSERT_EQ (categories.size(), 26u);
    EXPECT_EQ (categories.front(), "1 - Not Assigned -");
    EXPECT_EQ (categories[5], "6 Bright Lead");
    EXPECT_EQ (categories.back(), "26 Arpeggiator");

    // Ids run on across the separators, which take none: Paste is 2 and Save, after the line, is
    // 3.
    EXPECT_EQ (describe (LibrarianMenus::bankRowMenu (state, 2, 5, std::nullopt)),
               (Lines { "1 Copy Program: Row Five", "2 Paste  (off)", "---", "3 Save Row Five", "4 Load Program ",
                       "---", "5 Compare with Edit Buffer", "6 History of this slot" }))
        << "a slot's name is trimmed";
    EXPECT_EQ (describe (LibrarianMenus::bankRowMenu (state, 2, 5, juce::String ("Other"))) [1], "2 Paste Other");
}

TEST_F (LibrarianMenusTest, BankFileAndMidiMenus)
{
    // The id carries the bank: 100 + bank loads and 200 + bank saves, so 103 and 203 both mean
    // 300-399. Factory banks are not offered here.
    EXPECT_EQ (describe (LibrarianMenus::bankFileMenu()),
               (Lines { "100 Load Program Bank To Bank 000-099", "101 Load Program Bank To Bank 100-199",
                        "102 Load Program Bank To Bank 200-299", "103 Load Program Bank To Bank 300-399",
                        "104 Load Program Bank To Bank 400-499", "---",
                        "200 Save Program Bank 000-099", "201 Save Program Bank 100-199", "202 Save Program Bank 200-299",
                        "203 Save Program Bank 300-399", "204 Save Program Bank 400-499" }));

    // The current bank shows in the heading of the transmit submenu, where bank 3 reads 300-399.
    // The receive list does not depend on it.
    state.currentBank = 3;
    const Lines names { "User Bank: (000-099)", "User Bank: (100-199)", "User Bank: (200-299)", "User Bank: (300-399)",
                        "User Bank: (400-499)", "Factory Bank: (500-599)", "Factory Bank: (600-699)",
                        "Factory Bank: (700-799)", "Factory Bank: (800-899)", "Factory Bank: (900-999)" };
    Lines expected { "> Receive Program Bank " };
    // Both submenus list the same ten names, so the ids tell them apart: receiving uses 1 + bank
    // (1 to 10), transmitting 101 + bank (101 to 110).
    for (int b = 0; b < 10; ++b)
        expected.push_back ("  " + std::to_string (1 + b) + " " + names[(size_t) b]);
    expected.push_back ("200 Receive All User Banks");
    expected.push_back ("201 Request Missing Programs (off)");   // no reception has missed anything
    expected.push_back ("---");
    expected.push_back ("> Transmit User Bank: (300-399) to:");
    for (int b = 0; b < 10; ++b)
        expected.push_back ("  " + std::to_string (101 + b) + " " + names[(size_t) b]);
    expected.push_back ("300 Transmit All Banks");
    EXPECT_EQ (describe (LibrarianMenus::bankMidiMenu (state)), expected);
}

TEST_F (LibrarianMenusTest, PresetsMenuSaysWhichFactorySetGoesWhere)
{
    state.currentBank = 2;
    // The id names the source set and the current bank is the target: 103 takes set 300-399 into
    // bank 2, 200-299.
    EXPECT_EQ (describe (LibrarianMenus::bankPresetsMenu (state, false)),
               (Lines { "> Load Factory Presets to",
                        "  100 Load Factory Set 000-099 into 200-299", "  101 Load Factory Set 100-199 into 200-299",
                        "  102 Load Factory Set 200-299 into 200-299", "  103 Load Factory Set 300-399 into 200-299",
                        "  104 Load Factory Set 400-499 into 200-299",
                        "---", "99 Initialize User Program Bank 200-299" }));

    // A factory bank current: it is the one filled; there is nothing to initialise.
    state.currentBank = 7;
    const auto factory = describe (LibrarianMenus::bankPresetsMenu (state, false));
    // The heading and five sets remain; the separator and item 99 are gone. Index 3 is then set 2,
    // as the heading takes index 0.
    ASSERT_EQ (factory.size(), 6u);
    EXPECT_EQ (factory[3], "  102 Load Factory Set 200-299 into 700-799");

    EXPECT_TRUE (LibrarianMenus::bankPresetsMenu (state, true).empty()) << "no menu in a category view";
}

TEST_F (LibrarianMenusTest, ThePopupCarriesIdsTextsTicksAndSubmenus)
{
    state.currentBank = 1;
    LibrarianMenu menu = LibrarianMenus::programSelectMenu (state);
    // Keeps the five banks, the separator and program 0, a short menu with one item of each plain
    // kind. The receive submenu added next makes eight.
    menu.resize (7);
    menu.push_back (LibrarianMenus::bankMidiMenu (state)[0]);
    // Disabled by hand, so the test shows that the flag also reaches the popup for an item with a
    // submenu.
    menu.back().enabled = false;

    struct Seen { int id; juce::String text; bool ticked, separator, hasSub, enabled; int subItems; };
    std::vector<Seen> seen;
    // The popup needs a name of its own, because the iterator refers to the menu it walks and does
    // not keep a copy.
    const auto popup = LibrarianMenus::toPopupMenu (menu);
    // The iterator starts in front of the first item, so next() has to succeed before getItem() is
    // called. It does not descend into submenus, which is why their items are counted separately.
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
    {
        const auto& i = it.getItem();
        int subItems = 0;
        if (i.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*i.subMenu); sub.next();)
                ++subItems;
        seen.push_back ({ i.itemID, i.text, i.isTicked, i.isSeparator, i.subMenu != nullptr, i.isEnabled, subItems });
    }

    ASSERT_EQ (seen.size(), 8u);
    EXPECT_EQ (seen[0].id, 100000);
    EXPECT_FALSE (seen[0].ticked);
    EXPECT_EQ (seen[1].text, "User Bank 1");
    EXPECT_TRUE (seen[1].ticked);
    EXPECT_TRUE (seen[5].separator);
    EXPECT_EQ (seen[6].id, 1000);
    EXPECT_EQ (seen[6].text, "U 100 " + state.banks[1]->get_ProgramName (0));
    EXPECT_TRUE (seen[7].hasSub);
    EXPECT_FALSE (seen[7].enabled);
    EXPECT_EQ (seen[7].text, "Receive Program Bank ");
    EXPECT_EQ (seen[7].subItems, 10);
}
