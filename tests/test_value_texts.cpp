/*
 * Compares the display texts ObjProgramClass gives for parameter values, notes, categories and
 * groups with literal expected strings. Most tests walk a list of cases that mixes valid inputs
 * with ones outside the range, because the lookups answer bad input with a fallback text instead
 * of failing. One test takes its inputs from the parameter table itself, which ties the text rules
 * to the ranges that table declares. The tests share only the constant case list, so their order
 * doesn't matter.
 */
#include "model/ObjProgramClass.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
    struct TextCase
    {
        // Selects the text rule, not a parameter index: several parameters can share one kind, and
        // kinds 0 and 10 both print the bare number.
        int kind;
        int value;
        const char* text;
    };

    // Each row stands alone, so rows can be added in any order. Lists are probed at both ends and
    // one step beyond, such as 4 and -1 for the four glide modes. Computed texts are probed around
    // their turning points: the signed offset subtracts 127, so 126 gives "-1", 127 gives "0" and
    // 254 gives "127".
    const TextCase textCases[] = {
        // Plain numbers.
        { 0, 0, "0" }, { 0, 255, "255" }, { 0, 999, "999" }, { 0, -5, "-5" },
        { 10, 0, "0" }, { 10, 255, "255" },

        // Arpeggiator mode.
        { 2, 0, "Up" }, { 2, 1, "Down" }, { 2, 2, "Up / Down" }, { 2, 3, "Random" }, { 2, 4, "Assign" },
        { 2, 5, "*/*" }, { 2, -1, "*/*" },

        // Arpeggiator octaves.
        { 3, 0, "1 Octave" }, { 3, 1, "2 Octaves" }, { 3, 2, "3 Octaves" }, { 3, 3, "*/*" }, { 3, -1, "*/*" },

        // Arpeggiator time signature.
        { 5, 0, "Half Note" }, { 5, 1, "Quarter Note" }, { 5, 2, "1/8 D" }, { 5, 3, "1/8 Full" },
        { 5, 4, "1/8 Swing" }, { 5, 5, "1/8 Triplet" }, { 5, 6, "1/16 Full" }, { 5, 7, "1/16 Swing" },
        { 5, 8, "1/16 Triplet" }, { 5, 9, "1/32" }, { 5, 10, "*/*" }, { 5, -1, "*/*" },

        // Tempo.
        { 6, 30, "30 bpm" }, { 6, 120, "120 bpm" }, { 6, 250, "250 bpm" }, { 6, 25, "25 bpm" },

        // Glide mode.
        { 9, 0, "FixRate" }, { 9, 1, "FixTime" }, { 9, 2, "FixRate A" }, { 9, 3, "FixTime A" },
        { 9, 4, "*/*" }, { 9, -1, "*/*" },

        // LFO shape: outside the list the text is empty, not "*/*".
        { 11, 0, "Triangle" }, { 11, 1, "Sawtooth" }, { 11, 2, "Rev. Saw" }, { 11, 3, "Square" },
        { 11, 4, "Random" }, { 11, 5, "" }, { 11, -1, "" },

        // On/off.
        { 12, 0, "OFF" }, { 12, 1, "ON" }, { 12, 255, "ON" }, { 12, -1, "ON" },

        // Note names.
        { 13, 0, "C0" }, { 13, 24, "C2" }, { 13, 60, "C5" }, { 13, 127, "G10" }, { 13, 128, "*/*" },

        // Pitch-bend range.
        { 16, 0, "OFF" }, { 16, 1, "1 Semitones" }, { 16, 2, "2 Semitones" }, { 16, 11, "11 Semitones" },
        { 16, 12, "1 Octave" }, { 16, 13, "13 Semitones" }, { 16, 23, "23 Semitones" }, { 16, 24, "2 Octaves" },
        { 16, 25, "*/*" }, { 16, -1, "*/*" },

        // Unison voices.
        { 20, 0, "1 Voice" }, { 20, 1, "2 Voices" }, { 20, 2, "3 Voices" }, { 20, 3, "4 Voices" },
        { 20, 4, "5 Voices" }, { 20, 5, "6 Voices" }, { 20, 6, "Chord" }, { 20, 7, "*/*" }, { 20, -1, "*/*" },

        // Signed offset.
        { 21, 0, "-127" }, { 21, 126, "-1" }, { 21, 127, "0" }, { 21, 128, "1" }, { 21, 254, "127" },

        // Key mode.
        { 32, 0, "Low" }, { 32, 1, "High" }, { 32, 2, "Last" }, { 32, 3, "Low Retrig" },
        { 32, 4, "High Retrig" }, { 32, 5, "Last Retrig" }, { 32, 6, "*/*" }, { 32, -1, "*/*" },

        // Filter keyboard amount.
        { 33, 0, "Off" }, { 33, 1, "Half" }, { 33, 2, "Half" },

        // Effect 1 type.
        { 40, 0, "OFF" }, { 40, 1, "BB DELAY" }, { 40, 2, "D. DELAY" }, { 40, 3, "CHORUS" },
        { 40, 4, "PHASER 1" }, { 40, 5, "PHASER 2" }, { 40, 6, "PHASER 3" }, { 40, 7, "RING MOD" },
        { 40, 8, "FLANGER 1" }, { 40, 9, "FLANGER 2" }, { 40, 10, "*/*" }, { 40, -1, "*/*" },

        // Effect 2 type: other case for the delays, and four reverbs.
        { 41, 0, "OFF" }, { 41, 1, "BB Delay" }, { 41, 2, "D. Delay" }, { 41, 3, "CHORUS" },
        { 41, 4, "PHASER 1" }, { 41, 5, "PHASER 2" }, { 41, 6, "PHASER 3" }, { 41, 7, "RING MOD" },
        { 41, 8, "FLANGER 1" }, { 41, 9, "FLANGER 2" }, { 41, 10, "REV. HALL" }, { 41, 11, "REV. ROOM" },
        { 41, 12, "REV. PLATE" }, { 41, 13, "REV SPRING" }, { 41, 14, "*/*" }, { 41, -1, "*/*" },

        // Oscillator shape: three named points, an offset in between.
        { 55, 0, "TRI" }, { 55, 1, "-126" }, { 55, 126, "-1" }, { 55, 127, "SAW" }, { 55, 128, "1" },
        { 55, 253, "126" }, { 55, 254, "PLS" },

        // Effect sync rate.
        { 85, 0, "64th" }, { 85, 1, "32nd" }, { 85, 2, "32nd." }, { 85, 3, "16th" }, { 85, 4, "16th." },
        { 85, 5, "8th" }, { 85, 6, "8th." }, { 85, 7, "1/4" }, { 85, 8, "Dotted 1/4." }, { 85, 9, "1/2" },
        { 85, 10, "1/2." }, { 85, 11, "Whole" }, { 85, 12, "*/*" }, { 85, -1, "*/*" },

        // Placeholders.
        { 789, 0, "Reserved" }, { 789, 100, "Reserved" },

        // Kinds that have no rule.
        { 1, 0, "*/*" }, { 4, 0, "*/*" }, { 7, 1, "*/*" }, { 22, 0, "*/*" }, { 56, 0, "*/*" },
        { 790, 0, "*/*" }, { -1, 0, "*/*" }, { INT_MAX, 0, "*/*" },
    };
}

