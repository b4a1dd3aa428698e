/*
 * Shows the progress and the outcome of a device scan that runs in its own member object. The scan
 * broadcasts its changes; each one leads through changeListenerCallback to refresh, which takes
 * over the scan's size and repaints. Both refresh and paint choose what to show through look, so
 * the link and the texts agree. A click only asks the scan to stop, and the end reaches the owner
 * by the same path as a scan that finishes by itself.
 */
#include "ui/window/ScanPanel.h"

#include "state/MidiCntrState.h"
#include "ui/panel/VantorFonts.h"

namespace
{
    const juce::Colour panelFill (0xee15222a);
    const juce::Colour panelOutline (0xddffffff);
    const juce::Colour textColour (0xfff3f3f3);
    const juce::Colour alertColour (0xffff6b4a);
    const juce::Colour warningColour (0xffffb347);
}

ScanPanel::ScanPanel (MidiCntrState& s) : scan (s)
{
    scan.addChangeListener (this);

    link->setFont (VantorFonts::list (14.0f, juce::Font::underlined), false, juce::Justification::centredLeft);
    link->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff35c5f4));
    link->setBounds (350, 10, 150, 24);
    addChildComponent (*link);

    setSize (scan.width, scan.height);
}

ScanPanel::~ScanPanel()
{
    scan.removeChangeListener (this);
}

void ScanPanel::startScan (int defaultWidth, int titleBarHeight)
{
    centreX = defaultWidth / 2;
    // With a default width of 1000, a scan width of 400 and a title bar of 30, the panel's corner
    // lands at 300, 45.
    setTopLeftPosition (centreX - scan.width / 2, titleBarHeight + topGap);
    scan.startScan();
    // Shows the scan's present state at once instead of waiting for its first report.
    refresh();
}

ScanPanel::Look ScanPanel::look() const
{
    // The order is the priority: a finished scan hides the other states, and a missing connection
    // comes before warnings.
    if (scan.done)
        return Look::done;
    if (scan.notConnected)
        return Look::notConnected;
    if (! scan.warnings.isEmpty())
        return Look::warnings;
    return Look::scanning;
}

void ScanPanel::refresh()
{
    setSize (scan.width, scan.height);
    link->setVisible (look() == Look::notConnected);
    repaint();
}

void ScanPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
    if (scan.done && ! done)
    {
        // Set before the report, so the owner reads true during the call and a further scan report
        // cannot send a second one.
        done = true;
        sendSynchronousChangeMessage();   // the owner may delete the panel now
    }
}

void ScanPanel::mouseDown (const juce::MouseEvent&)
{
    scan.dismiss();   // reports through changeListenerCallback
}

void ScanPanel::paint (juce::Graphics& g)
{
    // Half of the 3 pixel outline lies outside its path, so the inset of 1.5 keeps it within the
    // component.
    const auto frame = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (panelFill);
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (panelOutline);
    g.drawRoundedRectangle (frame, 10.0f, 3.0f);

    // Texts stand on the baselines the layout names.
    const auto text = [&g] (const juce::String& s, int x, int baseline, float size, int style, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (VantorFonts::list (size, style));
        g.drawSingleLineText (s, x, baseline);
    };

    switch (look())
    {
        case Look::scanning:
        case Look::done:
        {
            text ("Scanning...", 10, 30, 17.0f, juce::Font::bold, textColour);
            text ("Asking each MIDI port pair for the Prophet 6's global settings", 30, 55, 14.0f, juce::Font::plain,
                  textColour.withAlpha (0.75f));
            // Input ports are the outer loop: with 3 inputs and 2 outputs, input index 1 and
            // output index 1 give 3 of 6.
            const int tried = scan.inputIndex * scan.outputCount + scan.outputIndex;
            const int pairs = scan.inputCount * scan.outputCount;
            // Without ports on one side there are no pairs, and the limit from 1 to 0 would be an
            // invalid range.
            if (pairs > 0)
                text ("Pair " + juce::String (juce::jlimit (1, pairs, tried)) + " of " + juce::String (pairs)
                          + "   (click to stop)", 30, 75, 13.0f, juce::Font::plain, textColour.withAlpha (0.6f));
            break;
        }

        case Look::notConnected:
            text ("NOT CONNECTED!", 10, 30, 17.0f, juce::Font::bold, alertColour);
            text ("- Check USB/MIDI cables.", 30, 55, 15.0f, juce::Font::plain, textColour);
            text ("- Prophet 6 global setting: SYSEX send/receive should be set to ON.", 30, 75, 15.0f,
                  juce::Font::plain, textColour);
            break;

        case Look::warnings:
            text ("WARNING!", 10, 30, 17.0f, juce::Font::bold, warningColour);
            text ("Prophet 6 Global settings should be set MANUALLY as follows:", 100, 30, 14.0f,
                  juce::Font::plain, textColour);
            for (int i = 0; i < scan.warnings.size(); ++i)
                text (scan.warnings[i], 120, 50 + 20 * i, 14.0f, juce::Font::plain, textColour);
            break;
    }
}
