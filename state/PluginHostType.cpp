/*
 * Turns the host application's path into a number by running it through an ordered table of text
 * fragments, keeping no state between calls.
 */
#include "state/PluginHostType.h"

juce::String Plugin_HostType::getHostPath()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
}

int Plugin_HostType::getHostType()
{
    return hostTypeFromPath (getHostPath());
}

int Plugin_HostType::hostTypeFromPath (const juce::String& path)
{
    // Built without the check for an absolute path, so any string can be passed in; an empty one
    // gives an empty name and ends at 0.
    const auto name = juce::File::createFileWithoutCheckingPath (path).getFileName();

    struct Rule
    {
        // True searches the folders too, for hosts whose version may stand only in a folder name:
        // ".../Live 8.2/Live.exe" gives 3, while its file name alone would give 4.
        bool wholePath;
        bool caseSensitive;
        const char* text;
        int type;
    };

    // The first rule that matches decides.
    static constexpr Rule rules[] = {
        { true,  false, "Live 6.",           1 },
        { true,  false, "Live 7.",           2 },
        { true,  false, "Live 8.",           3 },
        { false, false, "Live",              4 },
        { false, false, "Adobe Premiere",    5 },
        { false, true,  "Logic",             6 },
        { false, false, "Pro Tools",         9 },
        { false, false, "Cubase 4",          14 },
        { false, false, "Cubase 5",          15 },
        { false, false, "Cubase 6",          18 },
        { false, false, "Cubase 7",          19 },
        { false, false, "Cubase",            17 },
        { true,  false, "Wavelab 7",         22 },
        { false, false, "Wavelab",           23 },
        { false, false, "WaveBurner",        27 },
        { false, true,  "Digital Performer", 28 },
        { false, false, "reaper",            11 },
        { true,  false, "Studio One",        29 },
    };

    // Order matters: specific texts must stay above the general ones they contain. "Cubase 7.exe"
    // stops at 19, "Cubase 9.exe" falls through to 17.
    for (const auto& rule : rules)
    {
        const auto& subject = rule.wholePath ? path : name;
        const bool found = rule.caseSensitive ? subject.contains (rule.text)
                                              : subject.containsIgnoreCase (rule.text);
        if (found)
            return rule.type;
    }

    // No rule uses 0, so it unambiguously means an unrecognised host.
    return 0;
}
