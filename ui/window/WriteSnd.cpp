/*
 * Lets the user pick a target slot, name and category for a program, with the LCD as the one place
 * that holds the choice. A click in the grid sets the LCD's number and refreshes the refusal
 * notice, which also enables or disables WRITE. The rename box and the category call change the
 * LCD too, while a new program in the edit buffer replaces only what the user has left alone. The
 * constructor creates the children, but SetPosition has to run before they have their final
 * places. Clicks and state changes handled here arrive through changeListenerCallback; WRITE and
 * CANCEL are not among them.
 */
#include "ui/window/WriteSnd.h"

#include "state/MidiCntrState.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsLabel.h"
#include "ui/window/RenameCnt.h"

namespace
{
    // The grid starts a gap below the LCD (238 x 64 at scale 1): the LCD
    // must not cover its first row.
    constexpr int lcdLeft = 202, lcdTop = 18, lcdHeight = 64, lcdGap = 8;
    // Works out to 18 + 64 + 8 = 90, which makes gridMargin 96.
    constexpr int gridLeft = 202, gridTop = lcdTop + lcdHeight + lcdGap, gridWidth = 350, gridRowHeight = 46;
    // Room below the grid, as before the move: the grid bottom stays 6 above the dialog's.
    constexpr int gridMargin = gridTop + 6;
    constexpr int buttonsLeft = 582;
    // Narrower than the WRITE column, the LCD goes to the top left with the
    // buttons and the rename box beside it, the bank buttons tighten under
    // it and the grid takes the rest of the width.
    constexpr int margin = 8, naturalWidth = buttonsLeft + 70 + margin;
    constexpr int narrowLcdTop = 8, narrowGridLeft = margin + 100 + margin, narrowBankStep = 26;

    juce::String cutOrPad (const juce::String& text, int length)
    {
        // Cuts first, then fills with blanks, so the result has exactly the given length: a
        // four-letter name gets 12 blanks at 16.
        return text.substring (0, length).paddedRight (' ', length);
    }
}

WriteSnd::WriteSnd (MidiCntrState& s, StsResor& r, int bank, int program, const juce::String& programName, int category)
    : state (s), resources (r), name (cutOrPad (programName, nameLength)), takenName (programName), takenCategory (category)
{
    // Opaque promises that paint covers the whole area; its solid fill keeps that promise.
    setOpaque (true);
    setBufferedToImage (true);

    for (int j = 0; j < numBankButtons; ++j)
    {
        // Each button stands for 100 program numbers: j = 2 reads BANK U 200-299.
        const int from = j * 100;
        bankButtons.push_back (std::make_unique<StsBut> ("BANK U " + juce::String (from).paddedLeft ('0', 3) + "-"
                                                         + juce::String (from + 99).paddedLeft ('0', 3), commandBank));
        addChildComponent (*bankButtons.back());
        bankButtons.back()->addChangeListener (this);
    }

    writeButton = std::make_unique<StsBut> ("WRITE", 1);
    cancelButton = std::make_unique<StsBut> ("CANCEL", 2);
    addChildComponent (*writeButton);
    addChildComponent (*cancelButton);

    grid = std::make_unique<StsGrid> (state);
    grid->addChangeListener (this);
    grid->Initialize ({ 50, 140, 100, 0 });
    grid->InitializeProp (100, gridRowHeight, 14, 2);
    grid->LoadColorSet (0);
    grid->Populate (GridLogic::modeBank, bank);
    grid->selectSlot (bank, program);
    addAndMakeVisible (*grid);

    lcd = std::make_unique<LCD_Comp>();
    // A bank index out of range or an empty bank entry leaves null, and the LCD then gets empty
    // sequencer and arpeggiator texts.
    const auto* slotBank = (bank >= 0 && bank < (int) state.banks.size()) ? state.banks[(size_t) bank].get() : nullptr;
    lcd->Set_LCD (bank, program, category, programName, ObjProgramClass::Category (category),
                  slotBank != nullptr ? slotBank->get_SeqState (program) : juce::String(),
                  slotBank != nullptr ? slotBank->get_ArpState (program) : juce::String());
    lcd->ScaleMe (lcdLeft, lcdTop, 1.0f);
    addAndMakeVisible (*lcd);

    notice = std::make_unique<StsLabel>();
    notice->InitializeMe ({}, "Arial", 13.0f, juce::Colour (0xffffb347), juce::Font::plain, juce::Justification::topLeft);
    addChildComponent (*notice);

    for (auto& b : bankButtons)
    {
        b->InitializeMe (0, 0, 100, 18);
        b->setVisible (true);
    }
    writeButton->InitializeMe (0, 0, 70, 18);
    cancelButton->InitializeMe (0, 0, 70, 18);
    writeButton->setVisible (true);
    cancelButton->setVisible (true);

    // Needs the notice and the WRITE button to exist already, as it sets both; a dialog opened on
    // a factory slot starts with WRITE disabled.
    showNoticeFor (bank, program);
    state.editBufferChanged.addChangeListener (this);
}

