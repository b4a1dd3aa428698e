#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The corner handle's gesture without JUCE: a press on the right part starts a
// resize, every change of the vertical movement proposes a new panel height,
// the release proposes the final one. A press on the left part does nothing.
struct CornerGesture
{
    static constexpr int modePress = 320;
    static constexpr int modeDrag = 321;
    static constexpr int modeRelease = 322;
    static constexpr int modeLeftPress = 97;
    static constexpr int gripLeft = 39;      // x from which the handle resizes

    int mode = modeRelease;
    int proposedHeight = 0;

    // Each returns true when the owner must be told (mode and proposedHeight set).
    // panelHeight is the panel's height when the press happens; movements are
    // measured from the press, so the panel growing under the pointer does not
    // feed back into them.
    bool press (int x, int panelHeight);
    bool drag (int verticalMovement);
    bool release (int verticalMovement);

    bool active() const { return resizing; }

private:
    bool resizing = false;
    int heightAtPress = 0;
    int lastMovement = 0;
};

// The resize handle at the panel's bottom-right corner (52 x 14). It shows the
// panel's scale as a percentage and proposes panel heights to its owner, which
// reads `mode` and `proposedHeight` after each report.
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster,
                  public juce::TooltipClient
{
public:
    juce::String getTooltip() override;

    static constexpr int designWidth = 52;
    static constexpr int designHeight = 14;

    CorButton();

    // Set by the panel's timer.
    void setPanelSize (int width, int height);
    int getPanelWidth() const { return panelWidth; }
    int getPanelHeight() const { return panelHeight; }

    void setPercent (int percent);
    int getPercent() const { return percent; }
    juce::String getPercentText() const { return juce::String (percent) + "%"; }

    // Where the percentage is drawn at the handle's current size, or an empty
    // rectangle when the text does not fit there (the vertical style's square
    // handle would show only a clipped "1:").
    juce::Rectangle<float> percentTextArea() const;

    // Where a press starts a resize (component pixels): the right part of the
    // wide handle (design x 39 on); the whole square handle of the vertical style, which has
    // no left part to speak of.
    int gripLeftPixels() const;
    bool startsResizeAt (int x) const { return x >= gripLeftPixels() && x < getWidth(); }

    int getMode() const { return gesture.mode; }
    void setMode (int m) { gesture.mode = m; }
    int getProposedHeight() const { return gesture.proposedHeight; }

    // Gesture entry points (x in component pixels, movements in screen pixels
    // from the press).
    void pressAt (int x);
    void dragBy (int verticalMovement);
    void releaseBy (int verticalMovement);

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    CornerGesture gesture;
    int panelWidth = 0;
    int panelHeight = 0;
    int percent = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};
