// The tooltip texts of the app bar and the corner handle.

#include "state/MidiCntrState.h"
#include "ui/panel/AppBar.h"
#include "ui/panel/ControlTips.h"
#include "ui/panel/CorButton.h"

#include <gtest/gtest.h>

TEST (ControlTips, EveryCommandButtonAndTheCornerHandleSayWhatTheyDo)
{
    MidiCntrState state;
    AppBar bar (74, state);
    for (const auto& b : bar.getButtons())
        EXPECT_TRUE (b->getTooltip().isNotEmpty()) << b->getCaption();
    // Checking one button against the table shows that the tip comes from its command number.
    EXPECT_EQ (bar.getButton (969)->getTooltip(), ControlTips::command (969));
    // An unknown number gives an empty text, which is what lets the loop above catch a button
    // without one.
    EXPECT_TRUE (ControlTips::command (12345).isEmpty());

    CorButton corner;
    corner.setPercent (75);
    EXPECT_EQ (corner.getTooltip(), "Drag to resize the window (75%)");

    EXPECT_EQ (ControlTips::control ("MISC VOLUME", "", false, {}), "MISC VOLUME");
}
