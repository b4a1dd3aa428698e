/*
 * Builds and runs the editing panel: it creates the sections, bars and flash overlays, places them
 * for one of two styles fixed at construction, and shows program values passed in from the state.
 * A scroll bar's report reaches changeListenerCallback, which stores the new offset or page and
 * has the sections placed again from the design rectangles in the shared MidiCntrState. A resize
 * only starts a timer, and its callback does the layout and refits the bars through Set_Scroll.
 * Ending a flash goes through ScaleEditor, because the enlarged section needs its scale, its place
 * and the bars restored together.
 */
#include "ui/panel/EditorPanel.h"

#include "plugin/PluginProcessor.h"
#include "ui/panel/PanelLayoutLogic.h"
#include "ui/panel/Pictures.h"

#include <cmath>

namespace
{
    // The top byte is alpha: 0x77 is 119 of 255, so black at about 47 percent; the dimmer's 0x99
    // is 153 of 255, 60 percent.
    constexpr juce::uint32 curtainColour = 0x77000000;
    // Curtains 0 to 3 lie around the flashed section and 4 lies under its target place.
    constexpr int sideCurtains = 4;
    constexpr juce::uint32 dimmerColour = 0x99000000;

    // The style the settings hold, applied before anything is built, so the
    // layout and section lists match it.
    bool applyStoredStyle (MidiCntrState& state)
    {
        // Writes the style back through its setter, so whatever the state derives from it is set
        // before the initialisers below read the title bar height and scale.
        state.set_EditStyle (state.is_HOR() ? 1 : 0);
        return state.is_HOR();
    }
}

