/*
 * Gives the fixed lower-case text for a source kind or a slot cause, through one switch for each
 * enum and no other state.
 */
#include "persistence/CollectionTypes.h"

juce::String sourceKindText (SourceKind kind)
{
    switch (kind)
    {
        case SourceKind::received: return "received";
        case SourceKind::loaded: return "loaded";
        case SourceKind::imported: return "imported";
        case SourceKind::written: return "written";
        case SourceKind::replaced: return "replaced";
    }
    // A number outside the enum, such as a 6 cast to SourceKind, matches no case and ends here, so
    // the caller still gets a text.
    return "unknown";
}

juce::String slotCauseText (SlotCause cause)
{
    switch (cause)
    {
        case SlotCause::paste: return "paste";
        case SlotCause::load: return "load";
        case SlotCause::drop: return "drop";
        case SlotCause::receive: return "receive";
        case SlotCause::write: return "write";
        case SlotCause::initialise: return "initialise";
        case SlotCause::factoryRestore: return "factory restore";
    }
    return "change";
}

