#include "model/ProgramDifferences.h"

#include "model/ProgramNames.h"

namespace
{
    int byteAt (const ByteArray& r, int i) { return i < (int) r.size() ? r[(std::size_t) i] : 0; }
}

bool programsDiffer (const ByteArray& a, const ByteArray& b)
{
    for (int i = 0; i < ObjProgramClass::numEditParams; ++i)
        if (byteAt (a, i) != byteAt (b, i))
            return true;
    return false;
}

std::vector<ProgramDifference> programDifferences (const ObjProgramClass& params, const ByteArray& a, const ByteArray& b)
{
    std::vector<ProgramDifference> list;
    const int category = (int) ProgramNames::categoryOffset;

    for (int i = 0; i < category; ++i)
    {
        const int va = byteAt (a, i), vb = byteAt (b, i);
        if (va == vb || params.captionOf (i).isEmpty())
            continue;
        const int kind = params.kindOf (i);
        list.push_back ({ i, ObjProgramClass::GroupName (params.groupOf (i)), params.captionOf (i),
                          ObjProgramClass::ParamCaption (kind, va), ObjProgramClass::ParamCaption (kind, vb) });
    }

    if (byteAt (a, category) != byteAt (b, category))
        list.push_back ({ category, {}, "CATEGORY", ObjProgramClass::Category (byteAt (a, category)),
                          ObjProgramClass::Category (byteAt (b, category)) });

    const auto nameA = ProgramNames::readName (a, 0), nameB = ProgramNames::readName (b, 0);
    if (nameA != nameB)
        list.push_back ({ (int) ProgramNames::nameOffset, {}, "NAME", nameA.trimEnd(), nameB.trimEnd() });

    return list;
}