// Initialisers run in the order the header declares the members, so horizontal must stay declared
// ahead of appBarLeft, lcdPosition and scale, which are chosen from it. Moving it down would make
// them read an unset value.
EditorPanel::EditorPanel (VantorAudioProcessor& p, StsResor& r)
    : processor (p), state (p.getState()), resources (r),
      horizontal (applyStoredStyle (p.getState())),
      titleBarHeight (state.TBar_Height()),
      appBarLeft (horizontal ? 250 : 10),
      lcdPosition (horizontal ? juce::Point<int> (4, 2) : juce::Point<int> (16, state.TBar_Height() + 20)),
      scale (horizontal ? state.get_EditScale() : 1.0f)
{
    Pictures::buildForDisplay();
    setOpaque (true);
    // The drawn panel is kept as an image, so a change to what paint shows needs a repaint() to
    // become visible.
    setBufferedToImage (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setTitle ("Editing panel");

    horizontalBar = std::make_unique<HorScrollClass> (state.edit_Width(), 40);
    verticalBar = std::make_unique<VerScrollClass> (PanelLayout::numVerticalPages, 40);
    corner = std::make_unique<CorButton>();
    horizontalBar->addChangeListener (this);
    verticalBar->addChangeListener (this);
    corner->addChangeListener (this);

    appBar = std::make_unique<AppBar> (titleBarHeight, state);
    // The width of 800 only holds until the first timerCallback, which fits the bar to the panel.
    appBar->setBounds (appBarLeft, 0, 800, titleBarHeight);
    appBar->getChannelLabel().addChangeListener (this);
    refreshChannel();

    lcd = std::make_unique<LCD_Comp>();
    // The LCD gets scale 1 here and ScaleEditor leaves it alone: it keeps its size while the
    // sections shrink.
    lcd->ScaleMe (lcdPosition.x, lcdPosition.y, 1.0f);

    for (int i = 0; i < numSections; ++i)
    {
        // Each section is handed the address of the panel's background. The header declares
        // background before sections, so the sections are destroyed first and the pointer stays
        // valid for their whole life.
        auto section = std::make_unique<GroupClass> (processor, resources, i, &background);
        section->setLTWH (state.groupLeft[(size_t) i], state.groupTop[(size_t) i],
                          state.groupWidth[(size_t) i], state.groupHeight[(size_t) i]);
        section->addChangeListener (this);
        addAndMakeVisible (*section);
        // Pushed in order of i, so a section's number is also its index; getSection, placeSections
        // and the focus order rely on that.
        sections.push_back (std::move (section));
    }

    addAndMakeVisible (*appBar);
    addAndMakeVisible (*lcd);
    // Sections are brought to the front during a flash; always on top keeps them from covering the
    // LCD.
    lcd->setAlwaysOnTop (true);
    addChildComponent (*horizontalBar);
    addChildComponent (*verticalBar);
    addAndMakeVisible (*corner);

    snapshot = std::make_unique<GroupImg>();
    addChildComponent (*snapshot);
    for (int i = 0; i < (int) curtains.size(); ++i)
    {
        curtains[(size_t) i] = std::make_unique<GroupImg> (juce::Colour (curtainColour));
        addChildComponent (*curtains[(size_t) i]);
        // A change message from one of the four side curtains ends the flash; the fifth, under the
        // section itself, is not listened to.
        if (i < sideCurtains)
            curtains[(size_t) i]->addChangeListener (this);
    }

    dimmer = std::make_unique<GroupImg> (juce::Colour (dimmerColour));
    addChildComponent (*dimmer);

    for (auto& s : sections)
        s->ScaleGroup (scale);
    setFocusOrder();
    // The panel has no size yet. This gives the sections their first places, and the first resize
    // brings the bars and corner in.
    ArrangeMe (0);
}

// The animator is stopped without moving the section to its target, since no layout follows.
EditorPanel::~EditorPanel()
{
    stopTimer();
    animator.cancelAllAnimations (false);
}

// The LCD comes first and the app bar second, then the sections from rank 3 in the reading order
// of the current style, which need not be their numeric order.
void EditorPanel::setFocusOrder()
{
    lcd->setExplicitFocusOrder (1);
    appBar->setExplicitFocusOrder (2);
    int rank = 3;
    for (const auto n : PanelLayout::sectionReadingOrder (horizontal))
        sections[(size_t) n]->setExplicitFocusOrder (rank++);
}

// Null for a number outside the list, so callers must test the result. The section stays owned by
// the panel.
GroupClass* EditorPanel::getSection (int n) const
{
    return n >= 0 && n < (int) sections.size() ? sections[(size_t) n].get() : nullptr;
}

//==============================================================================
void EditorPanel::UpdateControl (int index, int value, bool refresh)
{
    // Which section holds a parameter is looked up in the state's table; an index without a
    // section, or without a control in it, is ignored.
    auto* section = getSection (PanelLayout::sectionForUpdate (state.params, index));
    if (section == nullptr || section->findControl (index) == nullptr)
        return;

    if (refresh)
        section->RefreshParameter (index, value);
    else
        section->UpdateParameter (index, value);
}

void EditorPanel::refreshLCD()
{
    // The patch values come from the edit buffer, while bank and program number come from the
    // state's own loaded values. The category goes in twice, as number and as name.
    const auto& buffer = *state.editBuffer;
    const auto category = buffer.PatchGetCat();
    lcd->Set_LCD (state.currentBank.load(), state.currentProgram.load(), category, buffer.PatchGetName(),
                  ObjProgramClass::Category (category), buffer.PatchGetSeq(), buffer.PatchGetArp());
}

void EditorPanel::refreshChannel()
{
    appBar->getChannelLabel().setText (PanelLayout::channelCaption (state.synthChannel.load()));
}

void EditorPanel::PROGRAM_EDIT()
{
    refreshLCD();
    const auto& buffer = *state.editBuffer;

    // Only the program's own values: sequencer play (128) is no program
    // value and keeps what the control shows.
    const auto record = buffer.Patch_Get();
    // A record shorter than the parameter list shows 0 for the rest: with 100 values, parameter
    // 100 onwards is set to 0 instead of keeping the previous program's value.
    for (int i = 0; i < ObjProgramClass::numEditParams; ++i)
        UpdateControl (i, i < (int) record.size() ? (int) record[(size_t) i] : 0, true);
}

//==============================================================================
void EditorPanel::buildBackground()
{
    // The size is raised to at least 1 by 1 because this also runs from the constructor, when
    // width and height are still 0.
    background.build (juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), scale,
                      juce::Component::getApproximateScaleFactorForComponent (this));
}

