#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A control whose value the drag readout shows while it is dragged.
class ReadoutSource
{
public:
    virtual ~ReadoutSource() = default;
    // The value text as the control shows it while a drag goes on; empty when
    // no drag does.
    virtual juce::String readoutText() const = 0;
};

// Where the readout goes, free of components so it is testable with numbers.
namespace ReadoutPlacement
{
    // The pointer's tip is the arrow's top left corner: the box goes to its
    // right, clear of the arrow, its bottom a little above the tip; near the
    // right edge it goes to the left of the pointer, near the top below the
    // arrow.
    constexpr int rightGap = 16, leftGap = 8, aboveGap = 4, belowGap = 22;

    // The box of the given size beside the pointer, kept inside the window
    // (a box larger than the window keeps its top left corner inside).
    juce::Rectangle<int> place (juce::Point<int> pointer, int width, int height, juce::Rectangle<int> window);
}

// The small box beside the pointer with the value of the control being
// dragged. It follows the mouse events of every component inside its area (the
// window), shows what a ReadoutSource under a drag says and goes when the
// button is released. The text is laid out when it changes, so painting
// allocates nothing of its own; moving repaints only the old and new boxes.
class DragReadout : public juce::Component
{
public:
    // Becomes a (hidden) child of area and listens to the mouse inside it.
    explicit DragReadout (juce::Component& area);
    ~DragReadout() override;

    // What the mouse callbacks do. track: a press or drag on source with the
    // pointer at pointer (in the area's coordinates) shows what source says,
    // when it is a ReadoutSource under a drag, and hides the box otherwise.
    void track (const juce::Component& source, juce::Point<int> pointer);
    void end() { hide(); }

    // In the area's coordinates; an empty text hides the box.
    void show (const juce::String& text, juce::Point<int> pointer);
    void hide();
    bool isShown() const { return isVisible(); }
    const juce::String& getText() const { return text; }

    static constexpr float fontHeight = 13.0f;
    static constexpr int paddingX = 5, paddingY = 3;

    void paint (juce::Graphics& g) override;

private:
    struct Follower : juce::MouseListener
    {
        explicit Follower (DragReadout& r) : readout (r) {}
        void mouseDown (const juce::MouseEvent& e) override { follow (e); }
        void mouseDrag (const juce::MouseEvent& e) override { follow (e); }
        void mouseUp (const juce::MouseEvent&) override { readout.end(); }
        void follow (const juce::MouseEvent& e)
        {
            if (e.eventComponent != nullptr)
                readout.track (*e.eventComponent, e.getEventRelativeTo (&readout.area).getPosition());
        }
        DragReadout& readout;
    };

    void layOut (const juce::String& newText);

    juce::Component& area;
    Follower follower { *this };
    juce::String text;
    juce::Font font;
    juce::GlyphArrangement glyphs;
    int boxWidth = 0, boxHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragReadout)
};
