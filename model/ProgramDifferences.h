#pragma once

#include "model/Bytes.h"
#include "model/ObjProgramClass.h"

#include <juce_core/juce_core.h>

#include <vector>

// Where two program records differ, as the panel would show each side.
struct ProgramDifference
{
    int index = 0;            // parameter index; the name is ProgramNames::nameOffset
    juce::String section;     // "LOW PASS FILTER"; empty for the name and the category
    juce::String caption;     // "CUTOFF", "NAME", "CATEGORY"
    juce::String textA, textB;
};

// Every program parameter (0-105), the category and the name that differ
// between a and b, in parameter order, the name last.
std::vector<ProgramDifference> programDifferences (const ObjProgramClass& params, const ByteArray& a, const ByteArray& b);

// Whether the records differ in anything a program holds (bytes 0-126).
bool programsDiffer (const ByteArray& a, const ByteArray& b);
