#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The parameter table: for each parameter index 0-134 its caption, long host
// name, range, display kind, panel group, NRPN number and host index. Built
// once from constants; afterwards only the host values change. Every lookup is
// guarded: an index outside a table yields 0 (0.0, the empty string), and the
// host index of a parameter without one is -1.
// A rectangle in design units (the model has no graphics types).
struct LayoutRect
{
    int left = 0, top = 0, width = 0, height = 0;
    bool operator== (const LayoutRect&) const = default;
};

class ObjProgramClass
{
public:
    ObjProgramClass();

    static constexpr int numEditParams = 127;   // 0-126 live in the program record
    static constexpr int programNoParam = 127;  // bank * 100 + program, 0-999
    static constexpr int seqPlayParam = 128;    // sequencer play on/off
    static constexpr int nrpnTableSize = 2000;
    static constexpr int numHostParamsTotal = 90;

    int numParams = 0;                           // 135 once built

    // Guarded lookups by parameter index.
    juce::String captionOf (int index) const;
    juce::String hostNameOf (int index) const;
    int kindOf (int index) const;
    int groupOf (int index) const;
    float minOf (int index) const;
    float maxOf (int index) const;
    int nrpnOf (int index) const;          // 0 for parameters without an NRPN
    int paramOfNrpnNumber (int nrpn) const; // 0 = none (NRPN 0 is parameter 0: callers decide)

    // Host parameters: 90 of them.
    int numHostParams() const { return (int) paramOfHost.size(); }
    int paramOfHostIndex (int hostIndex) const;   // 0 outside the list
    int hostOfParamIndex (int index) const;       // -1 when the parameter is no host parameter

    // Host normalisation: value / maximum, and back to the nearest integer
    // (ties to even). The minimum takes no part.
    float normalise (int index, int value) const;
    int denormalise (int index, float normalised) const;

    // Last value per parameter as the panel set it; the store of the program
    // number and sequencer-play pseudo-parameters. All -1 at construction.
    float getHostValue (int index) const;
    void setHostValue (int index, float value);

    // Drag step of a panel control: (max - min) / 61, truncated.
    int SliderRangeV (int index) const;

    // The panel's layout lists, by parameter index (numLayoutEntries each):
    // control style (Part codes: 3 knob, 101 LED switch, ... 0 value box) and
    // rectangle inside the section, for the arrangement last built.
    static constexpr int numLayoutEntries = 132;
    static constexpr int numSections = 22;
    void Set_LTWH_Hor();
    void Set_LTWH_Ver();
    int layoutStyleOf (int index) const;                 // 0 outside the lists
    LayoutRect layoutRectOf (int index) const; // empty outside the lists
    // A section's rectangle (design units, without the title bar) in either
    // arrangement; empty outside 0-21.
    static LayoutRect sectionRectOf (int section, bool horizontal);

    // Value texts (display kinds), note names, categories and group names.
    static juce::String ParamCaption (int kind, int value);
    static juce::String KeyListCol (int note);
    static juce::String Category (int index);
    static juce::String GroupName (int group);
    // The panel's own title of section 0-21 ("MISC PARAMETERS" for 15, else
    // the group name) and its short name; the empty string outside.
    static juce::String SectionTitle (int section);
    static juce::String GroupNameSmall (int section);

private:
    void Set_Param();
    void Set_HostPar();
    void Set_NRPN_PAMP();

    void Set_LTWH (bool horizontal);
    void addParam (const char* caption, int group, int kind, float minValue, float maxValue);

    juce::StringArray captions;
    juce::StringArray hostNames;
    std::vector<std::uint16_t> kinds;
    std::vector<std::uint16_t> groups;
    std::vector<float> minValues;
    std::vector<float> maxValues;
    std::vector<std::uint16_t> nrpnOfParam;   // 2000 entries
    std::vector<std::uint16_t> paramOfNrpn;   // 2000 entries, by NRPN number
    std::vector<int> paramOfHost;             // 90 entries, by host index
    std::vector<int> hostOfParam;             // 130 entries, -1 = none
    std::vector<std::uint16_t> ltwhStyle, ltwhLeft, ltwhTop, ltwhWidth, ltwhHeight;

    // Written on the message thread, read from the audio and MIDI threads.
    std::array<std::atomic<float>, 135> hostValues;
};
