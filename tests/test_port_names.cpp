// Ports remembered by name: a device found by its name wherever it is in the
// list now, the index as the fallback, older settings files as before.

#include "state/MidiCntrState.h"
#include "state/VirtualMidiPlatform.h"
#include "support/RecordingMidiPlatform.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    struct Devices
    {
        std::vector<juce::String> inputs, outputs;
    };

    // One run of the plug-in over these devices: `during` runs with the
    // state; the settings are saved when it ends.
    template <typename Body>
    void session (const Devices& devices, Body&& during)
    {
        VirtualMidiPlatform platform;
        for (const auto& name : devices.inputs)
            platform.createInput (name);
        for (const auto& name : devices.outputs)
            platform.createOutput (name);
        ScopedMidiPlatform installed { platform };
        MidiCntrState state;
        during (state, platform);
    }

    // The input device the state has open (no controller input here).
    juce::String openInput (VirtualMidiPlatform& platform, const Devices& devices)
    {
        for (const auto& name : devices.inputs)
            if (platform.findInput (name)->getNumStartedPorts() > 0)
                return name;
        return {};
    }

    const Devices before { { "Decoy In", "Prophet 6 Out" }, { "Decoy Out", "Prophet 6 In" } };
    const Devices after { { "Decoy In", "USB Keyboard", "Prophet 6 Out" }, { "Decoy Out", "USB Thru", "Prophet 6 In" } };
}

TEST (PortNames, ADeviceThatMovedIsOpenedWhereItIsNow)
{
    TempSettingsFolder folder;
    session (before, [] (MidiCntrState& s, VirtualMidiPlatform&) {
        s.SetMidiInPort (2);
        s.SetMidiOutPort (2);
        s.SetControllerPort (1);
    });

    session (after, [] (MidiCntrState& s, VirtualMidiPlatform& p) {
        s.ActivatePorts();
        EXPECT_EQ (p.findInput ("Prophet 6 Out")->getNumStartedPorts(), 1);
        EXPECT_EQ (p.findInput ("USB Keyboard")->getNumStartedPorts(), 0);
        EXPECT_EQ (s.midiOut->getDeviceName(), "Prophet 6 In");
        EXPECT_EQ (p.findInput ("Decoy In")->getNumStartedPorts(), 1) << "the controller input stayed where it was";
        EXPECT_EQ (s.getINI_int8Val (0), 3) << "the index follows, so the MIDI setup shows it";
        EXPECT_EQ (s.getINI_int8Val (1), 3);
    });

    // Saved with the new index, it opens the same devices again.
    session (after, [] (MidiCntrState& s, VirtualMidiPlatform& p) {
        s.ActivatePorts();
        EXPECT_EQ (p.findInput ("Prophet 6 Out")->getNumStartedPorts(), 1);
        EXPECT_EQ (s.midiOut->getDeviceName(), "Prophet 6 In");
    });
}

TEST (PortNames, WithoutAUsableNameTheIndexDecides)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiCntrState&)> change;   // after choosing input 2 and output 2
        juce::String expectedInput;
    };
    const Case cases[] = {
        // An older settings file: nothing after the style byte.
        { "no names", [] (MidiCntrState& s) { for (int i = PortNames::firstByte; i < 400; ++i) s.setINI_int8Val (i, 0); },
          "USB Keyboard" },
        // The index changed without its name (as the device scan stores it).
        { "stale name", [] (MidiCntrState& s) { s.setINI_int8Val (0, 1); }, "Decoy In" },
        // The named device is not plugged in.
        { "device missing", [] (MidiCntrState& s) { PortNames::store (s.settingsBytes, PortNames::Port::input, 2, "Gone"); },
          "USB Keyboard" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempSettingsFolder folder;
        session (before, [&] (MidiCntrState& s, VirtualMidiPlatform&) {
            s.SetMidiInPort (2);
            s.SetMidiOutPort (2);
            c.change (s);
        });

        session (after, [&] (MidiCntrState& s, VirtualMidiPlatform& p) {
            s.ActivatePorts();
            EXPECT_EQ (openInput (p, after), c.expectedInput);
        });
    }
}

TEST (PortNames, LongNamesAreCutAtACharacterBoundary)
{
    juce::MemoryBlock settings (400, true);
    const auto longName = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 40);   // 80 bytes
    PortNames::store (settings, PortNames::Port::output, 4, longName);
    const auto kept = PortNames::storedName (settings, PortNames::Port::output, 4);
    EXPECT_EQ (kept, longName.substring (0, 29));
    EXPECT_TRUE (PortNames::storedName (settings, PortNames::Port::output, 3).isEmpty()) << "stored with index 4";
    EXPECT_TRUE (PortNames::storedName (settings, PortNames::Port::input, 4).isEmpty());
}