TEST (ValueTexts, EveryKindGivesItsText)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row. The message
    // carries kind and value because the failing source line is the same for all rows.
    for (const auto& c : textCases)
        EXPECT_EQ (ObjProgramClass::ParamCaption (c.kind, c.value), juce::String (c.text))
            << "kind " << c.kind << ", value " << c.value;
}

TEST (ValueTexts, EveryValueInEveryParameterRangeHasAText)
{
    // Ranges and kinds are read from an object, while the text lookup is static and needs only the
    // kind and the value.
    const ObjProgramClass table;

    // Both limits are inclusive. The int counter can step past a maximum such as 255, which a byte
    // counter could not, so the loop ends.
    for (int index = 0; index < table.numParams; ++index)
        for (int v = (int) table.minOf (index); v <= (int) table.maxOf (index); ++v)
        {
            const auto text = ObjProgramClass::ParamCaption (table.kindOf (index), v);
            ASSERT_FALSE (text.isEmpty()) << "parameter " << index << ", value " << v;
            ASSERT_NE (text, "*/*") << "parameter " << index << ", value " << v;
        }
}

TEST (ValueTexts, NoteNamesCarryPitchClassAndOctave)
{
    struct Case { int note; const char* name; };
    // The remainder by 12 picks the pitch class and the quotient the octave: 78 = 6 * 12 + 6 gives
    // "F#6". The rows cover all twelve pitch classes. -12 is there because its remainder is 0, so
    // a check of the remainder alone would take it for a C.
    const Case cases[] = {
        { 0, "C0" }, { 1, "C#0" }, { 11, "B0" }, { 12, "C1" }, { 24, "C2" }, { 26, "D2" }, { 39, "D#3" },
        { 52, "E4" }, { 60, "C5" }, { 65, "F5" }, { 78, "F#6" }, { 91, "G7" }, { 104, "G#8" }, { 117, "A9" },
        { 118, "A#9" }, { 119, "B9" }, { 120, "C10" }, { 127, "G10" },
        { 128, "*/*" }, { -1, "*/*" }, { -12, "*/*" }, { INT_MIN, "*/*" }, { INT_MAX, "*/*" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ObjProgramClass::KeyListCol (c.note), juce::String (c.name)) << c.note;
}

TEST (ValueTexts, CategoryNames)
{
    const char* const names[] = {
        "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead", "Res Lead", "Sync",
        "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution", "Motion",
        "Synth", "Vox", "Bells", "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads", "Arpeggiator",
    };

    // The bound must equal the number of names above; a larger one would read past the array.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (ObjProgramClass::Category (i), juce::String (names[i])) << i;

    // 26 is the first number after the last category, "Arpeggiator".
    for (int i : { 26, 127, -1, INT_MIN, INT_MAX })
        EXPECT_EQ (ObjProgramClass::Category (i), "*/*") << i;
}

TEST (ValueTexts, GroupNames)
{
    const char* const names[] = {
        "OSCILLATOR 1", "OSCILLATOR 2", "AMPLIFIER ENVELOPE", "MIXER", "DISTORT", "EFFECT 1",
        "LOW FREQUENCY OSCILLATORS", "AFTERTOUCH", "POLY MOD", "HIGH PASS FILTER", "LOW PASS FILTER",
        "FILTER ENVELOPE", "EFFECT 2", "GLIDE", "MISCELLANEOUS", "UNISON", "CLOCK", "SEQUENCER", "ARPEGGIATOR",
    };

    // Groups count from 1 but the array from 0, so group 19 is compared with names[18],
    // "ARPEGGIATOR". Unlike an unknown category, an unknown group gives an empty text.
    for (int group = 1; group <= 19; ++group)
        EXPECT_EQ (ObjProgramClass::GroupName (group), juce::String (names[group - 1])) << group;

    // The table's own groups outside 1-19 (none, pads, program number, name, category) have no name.
    for (int group : { 0, 20, 22, 29, 100, 101, -1, INT_MIN, INT_MAX })
        EXPECT_TRUE (ObjProgramClass::GroupName (group).isEmpty()) << group;
}
