/*
 * Breaks a message into lines and sizes a centred box around them. The box width is chosen first,
 * the text is wrapped to the width inside it, perhaps a second time in a wider box, and the height
 * follows from the final line count. Nothing is kept between calls.
 */
#include "ui/window/MessageLayout.h"

namespace MessageLayout
{
    juce::StringArray wrap (const juce::String& text, const juce::Font& font, float width)
    {
        juce::StringArray lines;
        juce::String line;
        const auto fits = [&] (const juce::String& s) { return font.getStringWidthFloat (s) <= width; };

        // Only spaces separate words; a run of them gives empty tokens, which are skipped, so it
        // shrinks to one space.
        const auto words = juce::StringArray::fromTokens (text, " ", "");
        for (auto word : words)
        {
            if (word.isEmpty())
                continue;
            const auto joined = line.isEmpty() ? word : line + " " + word;
            if (fits (joined))
            {
                line = joined;
                continue;
            }
            if (line.isNotEmpty())
                lines.add (line);
            line.clear();

            // A word longer than a line (a path): as many characters as fit.
            while (! fits (word))
            {
                // Starting at 1 takes at least one character per line, so the loop ends even where
                // a single character is too wide.
                int n = 1;
                while (n < word.length() && fits (word.substring (0, n + 1)))
                    ++n;
                lines.add (word.substring (0, n));
                word = word.substring (n);
            }
            line = word;
        }
        // An empty text still yields one empty line.
        if (line.isNotEmpty() || lines.isEmpty())
            lines.add (line);
        return lines;
    }

    Layout layout (const juce::String& text, const juce::Font& font, int W, int H)
    {
        // At least 20 pixels remain for text, however narrow the window.
        const int room = juce::jmax (2 * margin + 20, W - 2 * windowMargin);
        Layout l;
        int width = juce::jmin (baseWidth, room);
        l.lines = wrap (text, font, (float) (width - 2 * margin));
        if (l.lines.size() > maxLinesAtBaseWidth && room > width)
        {
            width = juce::jmin (wideWidth, room);
            l.lines = wrap (text, font, (float) (width - 2 * margin));
        }

        // The buttons as in a one-line box (64 below the top) or below the text.
        l.buttonTop = juce::jmax (64, textTop + l.lines.size() * lineHeight + buttonGap);
        // One or two lines keep buttonTop at 64 and the height at 100; three give 10 + 72 + 6 = 88
        // and 124.
        const int height = juce::jmax (minHeight, l.buttonTop + buttonHeight + bottomGap);
        l.box = { (W - width) / 2, juce::jmax (0, (H - height) / 2), width, height };
        return l;
    }
}