WriteSnd::~WriteSnd()
{
    // The broadcaster belongs to the state, not to the dialog, so the state must outlive the
    // dialog and must not keep a pointer to it.
    state.editBufferChanged.removeChangeListener (this);
}

int WriteSnd::gridHeightFor (int height)
{
    // Whole rows only: a height of 560 leaves 464, which is 10 rows or 460 pixels. Below 96 the
    // result is 0, never negative.
    return juce::jmax (0, (height - gridMargin) / gridRowHeight) * gridRowHeight;
}

void WriteSnd::SetPosition (int x, int y, int width, int height)
{
    const int l = gridHeightFor (height);
    // The break is at 582 + 70 + 8 = 660. In both branches the LCD is placed first, because other
    // positions are read from its bounds.
    if (width < naturalWidth)
    {
        lcd->ScaleMe (margin, narrowLcdTop, 1.0f);
        for (int j = 0; j < numBankButtons; ++j)
            bankButtons[(size_t) j]->MoveMe (margin, gridTop + narrowBankStep * j);
        // The grid gets what is left up to 350: a dialog 400 wide gives 400 - 116 - 8 = 276.
        grid->setBounds (narrowGridLeft, gridTop, juce::jlimit (0, gridWidth, width - narrowGridLeft - margin), l);
        const int besideLcd = lcd->getRight() + lcdGap;
        cancelButton->MoveMe (besideLcd, lcd->getBottom() - 8);
        // The step of 76 is CANCEL's width of 70 plus a gap of 6.
        writeButton->MoveMe (besideLcd + 76, lcd->getBottom() - 8);
        notice->setBounds (besideLcd, narrowLcdTop, juce::jmax (0, width - besideLcd - margin), 50);
    }
    else
    {
        lcd->ScaleMe (lcdLeft, lcdTop, 1.0f);
        for (int j = 0; j < numBankButtons; ++j)
            bankButtons[(size_t) j]->MoveMe (72, 80 + 36 * j);
        grid->setBounds (gridLeft, gridTop, gridWidth, l);
        cancelButton->MoveMe (buttonsLeft, gridTop + l - 54);
        // WRITE is 18 high, so its lower edge lines up with the grid's; CANCEL sits 36 above it.
        writeButton->MoveMe (buttonsLeft, gridTop + l - 18);
        notice->setBounds (buttonsLeft, gridTop, juce::jmax (0, width - buttonsLeft - 20), 36);
    }
    // An open rename box follows the LCD, so this has to come after the LCD has been placed.
    if (renameBox != nullptr)
        renameBox->setTopLeftPosition (renameBoxPosition());

    setBounds (x, y, width, height);
}

juce::Point<int> WriteSnd::renameBoxPosition() const
{
    // Beside the LCD, never over it: the name being replaced stays in sight.
    return { lcd->getRight() + lcdGap, lcd->getY() };
}

//==============================================================================
void WriteSnd::ChangeName (const juce::String& text)
{
    // The text passed in is ignored while a box is open, so what the user has typed there is kept.
    if (renameBox != nullptr)
    {
        // One box only: a second click brings the open one forward.
        renameBox->toFront (true);
        renameBox->getEditor().grabKeyboardFocus();
        return;
    }

    name = text.substring (0, nameLength);
    const auto at = renameBoxPosition();
    // The box gets the name without its padding. Its OK and CANCEL are heard in
    // changeListenerCallback, which closes it.
    renameBox = std::make_unique<RenameCnt> (at.x, at.y, name.trim());
    renameBox->getOkButton().addChangeListener (this);
    renameBox->getCancelButton().addChangeListener (this);
    addAndMakeVisible (*renameBox);
    renameBox->toFront (true);
}