// Sets a new scale and rebuilds everything that depends on it. Called with the current scale it
// restores the panel after a flash, which is how hideFlash and endFlash use it.
void EditorPanel::ScaleEditor (float newScale)
{
    // Must come first: an animation still running would go on moving its section after
    // placeSections has put it back.
    dismissFlash();

    // In the horizontal style 1.5 becomes 1.0 and 0.05 becomes 0.1; the vertical style takes 1.0
    // whatever is asked.
    scale = horizontal ? juce::jlimit (0.1f, 1.0f, newScale) : 1.0f;
    state.set_EditScale (scale);
    buildBackground();
    for (auto& s : sections)
    {
        s->setBeingFlashed (false);
        s->ScaleGroup (scale);
    }
    placeSections();
    // Comes after the new scale is set, since the range depends on it: a panel 600 wide shows 1200
    // design units at scale 0.5. Set_Scroll brings the bars to the front, so the corner is raised
    // again afterwards.
    Set_Scroll();
    corner->toFront (false);
}

// Fits the bars' ranges, thumbs and places to the panel's size and scale, then moves the sections
// if a bar's position no longer agrees with the stored offset. The horizontal style needs just the
// one bar and returns early.
void EditorPanel::Set_Scroll()
{
    const auto w = getWidth(), h = getHeight();

    if (horizontal)
    {
        const auto range = PanelLayout::horizontalScrollRange (w, scale, state.edit_Width());
        horizontalBar->setMaximum (range);
        if (range > 0)
        {
            const auto length = juce::jmax (0, w - PanelLayout::horizontalBarEndGap);
            horizontalBar->setBounds (0, h - PanelLayout::scrollBarThickness, length, PanelLayout::scrollBarThickness);
            horizontalBar->setThumbLength (PanelLayout::horizontalThumbLength (length, w, scale, state.edit_Width()));
            horizontalBar->setArrowStep (PanelLayout::sidewaysArrowStep (w, scale));
            horizontalBar->toFront (false);
        }
        // Only the title bar shows while the bank browser is open: no bar then.
        horizontalBar->setVisible (range > 0 && h > titleBarHeight);
        // A shorter range may have moved the bar's position: the sections follow it.
        if (horizontalBar->getPosition() != scrollOffset)
            ArrangeMe (horizontalBar->getPosition());
        return;
    }

    // A narrow window scrolls the rows sideways; the bar stops at the handle.
    const auto sideways = PanelLayout::verticalStyleSidewaysRange (w);
    // The range is set even when it is 0, so that a window grown wide enough takes the bar back
    // and the comparison below can undo the sideways offset.
    horizontalBar->setMaximum (sideways);
    if (sideways > 0)
    {
        const auto length = juce::jmax (0, w - PanelLayout::scrollBarThickness);
        horizontalBar->setBounds (0, h - PanelLayout::scrollBarThickness, length, PanelLayout::scrollBarThickness);
        horizontalBar->setThumbLength (PanelLayout::horizontalThumbLength (length, w - PanelLayout::scrollBarThickness, 1.0f,
                                                                           PanelLayout::verticalSectionsWidth));
        horizontalBar->setArrowStep (PanelLayout::sidewaysArrowStep (w - PanelLayout::scrollBarThickness, 1.0f));
        horizontalBar->toFront (false);
    }
    horizontalBar->setVisible (sideways > 0 && h > titleBarHeight);
    if (horizontalBar->getPosition() != scrollOffset)
        SetGroup_Left (horizontalBar->getPosition());

    const auto sidewaysBar = sideways > 0 ? PanelLayout::scrollBarThickness : 0;
    // The sideways bar takes its thickness from the rows: a height of 600 with a title bar of 40
    // and a bar of 15 leaves 545. That can decide between pages and pixels.
    const auto rowsHeight = h - titleBarHeight - sidewaysBar;
    // Kept to notice a switch between pages and pixels, where the same number means a different
    // place: 2 is the third page or two pixels down.
    const auto wasPixelRows = pixelRows;
    if (! PanelLayout::verticalBarNeeded (h, titleBarHeight, scale, sidewaysBar))
    {
        pixelRows = false;
        verticalBar->setMaximum (0.0f);
        verticalBar->setVisible (false);
    }
    else
    {
        // Pages where they show every row; otherwise pixels, so that no row is
        // left out or cut.
        pixelRows = ! PanelLayout::verticalPagesShowEveryRow (rowsHeight);
        if (pixelRows != wasPixelRows)
            verticalBar->setMaximum (0.0f);   // the old position means nothing now
        verticalBar->setMaximum ((float) (pixelRows ? PanelLayout::verticalPixelRange (rowsHeight)
                                                    : PanelLayout::numVerticalPages));
        verticalBar->setArrowStep (PanelLayout::verticalArrowStep (rowsHeight, pixelRows));
        // One row less than the visible height, so a row stays in sight across a page step: 300
        // pixels of 90 pixel rows step by 210. At least 1, so a very low panel still scrolls.
        verticalBar->setPageStep (pixelRows ? juce::jmax (1, rowsHeight - PanelLayout::rowHeight) : 1);
        verticalBar->setBounds (w - PanelLayout::scrollBarThickness, titleBarHeight,
                                PanelLayout::scrollBarThickness, juce::jmax (0, h - titleBarHeight - 15));
        verticalBar->toFront (false);
        verticalBar->setVisible (h > titleBarHeight);
    }
    // Arranges again after a switch of mode, or when the bar and the stored page or row offset
    // differ. In page mode a position that is not a page is left alone.
    if (pixelRows != wasPixelRows || (verticalBar->getPosition() != verticalArrangement()
                                      && (pixelRows || PanelLayout::isPage (verticalBar->getPosition()))))
        ArrangeMe (verticalBar->getPosition());
}

