/*
 * Builds the parameter table in the constructor and answers lookups on it. The Set_ methods fill
 * parallel lists that share the parameter index, and the lookups check the index against the list
 * they read, since the lists differ in length. Conversions between parameter values and host
 * values rest on maxOf alone. The host values are the only state that changes later, and they are
 * atomic because several threads use them.
 */
#include "model/ObjProgramClass.h"

#include <cmath>
#include <limits>

namespace
{
    template <typename Container>
    bool inRange (const Container& c, int index)
    {
        return index >= 0 && (std::size_t) index < c.size();
    }

    // JUCE's StringArray returns its size as int, so it gets its own overload instead of the
    // template's unsigned comparison.
    bool inRange (const juce::StringArray& c, int index)
    {
        return index >= 0 && index < c.size();
    }
}

ObjProgramClass::ObjProgramClass()
{
    // Set_Param only appends, so it may run just once per object; numParams is valid only after
    // it.
    Set_Param();
    Set_HostPar();
    Set_NRPN_PAMP();
    Set_LTWH_Hor();

    numParams = captions.size();

    for (auto& v : hostValues)
        v.store (-1.0f);
}

// Pushes one entry to each of the five lists. They must grow together, or a caption would be
// paired with another parameter's range.
void ObjProgramClass::addParam (const char* caption, int group, int kind, float minValue, float maxValue)
{
    captions.add (caption);
    groups.push_back ((std::uint16_t) group);
    kinds.push_back ((std::uint16_t) kind);
    minValues.push_back (minValue);
    maxValues.push_back (maxValue);
}

juce::String ObjProgramClass::captionOf (int index) const
{
    return inRange (captions, index) ? captions[index] : juce::String();
}

juce::String ObjProgramClass::hostNameOf (int index) const
{
    return inRange (hostNames, index) ? hostNames[index] : juce::String();
}

int ObjProgramClass::kindOf (int index) const
{
    return inRange (kinds, index) ? kinds[(std::size_t) index] : 0;
}

int ObjProgramClass::groupOf (int index) const
{
    return inRange (groups, index) ? groups[(std::size_t) index] : 0;
}

float ObjProgramClass::minOf (int index) const
{
    return inRange (minValues, index) ? minValues[(std::size_t) index] : 0.0f;
}

float ObjProgramClass::maxOf (int index) const
{
    return inRange (maxValues, index) ? maxValues[(std::size_t) index] : 0.0f;
}

int ObjProgramClass::nrpnOf (int index) const
{
    return inRange (nrpnOfParam, index) ? nrpnOfParam[(std::size_t) index] : 0;
}

int ObjProgramClass::paramOfNrpnNumber (int nrpn) const
{
    return inRange (paramOfNrpn, nrpn) ? paramOfNrpn[(std::size_t) nrpn] : 0;
}

int ObjProgramClass::paramOfHostIndex (int hostIndex) const
{
    return inRange (paramOfHost, hostIndex) ? paramOfHost[(std::size_t) hostIndex] : 0;
}

// The fallback is -1 because 0 is a real host index, that of the program number.
int ObjProgramClass::hostOfParamIndex (int index) const
{
    return inRange (hostOfParam, index) ? hostOfParam[(std::size_t) index] : -1;
}

float ObjProgramClass::normalise (int index, int value) const
{
    const auto maximum = maxOf (index);
    // An index outside the table has maximum 0, so this test also prevents a division by zero. For
    // the tempo (30-250), 30 becomes 0.12, not 0.
    return maximum != 0.0f ? (float) value / maximum : 0.0f;
}

int ObjProgramClass::denormalise (int index, float normalised) const
{
    const auto scaled = (double) normalised * (double) maxOf (index);

    // A host may hand over anything; keep the conversion to int defined.
    if (! std::isfinite (scaled))
        return 0;

    // Under the default rounding mode, ties go to the even neighbour.
    const auto rounded = std::nearbyint (scaled);

    // Both int limits are exact in double, so the cast below cannot overflow. The clamp is to int,
    // not to the parameter's range: 2.0 on a 0-127 parameter gives 254.
    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (lowest, highest, rounded);
}

// A parameter not yet set reads -1, an index outside the array 0.
float ObjProgramClass::getHostValue (int index) const
{
    return index >= 0 && (std::size_t) index < hostValues.size() ? hostValues[(std::size_t) index].load() : 0.0f;
}

void ObjProgramClass::setHostValue (int index, float value)
{
    if (index >= 0 && (std::size_t) index < hostValues.size())
        hostValues[(std::size_t) index].store (value);
}

int ObjProgramClass::SliderRangeV (int index) const
{
    // A range of 254 gives a step of 4, the tempo's 220 gives 3, and a range below 61, such as a
    // switch, gives 0.
    return (int) ((maxOf (index) - minOf (index)) / 61.0f);
}
