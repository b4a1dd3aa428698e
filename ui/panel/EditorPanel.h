#pragma once

#include "ui/panel/AppBar.h"
#include "ui/panel/CorButton.h"
#include "ui/panel/GroupClass.h"
#include "ui/panel/GroupImg.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/PanelBackground.h"
#include "ui/panel/ScrollBars.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VantorAudioProcessor;
class MidiCntrState;
class StsResor;

// The editing panel: the title bar (app bar and LCD) over 22 sections of
// controls in the horizontal arrangement (four rows, scrolled sideways) or
// the vertical one (seven rows, paged). The panel scales as a whole; a
// section of a small panel can be shown at full size in the middle for a
// moment (the flash). Values from outside are only shown here; the main
// component drives it with UpdateControl and PROGRAM_EDIT and listens to
// its app bar, LCD and corner handle.
//
// Scroll offsets are design units at any scale: a section at design left l
// sits at x = (l - offset) * scale, and the horizontal bar's range is what of
// the edit width does not fit, max (0, edit width - panel width / scale).
// The vertical style always works at scale 1.
class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster,
                    public juce::Timer
{
public:
    EditorPanel (VantorAudioProcessor& processor, StsResor& resources);
    ~EditorPanel() override;

    static constexpr int numSections = 22;

    // Shows a value of one parameter without sending it anywhere.
    void UpdateControl (int index, int value, bool refresh);
    // The LCD and every program value (0-126) from the edit buffer.
    void PROGRAM_EDIT();
    // The LCD alone from the edit buffer (name or category changed).
    void refreshLCD();
    // The channel label from the state's channel.
    void refreshChannel();

    void ScaleEditor (float scale);
    float getScale() const { return scale; }
    void Set_Scroll();

    // Scroll bar value: an offset in design units (horizontal), a page
    // (vertical), or a pixel offset of the rows where pages would hide rows.
    void ArrangeMe (int value);
    void ArrangeByGroup (int section);
    void SetGroup_Left (int offset);
    void SetGroup_Top (int page);
    // Back to offset 0 / page 0, the bars following.
    void scrollToStart();
    int getScrollOffset() const { return scrollOffset; }
    int getPage() const { return page; }
    bool scrollsRowsByPixels() const { return pixelRows; }
    int getRowOffset() const { return rowOffset; }

    void showFlash (GroupClass* section);
    // Puts the flashed section back; ignored while it is still moving.
    void hideFlash();
    // Ends a moving flash at once and puts everything back (resizing,
    // rescaling, a change of style).
    void endFlash();
    bool isFlashShown() const { return flashShown; }
    bool isFlashMoving() const { return animator.isAnimating(); }
    GroupClass* getFlashedSection() const { return flashed; }

    void refreshGraphics();

    // While comparing the panel shows the stored program dimmed and takes no
    // edits (its controls refuse every gesture themselves); the app bar, the
    // LCD and the scroll bars stay live.
    void setComparing (bool comparing);
    bool isDimmed() const { return dimmer->isShown(); }
    GroupImg& getDimmer() { return *dimmer; }

    // For the main component's dispatch.
    AppBar& getAppBar() { return *appBar; }
    LCD_Comp& getLCD() { return *lcd; }
    CorButton& getCorner() { return *corner; }
    GroupClass* getSection (int section) const;
    int rememberedHeight = 0;

    HorScrollClass& getHorizontalBar() { return *horizontalBar; }
    VerScrollClass& getVerticalBar() { return *verticalBar; }
    GroupImg& getCurtain (int i) { return *curtains[(size_t) juce::jlimit (0, 4, i)]; }
    GroupImg& getSnapshot() { return *snapshot; }
    const PanelBackground& getBackground() const { return background; }
    bool isHorizontal() const { return horizontal; }

    // The channel menu (as data) and its choice (0 = dismissed).
    void showChannelMenu();
    void channelChosen (int id);

    void resized() override;
    // Over the panel's background (a control takes its own wheel) the wheel
    // scrolls a panel that does not fit sideways.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void buildBackground();
    void placeSections();
    void dismissFlash();
    void setFocusOrder();
    void scrollRowsTo (int offset);
    void placeLCD();
    int verticalTopOf (int section) const;
    int verticalArrangement() const { return pixelRows ? rowOffset : page; }

    VantorAudioProcessor& processor;
    MidiCntrState& state;
    StsResor& resources;
    const bool horizontal;
    const int titleBarHeight;
    const int appBarLeft;
    const juce::Point<int> lcdPosition;
    float scale = 1.0f;
    int scrollOffset = 0;
    int page = 0;
    bool pixelRows = false;     // vertical: the rows scroll by pixels, not pages
    int rowOffset = 0;
    bool flashShown = false;
    GroupClass* flashed = nullptr;

    PanelBackground background;
    std::unique_ptr<HorScrollClass> horizontalBar;
    std::unique_ptr<VerScrollClass> verticalBar;
    std::unique_ptr<CorButton> corner;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<LCD_Comp> lcd;
    std::vector<std::unique_ptr<GroupClass>> sections;
    std::unique_ptr<GroupImg> snapshot;
    std::array<std::unique_ptr<GroupImg>, 5> curtains;
    std::unique_ptr<GroupImg> dimmer;
    void placeDimmer();
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