// The larger of the two deltas decides the direction, and a tie counts as up and down. With deltaX
// 0.2 and deltaY 0.5 the horizontal style scrolls by 0.5, while the vertical style does nothing.
void EditorPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! horizontalBar->isVisible())
        return;
    // Up and down belong to the vertical style's rows; the horizontal style
    // has only sideways to go.
    const bool sideways = std::abs (wheel.deltaX) > std::abs (wheel.deltaY);
    if (! sideways && ! horizontal)
        return;
    const float delta = sideways ? wheel.deltaX : wheel.deltaY;
    horizontalBar->Increase (PanelLayout::wheelScrollStep (delta, wheel.isReversed, horizontalBar->getArrowStep()));
}

//==============================================================================
void EditorPanel::ArrangeMe (int value)
{
    // The same number is read in three ways: design units sideways, pixels down the rows, or a
    // page. pixelRows must therefore be current before a vertical bar value arrives here.
    if (horizontal)
        SetGroup_Left (value);
    else if (pixelRows)
        scrollRowsTo (value);
    else
        SetGroup_Top (value);
}

void EditorPanel::ArrangeByGroup (int n)
{
    if (n < 0 || n >= numSections)
        return;
    if (horizontal)
    {
        // The section's left edge becomes the offset, held within the bar's range: left 900 with a
        // maximum of 600 scrolls to 600, and the section then shows further right. The inner jmax
        // keeps the upper limit from falling below 0.
        const auto target = juce::jlimit (0, juce::jmax (0, horizontalBar->getMaximum()), state.groupLeft[(size_t) n]);
        if (horizontalBar->isVisible() && horizontalBar->getPosition() != target)
            horizontalBar->SetPosition (target);   // reports: ArrangeMe follows
        else
            SetGroup_Left (horizontalBar->isVisible() ? target : 0);
    }
    else
    {
        // In pixels the target is one row height above the section's design top, not below 0; in
        // pages it is the page that holds that top.
        const auto target = pixelRows ? juce::jlimit (0, juce::jmax (0, (int) verticalBar->getMaximum()),
                                                      state.groupTop[(size_t) n] - PanelLayout::rowHeight)
                                      : PanelLayout::pageForTop (state.groupTop[(size_t) n]);
        if (verticalBar->isVisible() && verticalBar->getPosition() != target)
            verticalBar->SetPosition (target);
        else
            SetGroup_Top (verticalBar->isVisible() ? target : 0);
    }
}