void WriteSnd::Rename (const juce::String& text)
{
    // Confirming the same name, trailing blanks aside, does not count as an edit, so later
    // programs may still replace it. Once set, the flag stays set for the life of the dialog.
    if (text.trimEnd() != takenName.trimEnd())
        nameEdited = true;
    name = cutOrPad (text, nameLength);
    lcd->Set_Name (text);
}

void WriteSnd::closeRename()
{
    renameBox.reset();
}

void WriteSnd::setCategory (int category)
{
    // Unlike a name, a category counts as the user's even when it equals the one already shown.
    categoryEdited = true;
    lcd->Set_Cat (category, ObjProgramClass::Category (category));
}

bool WriteSnd::nameChangedByUser() const
{
    // The comparison also catches a name put into the LCD without going through Rename, which
    // leaves the flag unset.
    return nameEdited || lcd->getName().trimEnd() != takenName.trimEnd();
}

bool WriteSnd::categoryChangedByUser() const
{
    return categoryEdited || lcd->getCategory() != takenCategory;
}

void WriteSnd::EditBufferChanged()
{
    // Name and category are judged separately: after a rename alone, the next program still brings
    // its category but not its name.
    const bool keepName = nameChangedByUser();
    const bool keepCategory = categoryChangedByUser();

    if (! keepName)
    {
        // The taken name and the LCD move together. If only the LCD changed, the next call would
        // see a difference and treat this name as the user's.
        takenName = state.editBuffer->PatchGetName();
        name = cutOrPad (takenName, nameLength);
        lcd->Set_Name (takenName);
    }
    if (! keepCategory)
    {
        takenCategory = state.editBuffer->PatchGetCat();
        lcd->Set_Cat (takenCategory, ObjProgramClass::Category (takenCategory));
    }
}

//==============================================================================
bool WriteSnd::isWritableSlot (int bank, int program)
{
    return bank >= 0 && bank < GridLogic::userBanks && program >= 0 && program < GridLogic::programsPerBank;
}

juce::String WriteSnd::refusalFor (int bank, int program)
{
    // An empty text means the slot can be written; showNoticeFor relies on that for the button as
    // well.
    if (isWritableSlot (bank, program))
        return {};
    return GridLogic::numberText (bank, program) + " is a factory slot and is never overwritten.\n"
           "Choose a slot of a user bank (U 000-499) to write.";
}

bool WriteSnd::checkWrite()
{
    // Reads the target from the LCD again instead of relying on the button's state, and brings
    // notice and button up to date as it does so.
    const int bank = lcd->getBank(), program = lcd->getProgram();
    showNoticeFor (bank, program);
    return isWritableSlot (bank, program);
}

juce::String WriteSnd::getNotice() const
{
    return notice->isVisible() ? notice->getText() : juce::String();
}

void WriteSnd::showNoticeFor (int bank, int program)
{
    // One text drives the notice, the button's enabled state and its dimming, so the three cannot
    // disagree.
    const auto text = refusalFor (bank, program);
    notice->setText (text);
    notice->setVisible (text.isNotEmpty());
    // A disabled button hears no click, so the owner never gets a WRITE for it.
    writeButton->setEnabled (text.isEmpty());
    writeButton->setAlpha (text.isNotEmpty() ? 0.45f : 1.0f);
}

//==============================================================================
void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &state.editBufferChanged)
    {
        EditBufferChanged();
        return;
    }

    if (renameBox != nullptr)
    {
        if (source == &renameBox->getCancelButton())
        {
            closeRename();
            return;
        }
        if (source == &renameBox->getOkButton())
        {
            // The text has to be read before closeRename destroys the box. The return matters too:
            // source points to a button that went with it.
            Rename (renameBox->getText());
            closeRename();
            return;
        }
    }

    if (source == grid.get())
    {
        // Only the number changes, so the name and category stay with the program whichever slot
        // is picked.
        lcd->Set_Num (grid->selectedBank, grid->selectedProgram);
        showNoticeFor (grid->selectedBank, grid->selectedProgram);
        return;
    }

    for (int j = 0; j < numBankButtons; ++j)
        if (source == bankButtons[(size_t) j].get())
        {
            // Showing another bank does not move the target: the LCD keeps its slot, and that slot
            // is handed back to the grid as the selection after the refill.
            grid->Populate (GridLogic::modeBank, j);
            grid->selectSlot (lcd->getBank(), lcd->getProgram());
            // Set before the message goes out, because listeners run inside the synchronous send
            // and may read it there.
            command = commandBank;
            sendSynchronousChangeMessage();
            return;
        }
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
}
