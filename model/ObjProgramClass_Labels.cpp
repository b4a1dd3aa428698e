#include "model/ObjProgramClass.h"

#include <initializer_list>

namespace
{
    const juce::String outsideList ("*/*");

    // The text at position value of a fixed list, or the fallback.
    juce::String pick (std::initializer_list<const char*> texts, int value, const juce::String& fallback = outsideList)
    {
        // The size is cast to int so that a negative value is compared as signed. The result is a
        // new string, so nothing refers to the temporary list after the return.
        if (value < 0 || value >= (int) texts.size())
            return fallback;

        return texts.begin()[value];
    }

    // 0 becomes "-127", 127 becomes "0" and 254 becomes "127".
    juce::String signedOffset (int value)
    {
        // A host may ask for the text of any value; the lowest ones would
        // overflow in int.
        return juce::String ((juce::int64) value - 127);
    }

    // Whole octaves are tested before the general case, which would otherwise show 12 as "12
    // Semitones".
    juce::String pitchBendRange (int value)
    {
        if (value == 0)   return "OFF";
        if (value == 12)  return "1 Octave";
        if (value == 24)  return "2 Octaves";
        if (value > 0 && value < 24)
            return juce::String (value) + " Semitones";

        return outsideList;
    }

    // The value is one less than the number of voices, so 1 gives "2 Voices". 6 must be caught
    // apart, as it stands for the chord and not for seven voices.
    juce::String unisonVoices (int value)
    {
        if (value == 0)  return "1 Voice";
        if (value == 6)  return "Chord";
        if (value > 0 && value < 6)
            return juce::String (value + 1) + " Voices";

        return outsideList;
    }

    // Only the exact points have names; their neighbours show as distances from SAW, 126 as "-1"
    // and 128 as "1".
    juce::String oscillatorShape (int value)
    {
        switch (value)
        {
            case 0:    return "TRI";
            case 127:  return "SAW";
            case 254:  return "PLS";
            default:   return signedOffset (value);
        }
    }
}

juce::String ObjProgramClass::ParamCaption (int kind, int value)
{
    // The kind comes from the parameter's table row. kindOf returns 0 for an unknown index, which
    // ends up here as a plain number.
    switch (kind)
    {
        case 0:
        case 10:  return juce::String (value);
        case 2:   return pick ({ "Up", "Down", "Up / Down", "Random", "Assign" }, value);
        case 3:   return pick ({ "1 Octave", "2 Octaves", "3 Octaves" }, value);
        case 5:   return pick ({ "Half Note", "Quarter Note", "1/8 D", "1/8 Full", "1/8 Swing", "1/8 Triplet",
                                 "1/16 Full", "1/16 Swing", "1/16 Triplet", "1/32" }, value);
        case 6:   return juce::String (value) + " bpm";
        case 9:   return pick ({ "FixRate", "FixTime", "FixRate A", "FixTime A" }, value);
        case 11:  return pick ({ "Triangle", "Sawtooth", "Rev. Saw", "Square", "Random" }, value, {});
        // Any value other than 0, negative ones included, counts as ON.
        case 12:  return value == 0 ? "OFF" : "ON";
        case 13:  return KeyListCol (value);
        case 16:  return pitchBendRange (value);
        case 20:  return unisonVoices (value);
        case 21:  return signedOffset (value);
        case 32:  return pick ({ "Low", "High", "Last", "Low Retrig", "High Retrig", "Last Retrig" }, value);
        case 33:  return value == 0 ? "Off" : "Half";
        case 40:  return pick ({ "OFF", "BB DELAY", "D. DELAY", "CHORUS", "PHASER 1", "PHASER 2", "PHASER 3",
                                 "RING MOD", "FLANGER 1", "FLANGER 2" }, value);
        case 41:  return pick ({ "OFF", "BB Delay", "D. Delay", "CHORUS", "PHASER 1", "PHASER 2", "PHASER 3",
                                 "RING MOD", "FLANGER 1", "FLANGER 2", "REV. HALL", "REV. ROOM", "REV. PLATE",
                                 "REV SPRING" }, value);
        case 55:  return oscillatorShape (value);
        case 85:  return pick ({ "64th", "32nd", "32nd.", "16th", "16th.", "8th", "8th.", "1/4", "Dotted 1/4.",
                                 "1/2", "1/2.", "Whole" }, value);
        case 789: return "Reserved";
        default:  return outsideList;
    }
}

juce::String ObjProgramClass::KeyListCol (int note)
{
    // Keeps the remainder below from going negative and indexing before the first pitch class.
    if (note < 0 || note > 127)
        return outsideList;

    static const char* const pitchClasses[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Octaves count from 0: note 60 is C5 (60 / 12 = 5, remainder 0) and 127 is G10.
    return juce::String (pitchClasses[note % 12]) + juce::String (note / 12);
}

juce::String ObjProgramClass::Category (int index)
{
    return pick ({ "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead", "Res Lead", "Sync",
                   "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution", "Motion",
                   "Synth", "Vox", "Bells", "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
                   "Arpeggiator" }, index);
}

// Groups beyond the list, such as 22 (pad controls) or 100 (name characters), give an empty text
// as well.
juce::String ObjProgramClass::GroupName (int group)
{
    // Group 0 (no group) has no name; 13 names the second effect though no
    // parameter carries it.
    return pick ({ "", "OSCILLATOR 1", "OSCILLATOR 2", "AMPLIFIER ENVELOPE", "MIXER", "DISTORT", "EFFECT 1",
                   "LOW FREQUENCY OSCILLATORS", "AFTERTOUCH", "POLY MOD", "HIGH PASS FILTER", "LOW PASS FILTER",
                   "FILTER ENVELOPE", "EFFECT 2", "GLIDE", "MISCELLANEOUS", "UNISON", "CLOCK", "SEQUENCER",
                   "ARPEGGIATOR" }, group, {});
}

juce::String ObjProgramClass::SectionTitle (int section)
{
    if (section == 15)
        return "MISC PARAMETERS";
    return section >= 0 && section < numSections ? GroupName (section) : juce::String();
}

juce::String ObjProgramClass::GroupNameSmall (int section)
{
    return pick ({ "", "OSC1", "OSC2", "EVCA", "MIX", "DIST", "FX1", "LFO", "PRES", "PMOD", "HPF",
                   "LPF", "FENV", "FX2", "GLIDE", "MISC", "UNIS", "CLK", "SEQ", "ARP", "", "" }, section, {});
}
