/*
 * Filters, prints and compares lists of timed MIDI clock output. The filters keep the order of the
 * input list, and a failed comparison prints both lists as text.
 */
#pragma once

// MIDI clock output as a list of (sample, bytes), and a readable comparison.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace clockevents
{
    struct Event
    {
        std::int64_t sample; // absolute, from the first block on
        std::vector<std::uint8_t> bytes;
    };

    // An event counts only when its whole byte list equals `kind`, so a longer message that merely
    // starts with those bytes is left out.
    inline std::vector<std::int64_t> samplesOf (const std::vector<Event>& events, const std::vector<std::uint8_t>& kind)
    {
        std::vector<std::int64_t> out;
        for (const auto& e : events)
            if (e.bytes == kind)
                out.push_back (e.sample);
        return out;
    }

    // Everything but the clock ticks.
    inline std::vector<Event> transportOnly (const std::vector<Event>& events)
    {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.bytes != std::vector<std::uint8_t> { 0xF8 })
                out.push_back (e);
        return out;
    }

    // Bytes are hex without padding: an event at sample 480 holding 0xF8 prints as "480: f8; ".
    inline std::string describe (const std::vector<Event>& events)
    {
        std::string s;
        for (const auto& e : events)
        {
            s += std::to_string (e.sample) + ":";
            for (auto b : e.bytes)
                s += " " + juce::String::toHexString ((int) b).toStdString();
            s += "; ";
        }
        return s;
    }

    // The sizes are compared first, which keeps the index inside both lists. Order matters: the
    // same events in another order fail.
    inline void expectEvents (const std::vector<Event>& actual, const std::vector<Event>& expected)
    {
        bool same = actual.size() == expected.size();
        for (size_t i = 0; same && i < actual.size(); ++i)
            same = actual[i].sample == expected[i].sample && actual[i].bytes == expected[i].bytes;
        EXPECT_TRUE (same) << "got      " << describe (actual) << "\nexpected " << describe (expected);
    }
}