void EditorPanel::scrollToStart()
{
    // The bar moves first. Arranging alone would leave its old position behind, and the next
    // Set_Scroll would scroll back to it. In the vertical style a sideways offset is kept.
    if (horizontal && horizontalBar->getPosition() != 0)
        horizontalBar->SetPosition (0);
    else if (! horizontal && verticalBar->getPosition() != 0)
        verticalBar->SetPosition (0);
    ArrangeMe (0);
}

// Takes the sideways offset in both styles. The vertical style leaves groupOffset alone, because
// there it holds vertical tops.
void EditorPanel::SetGroup_Left (int offset)
{
    scrollOffset = juce::jmax (0, offset);
    if (! horizontal)
    {
        // Sideways in the vertical style: every row and the LCD over the top one.
        placeLCD();
        placeSections();
        refreshGraphics();
        repaint();
        return;
    }
    buildBackground();
    // In this style groupOffset is an amount placeSections subtracts from the design left; in the
    // vertical style the same array holds the finished top.
    for (int i = 0; i < numSections; ++i)
        state.groupOffset[(size_t) i] = PanelLayout::horizontalOffsetFor (i, scrollOffset);
    placeSections();
    refreshGraphics();
}

void EditorPanel::SetGroup_Top (int newPage)
{
    buildBackground();
    // A number that is no page changes neither page nor places; the graphics are still refreshed.
    if (PanelLayout::isPage (newPage))
    {
        page = newPage;
        rowOffset = 0;
        placeLCD();
        for (int i = 0; i < numSections; ++i)
            state.groupOffset[(size_t) i] = verticalTopOf (i);
        placeSections();
    }
    refreshGraphics();
    repaint();
}

void EditorPanel::scrollRowsTo (int offset)
{
    buildBackground();
    rowOffset = juce::jmax (0, offset);
    // Page and row offset are alternatives, so each way of scrolling resets the other one's value;
    // a later change of mode then starts from the top.
    page = 0;
    for (int i = 0; i < numSections; ++i)
        state.groupOffset[(size_t) i] = verticalTopOf (i);
    placeSections();
    placeLCD();
    refreshGraphics();
    repaint();
}

void EditorPanel::placeLCD()
{
    // The LCD sits over the top row and moves with it; it never covers the app bar.
    const auto y = lcdPosition.y - (pixelRows ? rowOffset : 0);
    // In the vertical style the LCD starts 20 below the title bar, so a row offset of 20 still
    // shows it and 21 hides it.
    lcd->setTopLeftPosition (lcdPosition.x - (horizontal ? 0 : scrollOffset), y);
    lcd->setVisible (y >= titleBarHeight);
}

// Needs pixelRows, and rowOffset or page, to be set already; SetGroup_Top and scrollRowsTo do so
// before filling groupOffset.
int EditorPanel::verticalTopOf (int i) const
{
    const auto n = (size_t) i;
    return pixelRows ? PanelLayout::scrolledTop (i, state.groupTop[n], state.groupHeight[n], rowOffset)
                     : PanelLayout::pagedTop (i, state.groupTop[n], page);
}

// Hands each section its design rectangle with the scrolling taken off. Sizes pass unscaled, and
// positions always start from the state's design values, so repeated scrolling adds up no error.
void EditorPanel::placeSections()
{
    for (int i = 0; i < numSections; ++i)
    {
        const auto n = (size_t) i;
        if (horizontal)
            sections[n]->set_LTWH (state.groupLeft[n] - state.groupOffset[n], state.groupTop[n],
                                   state.groupWidth[n], state.groupHeight[n]);
        else
            sections[n]->set_LTWH (state.groupLeft[n] - scrollOffset, verticalTopOf (i),
                                   state.groupWidth[n], state.groupHeight[n]);
    }
}

