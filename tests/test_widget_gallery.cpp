// The widget gallery: every widget of the editor in each of its states, drawn
// through its public interface, at display scale 1 and 2. docs/gallery.png is
// the 1x image.

#include "plugin/PluginProcessor.h"
#include "support/Snapshot.h"
#include "support/TempSettingsFolder.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/keyboard/PianoPad.h"
#include "ui/panel/AppBar.h"
#include "ui/panel/Check_But.h"
#include "ui/panel/CorButton.h"
#include "ui/panel/Envelope.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/RateSlider.h"
#include "ui/panel/ScrollBars.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsCont.h"
#include "ui/panel/StsLabel.h"
#include "ui/panel/StsResor.h"
#include "ui/panel/SwitchLED.h"
#include "ui/panel/VantorFonts.h"
#include "ui/panel/jCont.h"
#include "ui/window/AboutPanel.h"
#include "ui/window/MsgCont.h"
#include "ui/window/ProgBar.h"
#include "ui/window/StsGrid.h"
#include "ui/window/UpdHostCont.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // Lays its widgets out like running text. The constructor calls row, add and adopt in order,
    // reserve hands out positions at a moving cursor, and paint draws just the ground and the
    // captions, since the widgets are children that draw themselves. A widget added or resized
    // shifts what comes after it, so both reference images change.
    class WidgetGallery : public juce::Component
    {
    public:
        WidgetGallery (VantorAudioProcessor& processor, StsResor& resources)
        {
            auto& state = processor.getState();

            row ("StsBut: plain, pressed, toggle off and on, the four heights");
            add (make<StsBut> ("BANKS", 99, 0), 46, 16);
            // No release follows the press, so the button is still down when the gallery is
            // rendered.
            add (make<StsBut> ("FILE", 75, 0), 46, 16).press();
            add (make<StsBut> ("SYNC", 1, 1), 46, 16);
            add (make<StsBut> ("SYNC", 2, 1), 46, 16).SetValue (true);
            add (make<StsBut> ("OK", 3, 0), 70, 18);
            add (make<StsBut> ("Cancel", 4, 0), 80, 20);
            add (make<StsBut> ("Write", 5, 0), 80, 26);

            // Stays in the same row: the labels and their inline caption follow the buttons after
            // 24 extra pixels.
            space (24);
            caption ("StsLabel: plain, filled, framed");
            for (int style = 0; style < 3; ++style)
            {
                auto& label = add (make<StsLabel>(), 90, 18);
                label.InitializeMe (style == 0 ? "Plain" : style == 1 ? "Filled" : "Channel: 1",
                                    style == 0 ? "Calibri" : "Arial", 13.0f, juce::Colours::white, juce::Font::plain,
                                    style == 0 ? juce::Justification::centredLeft : juce::Justification::centred);
                label.SetStyle (style, juce::Colour (style == 1 ? 0xff3a3c40 : 0xff000000), juce::Colour (0xff9f9f9f));
            }

            row ("SwitchLED off and on; Check_But off, on and pressed; CorButton at 100 % and 53 %");
            add (make<SwitchLED> ("MIDI Clock Out", juce::Colours::white, 13.0f), 140, 18);
            add (make<SwitchLED> ("Transport", juce::Colours::white, 13.0f), 140, 18).setValue (true);
            for (int state3 = 0; state3 < 3; ++state3)
            {
                auto& check = add (make<Check_But>(), 110, 15);
                // This call also sets the bounds, here to the origin, so place has to bring the
                // box back before the next add changes lastPlaced.
                check.InitializeMe (state3 == 0 ? "Off" : state3 == 1 ? "On" : "Pressed", 0, 0, 110, 15, 12.0f,
                                    juce::Colour (0xffdddddd), true);
                place (check);
                if (state3 == 1)
                    check.SetValue (true);
                // A press flips the value as well, so this box is drawn both on and pressed.
                if (state3 == 2)
                    check.press();
            }
            add (make<CorButton>(), CorButton::designWidth, CorButton::designHeight);
            add (make<CorButton>(), CorButton::designWidth, CorButton::designHeight).setPercent (53);

            row ("Scroll bars: at the start, the middle and the end; no range");
            // At 180 wide the thumb of 40 has 180 - 40 - 28 = 112 pixels to travel between the two
            // arrows of 14, so position 50 puts it about 56 past the first arrow.
            for (int p : { 0, 50, 100 })
                add (make<HorScrollClass> (100, 40), 180, 14).SetPosition (p);
            add (make<HorScrollClass> (0, 40), 180, 14);
            for (int p : { 0, 2, 4 })
                add (make<VerScrollClass> (4, 30), 14, 100).SetPosition (p);

            row ("Envel: as built, and dragged to other values; RateSlider at 0, 250 and 1000 ms, an arrow held");
            add (make<Envel> (resources), 202, 76).ScaleMe (1.0f);
            auto& shaped = add (make<Envel> (resources), 202, 76);
            shaped.ScaleMe (1.0f);
            shaped.SetValueS (8, 70, 90, 45);
            place (shaped);
            for (int v : { 0, 250, 1000 })
                add (make<RateSlider>(), 200, 18).SetValue (v);
            // The three sliders before it end at x 1052, so the cursor is at 1062, and 1062 + 200
            // passes the right limit of 1232: this one starts a new row. The pointer is kept so
            // that the destructor can release the arrow.
            held = &add (make<RateSlider>(), 200, 18);
            held->SetValue (500);
            held->pressAt (4.0f);

            row ("AppBar with its channel label; LCD_Comp at scale 1 and 0.53");
            auto& bar = add (std::make_unique<AppBar> (24, state), 620, 24);
            bar.getChannelLabel().Caption ("Channel: 1");
            bar.getButton (75)->press();
            place (bar);
            auto& lcd = add (make<LCD_Comp>(), 238, 64);
            lcd.Set_LCD (0, 12, 3, "Velvet Strings", "STRINGS", "S-16", "(A)");
            lcdAt (lcd, 1.0f);
            // 127 x 34 is the 238 x 64 of the full display times 0.53, rounded up, so the room
            // reserved covers the scaled one.
            auto& small = add (make<LCD_Comp>(), 127, 34);
            small.Set_LCD (9, 0, 5, "Big Brass", "BRASS", "S-32", "");
            lcdAt (small, 0.53f);

            row ("StsCont in every style (knob rings blank, minus-zero-plus, shapes)");
            struct Entry { int parameter, style, width, height, ledVariant, knobRing, value; };
            // The three style 3 rows differ in knobRing (0, 1, 2) and the style 101 rows cover
            // ledVariant 0, 1 and 2, so each drawing variant listed here appears at least once.
            const Entry entries[] = {
                { 17, 0, 84, 22, 0, 0, 5 },     { 11, 1, 78, 20, 0, 0, 1 },    { 19, 3, 76, 66, 0, 0, 20 },
                { 20, 3, 76, 66, 0, 1, 64 },    { 3, 3, 76, 66, 0, 2, 110 },   { 28, 4, 30, 90, 0, 0, 90 },
                { 25, 12, 65, 30, 0, 0, 2 },    { 13, 101, 40, 20, 0, 0, 1 },  { 14, 101, 40, 20, 0, 0, 0 },
                { 128, 101, 40, 20, 1, 0, 1 },  { 54, 101, 34, 20, 2, 0, 1 },  { 21, 102, 65, 44, 0, 0, 1 },
                { 22, 103, 65, 24, 0, 0, 1 },   { 91, 303, 65, 24, 0, 0, 1 },  { 15, 304, 80, 74, 0, 0, 2 },
                { 92, 305, 160, 84, 0, 0, 6 },  { 16, 400, 60, 60, 0, 0, 1 },  { 84, 401, 60, 60, 0, 0, 0 },
            };
            for (const auto& e : entries)
            {
                // The control takes its place from the design rectangle, not from setBounds, so
                // the room is reserved first and adopt is used instead of add.
                const auto at = reserve (e.width, e.height);
                auto& control = adopt (std::make_unique<StsCont> (processor, resources));
                control.InitializeMe (e.parameter);
                // Style, LED variant and ring come after InitializeMe so that the table's values
                // stand, whatever the set-up by parameter number chose. ScaleMe comes last, at
                // 1.0, where design units equal gallery pixels.
                control.setStyle (e.style);
                control.ledVariant = e.ledVariant;
                control.knobRing = e.knobRing;
                control.setDesignRect ((float) at.x, (float) at.y, e.width, e.height);
                control.reset_Value (e.value, false);
                control.ScaleMe (1.0f);
            }

            row ("jCont: value box, LED, knob, slider, split switch, LED switch");
            // These controls get their value and range directly and are built without the
            // processor, unlike the StsCont entries above.
            struct Detached { int value, minimum, maximum, style, width, height; const char* caption; };
            const Detached detached[] = {
                { 3, 0, 10, 0, 84, 22, "Box" }, { 1, 0, 1, 1, 78, 20, "LED" }, { 90, 0, 127, 3, 76, 66, "Knob" },
                { 60, 0, 127, 4, 30, 90, "Slider" }, { 1, 0, 2, 12, 65, 30, "Split" }, { 1, 0, 1, 101, 40, 20, "On" },
            };
            for (const auto& d : detached)
            {
                const auto at = reserve (d.width, d.height);
                auto& control = adopt (std::make_unique<jCont> (resources));
                // jCont places itself 16 above the top it is given.
                control.InitializeMe (d.value, d.caption, (float) at.x, (float) at.y + 16.0f, d.width, d.height,
                                      d.minimum, d.maximum, d.style, 0);
                control.ScaleMe (1.0f);
            }

            row ("KeyBrd at scale 0.75: on line, pitch wheel up, modulation at 64, a key held down; StsGrid with a selected row");
            // The keyboard's 1182 x 172 at 0.75 is 886.5 x 129, rounded up to whole pixels.
            const auto keysAt = reserve (887, 129);
            keyboard = &adopt (std::make_unique<KeyBrd> (state, resources));
            keyboard->ScaleMe (0.75f, keysAt.x, keysAt.y, 1182, 172);
            keyboard->setOnline (true);
            keyboard->setPitchWheel (100);
            keyboard->setModWheel (64);
            auto& keys = keyboard->getPad().getOverlay();
            // The x works out at 131.25 in the scaled overlay. The key stays down through both
            // renders, until releaseAll in the destructor.
            keys.pressAt (12.5f * 0.75f * 2.0f * 7.0f, (float) keys.getHeight() * 0.85f);   // an E, low on the key

            auto& grid = add (std::make_unique<StsGrid> (state), 320, 138);
            grid.Initialize ({ 50, 140, 100, 0 });
            grid.InitializeProp (100, 46, 14, 2);
            grid.LoadColorSet (0);
            grid.Populate (0, 0);
            // The row is selected after Populate, once the grid has been filled.
            grid.setIndex (1);

            row ("Overlays: AboutPanel; MsgCont with one and two buttons; UpdHostCont; ProgBar");
            // The overlays are stacked by hand: the tall AboutPanel on the left, the others in a
            // column beside it, each measured from this top.
            const auto overlaysTop = cursor().y;
            add (std::make_unique<AboutPanel> ("1.2.2", "An editor and librarian for the Prophet 6 synthesizer.",
                                               620, 480, 0), 620, 480);
            // 8 + 620 + 10 = 638. The widest overlay in the column ends at 638 + 520 = 1158,
            // inside the limit of 1232, so reserve does not wrap it to a new row.
            const int right = cursor().x;
            add (std::make_unique<MsgCont> (false, false, "Bank 2 received.", 480, 120), 480, 120);
            // Each add moves the cursor to the right, so it is set back to the column every time.
            // The steps are the height above plus 6: 120 + 6 = 126, then 252, then 252 + 220 + 6 =
            // 478.
            moveTo (right, overlaysTop + 126);
            add (std::make_unique<MsgCont> (true, true, "Replace the programs of bank 3?", 480, 120), 480, 120);
            moveTo (right, overlaysTop + 252);
            add (std::make_unique<UpdHostCont> (12, "Velvet Strings", 520, 220), 520, 220);
            moveTo (right, overlaysTop + 478);
            auto& progress = add (std::make_unique<ProgBar> (0, 99, 0, 440, 90), 440, 90);
            progress.ValueChanged (42, ProgBar::captionFor (2, 42));
            moveTo (margin, overlaysTop + 478 + 90 + gap);
            // The row height is still 480 from AboutPanel, but y is already below the column.
            // Without the reset, a row added after this would start 480 pixels too low.
            rowHeight = 0;

            // The height comes from the cursor, so this must stay after the last widget.
            setSize (width, y);
        }

        // Lets go of the held arrow and key while their widgets still exist: the body runs before
        // the widgets member is destroyed.
        ~WidgetGallery() override
        {
            if (held != nullptr)
                held->release();
            if (keyboard != nullptr)
                keyboard->releaseAll();
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff141414));
            g.setColour (juce::Colour (0xff8fa3ad));
            // Must be the font that caption measures with, or the inline captions no longer fit
            // their areas.
            g.setFont (VantorFonts::list (11.0f));
            for (const auto& c : captions)
                g.drawText (c.text, c.area, juce::Justification::centredLeft, false);
        }

    private:
        struct Caption
        {
            juce::String text;
            juce::Rectangle<int> area;
        };

        static constexpr int width = 1240, margin = 8, gap = 10, captionHeight = 16;
        // Owns the widgets, because a JUCE parent does not delete its children. Each one lives on
        // the heap, so the references returned by add and adopt stay valid while the vector grows.
        std::vector<std::unique_ptr<juce::Component>> widgets;
        std::vector<Caption> captions;
        // The cursor, and the height of the tallest widget so far in the current row.
        int x = margin, y = margin, rowHeight = 0;
        // Where the latest reserve put its widget; place depends on it.
        juce::Point<int> lastPlaced;
        // This pointer and the next do not own anything; they point into widgets.
        RateSlider* held = nullptr;
        KeyBrd* keyboard = nullptr;

        template <typename T, typename... Args>
        static std::unique_ptr<T> make (Args&&... args) { return std::make_unique<T> (std::forward<Args> (args)...); }

        juce::Point<int> cursor() const { return { x, y }; }
        // Leaves rowHeight alone, so a caller that moves down has to correct it.
        void moveTo (int newX, int newY) { x = newX; y = newY; }
        void space (int pixels) { x += pixels; }

        // After the first row, which starts at y 26 and is 26 high, the cursor goes to 26 + 26 +
        // 10 = 62.
        void newRow()
        {
            y += rowHeight + gap;
            x = margin;
            rowHeight = 0;
        }

        // An inline caption. It neither wraps nor counts towards the row height, so it has to fit
        // in what is left of the row.
        void caption (const juce::String& text)
        {
            const int w = VantorFonts::list (11.0f).getStringWidth (text) + 4;
            captions.push_back ({ text, { x, y, w, captionHeight } });
            x += w + gap;
        }

        void row (const juce::String& text)
        {
            // The first heading is at the top margin already; a new row there would add an empty
            // gap.
            if (y > margin)
                newRow();
            captions.push_back ({ text, { margin, y, width - 2 * margin, captionHeight } });
            y += captionHeight + 2;
        }

        // Room for a widget of w x h at the cursor (on a new row when this
        // one is full); the cursor moves on.
        juce::Point<int> reserve (int w, int h)
        {
            // The test for the margin keeps a widget wider than a whole row at the start of its
            // row instead of leaving an empty row above it.
            if (x > margin && x + w > width - margin)
                newRow();
            const juce::Point<int> at { x, y };
            lastPlaced = at;
            x += w + gap;
            rowHeight = juce::jmax (rowHeight, h);
            return at;
        }

        // A widget that places itself (from its design rectangle).
        template <typename T>
        T& adopt (std::unique_ptr<T> widget)
        {
            // Taken before the move empties the pointer; the widget itself does not move in
            // memory.
            auto& ref = *widget;
            addAndMakeVisible (ref);
            widgets.push_back (std::move (widget));
            return ref;
        }

        template <typename T>
        T& add (std::unique_ptr<T> widget, int w, int h)
        {
            // The size is set before the reference is returned, so state calls chained onto add
            // work on a widget that has its final size.
            widget->setBounds (juce::Rectangle<int> (w, h).withPosition (reserve (w, h)));
            return adopt (std::move (widget));
        }

        // For widgets whose own set-up moves them: back to where add put them.
        void place (juce::Component& c) { c.setTopLeftPosition (lastPlaced); }

        void lcdAt (LCD_Comp& lcd, float scale)
        {
            // ScaleMe wants a position along with the scale, so the one given by add is passed
            // back in.
            const auto r = lcd.getBounds();
            lcd.ScaleMe (r.getX(), r.getY(), scale);
        }
    };

    class Gallery : public ::testing::Test
    {
    protected:
        // Members are built in this order and destroyed in reverse, so the folder is in place
        // before the processor starts and outlasts it.
        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        StsResor resources;
    };
}

TEST_F (Gallery, EveryWidgetInEachStateSnapshot)
{
    // Both pictures are made before the gallery, whose constructor hands these resources to its
    // envelopes and controls.
    resources.MakeKnob();
    resources.MakeEnvelope();
    WidgetGallery gallery (processor, resources);
    // One gallery serves both scales, and EXPECT rather than ASSERT lets the 2x image be compared
    // even when the 1x image differs.
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 1.0f), "widget_gallery_1x"));
    EXPECT_TRUE (Snapshot::matches (Snapshot::render (gallery, 2.0f), "widget_gallery_2x"));
}
