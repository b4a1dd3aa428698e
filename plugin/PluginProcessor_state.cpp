// The state kept in the host's project: the host's 100 programs (and what the
// panel shows), and the one program the host has selected.

#include "plugin/PluginProcessor.h"

#include <cstring>

namespace
{
    constexpr const char* bankHeader = "Ph_6VantorBank";            // 14 bytes
    constexpr const char* programHeader = "Ph_6VantorSettings";     // 18 bytes
    constexpr const char* editHeader = "Ph_6VantorEdit";            // 14 bytes
    constexpr const char* versionText = "Version100";               // 10 bytes
    constexpr int record = Bank_Program::recordSize;

    bool startsWith (const void* data, int size, const char* header)
    {
        const auto length = std::strlen (header);
        return data != nullptr && size >= (int) length && std::memcmp (data, header, length) == 0;
    }
}

void VantorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.append (bankHeader, std::strlen (bankHeader));
    destData.append (versionText, std::strlen (versionText));

    for (int j = 0; j < Bank_Program::numPrograms; ++j)
    {
        const auto program = controllerState.editBuffer->GetData (j);
        destData.append (program.data(), (size_t) record);
    }

    // The edit buffer goes beside the programs, not into a host slot: what
    // the panel shows need not be any slot's program (a library program, the
    // basic program at start), and saving must not overwrite a slot with it.
    destData.append (editHeader, std::strlen (editHeader));
    destData.append (versionText, std::strlen (versionText));
    const auto slot = (std::uint8_t) juce::jlimit (0, Bank_Program::numPrograms - 1, controllerState.hostProgram.load());
    destData.append (&slot, 1);
    const auto shown = controllerState.editBuffer->Patch_Get();
    destData.append (shown.data(), (size_t) record);
}

void VantorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk too short to fill every program is ignored as a whole.
    if (! startsWith (data, sizeInBytes, bankHeader) || sizeInBytes < programListSize)
        return;

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    for (int j = 0; j < Bank_Program::numPrograms; ++j)
    {
        const auto* start = bytes + 24 + j * record;
        controllerState.editBuffer->SetData (j, ByteArray (start, start + record));
    }

    // Only a complete edit part with a slot in the list brings the panel
    // back; without one the panel keeps what it shows until the host
    // selects a program.
    const auto* edit = bytes + programListSize;
    const int remaining = sizeInBytes - programListSize;

    if (remaining < editBufferPartSize || ! startsWith (edit, remaining, editHeader))
        return;

    const int slot = edit[24];
    if (slot >= Bank_Program::numPrograms)
        return;

    controllerState.hostProgram = slot;
    const ByteArray restored (edit + 25, edit + 25 + record);
    const bool panelChanges = restored != controllerState.editBuffer->Patch_Get();
    controllerState.editBuffer->Patch_Set (restored);
    undoHistory.resyncEditBuffer();   // the project's program makes no undo step

    // Notices sent before the restore are no echo now: JUCE's VST3 host hands
    // its pending edits over before restoring.
    if (wrapperType == wrapperType_VST3)
        forgetNotices();

    // The host is told the restored values like any whole program: a host
    // that keeps parameter values of its own (Ardour restores them after the
    // state) must hear them before it writes its own back, or it puts an
    // older program over the project's. A restore of the values the panel
    // already holds tells nobody anything new, and its notice would only be
    // one more write on its way to the host while the host writes newer ones
    // (a VST3 host holds a notice made off its message thread until its next
    // tick, then hands it over after its own writes).
    if (panelChanges)
        controllerState.Internal_UpdInt (UpdateWords::wholeProgram);
}

void VantorAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    destData.append (programHeader, std::strlen (programHeader));
    destData.append (versionText, std::strlen (versionText));
    const auto program = controllerState.editBuffer->PatchGetCollect (controllerState.hostProgram);
    destData.append (program.getData(), program.getSize());
}

void VantorAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (! startsWith (data, sizeInBytes, programHeader) || sizeInBytes < currentProgramStateSize)
        return;

    const auto* bytes = static_cast<const std::uint8_t*> (data) + 28;
    controllerState.editBuffer->PatchSetCollect (controllerState.hostProgram, juce::MemoryBlock (bytes, (size_t) record));
    controllerState.SEND_HOST_DISPLAY();
    undoHistory.resyncEditBuffer();
}