// Skips sections that are not shown, so it has to follow placeSections, which moves them.
void EditorPanel::refreshGraphics()
{
    for (auto& s : sections)
        if (s->isShown())
            s->refreshGraphics();
}

//==============================================================================
void EditorPanel::showFlash (GroupClass* section)
{
    if (section == nullptr || PanelLayout::neverFlashes (section->getSection()))
        return;
    // Also refuses a second flash while one is shown or moving, so flashed and the snapshot belong
    // to a single section.
    if (! PanelLayout::flashAllowed (horizontal, scale, animator.isAnimating(), flashShown))
        return;

    flashed = section;
    flashShown = true;

    // The section as it looks now stays in its place under the curtains.
    const auto from = section->getBounds();
    // Taken before the section is marked and enlarged; afterwards the picture would show it at
    // full size instead of as it sat in the panel.
    snapshot->setPicture (section->createComponentSnapshot (section->getLocalBounds(), true,
                                                            juce::Component::getApproximateScaleFactorForComponent (this)));
    snapshot->setBounds (from);
    snapshot->showMe (0);

    section->setBeingFlashed (true);
    section->ScaleGroup (1.0f);
    const auto full = section->getDesignRect();
    // Starts at full size from the small section's top left corner, so the animation moves it to
    // the target without changing its size, if the target has that size.
    section->setBounds (from.getX(), from.getY(), full.getWidth(), full.getHeight());

    const auto layout = PanelLayout::flashLayout (getWidth(), getHeight(), full.getWidth(), full.getHeight());
    const juce::Rectangle<int> sides[sideCurtains] = { layout.left, layout.right, layout.top, layout.bottom };
    for (int i = 0; i < sideCurtains; ++i)
    {
        curtains[(size_t) i]->setBounds (sides[i]);
        curtains[(size_t) i]->showMe (0);
    }
    curtains[4]->setBounds (layout.target);
    curtains[4]->showMe (PanelLayout::flashMs);

    section->toFront (false);
    // No proxy image is used, so the live section itself moves, and equal start and end speeds of
    // 1.0 keep the movement even.
    animator.animateComponent (section, layout.target, 1.0f, PanelLayout::flashMs, false, 1.0, 1.0);
}

// Clears the overlays and the flash state only. The section keeps its full scale and place until
// the caller scales and places it again, as ScaleEditor does straight after.
void EditorPanel::dismissFlash()
{
    // Runs before the flag is tested, so a movement is stopped whatever the flag says. Passing
    // true puts the section at its end position first.
    animator.cancelAllAnimations (true);
    if (! flashShown)
        return;

    flashShown = false;
    snapshot->hideMe();
    snapshot->setPicture ({});
    for (auto& c : curtains)
        c->hideMe();
    if (flashed != nullptr)
        flashed->setBeingFlashed (false);
    // Cleared last, as the section's own mark must be taken off through this pointer first.
    flashed = nullptr;
}

// Does nothing while the section is moving, so a click on a side curtain cannot cut the movement
// short; endFlash is the way to do that.
void EditorPanel::hideFlash()
{
    if (animator.isAnimating() || ! flashShown)
        return;
    ScaleEditor (scale);
}

void EditorPanel::endFlash()
{
    if (! flashShown && ! animator.isAnimating())
        return;
    ScaleEditor (scale);
}

//==============================================================================
void EditorPanel::resized()
{
    // A flash never outlives the layout it was placed in.
    if (flashShown || animator.isAnimating())
        ScaleEditor (scale);

    // The window stores the panel's size, and only while the bank browser
    // does not shrink the panel to its title bar.
    startTimer (10);
}

// Runs once per start. Each resize starts the 10 ms wait again, so a quick series of sizes leads
// to one layout with the last one.
void EditorPanel::timerCallback()
{
    stopTimer();
    const auto w = getWidth(), h = getHeight();
    appBar->setBounds (appBarLeft, 0, juce::jmax (0, w - appBarLeft), titleBarHeight);

    // At title bar height the scroll ranges and offsets are left untouched, so the panel comes
    // back where it was scrolled.
    if (h > titleBarHeight)
    {
        Set_Scroll();
        const auto cw = horizontal ? PanelLayout::horizontalCornerWidth : PanelLayout::scrollBarThickness;
        corner->setBounds (w - cw, h - PanelLayout::scrollBarThickness, cw, PanelLayout::scrollBarThickness);
        corner->setVisible (true);
        corner->toFront (false);
    }
    else
    {
        (horizontal ? static_cast<juce::Component&> (*horizontalBar) : *verticalBar).setVisible (false);
        corner->setVisible (false);
    }
    corner->setPanelSize (w, h);
    placeDimmer();
    buildBackground();
    for (auto& s : sections)
        s->repaint();
    repaint();
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so paint has to cover every pixel; this fill does so even
    // where the background draws nothing.
    g.fillAll (juce::Colour (0xff141414));
    background.drawPart (g, getLocalBounds(), getLocalBounds());
    if (horizontal)
    {
        const auto logo = Pictures::sizeOf (Picture::emblem).toFloat();
        Pictures::draw (g, Picture::emblem, { 670.0f, 32.0f, logo.getWidth(), logo.getHeight() }, {}, 0.73f);
    }
}

void EditorPanel::setComparing (bool comparing)
{
    if (comparing == dimmer->isShown())
        return;
    if (! comparing)
        return dimmer->hideMe();
    // Shown before it is placed, because placeDimmer ignores a hidden dimmer.
    dimmer->showMe (0);
    placeDimmer();
    // The bars and the corner handle stay above it.
    for (juce::Component* c : { static_cast<juce::Component*> (horizontalBar.get()),
                                static_cast<juce::Component*> (verticalBar.get()),
                                static_cast<juce::Component*> (corner.get()) })
        c->toFront (false);
}

// Starts below the title bar, which stays clear. The timer calls this too, so a shown dimmer
// follows a resize.
void EditorPanel::placeDimmer()
{
    if (dimmer->isShown())
        dimmer->setBounds (0, titleBarHeight, getWidth(), juce::jmax (0, getHeight() - titleBarHeight));
}

void EditorPanel::showChannelMenu()
{
    juce::PopupMenu menu;
    for (const auto& item : PanelLayout::channelMenu (state.synthChannel.load()))
        menu.addItem (item.id, item.text, true, item.ticked);

    // The menu answers later, when the panel may already be gone; the safe pointer is null then
    // and the choice is dropped.
    juce::Component::SafePointer<EditorPanel> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&appBar->getChannelLabel()),
                        [safe] (int id)
                        {
                            if (safe != nullptr)
                                safe->channelChosen (id);
                        });
}

void EditorPanel::channelChosen (int id)
{
    // Ids are the channel numbers 1 to 16. A dismissed menu gives 0, which changes nothing, and
    // the label is set again either way.
    if (id >= 1 && id <= 16)
        state.ChooseChannel (id);
    refreshChannel();
}

// Finds the sender by comparing addresses and stops at the first match.
void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& s : sections)
        if (source == s.get())
        {
            // While a flash is shown, clicks on any section, the flashed one included, are taken
            // and ignored.
            if (! flashShown)
                showFlash (s.get());
            return;
        }

    for (int i = 0; i < sideCurtains; ++i)
        if (source == curtains[(size_t) i].get())
            return hideFlash();

    // Goes to SetGroup_Left directly: in the vertical style ArrangeMe would read this sideways
    // value as a page or a row offset.
    if (source == horizontalBar.get())
        return SetGroup_Left (horizontalBar->getPosition());
    if (source == verticalBar.get())
        return ArrangeMe (verticalBar->getPosition());
    if (source == &appBar->getChannelLabel())
        return showChannelMenu();
}
