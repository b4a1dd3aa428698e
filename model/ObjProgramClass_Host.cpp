#include "model/ObjProgramClass.h"

namespace
{
    struct HostEntry
    {
        int param;
        const char* name;
    };

    // The automatable host parameters in host-index order, each with the
    // parameter behind it and its long name. The order is what hosts store in
    // their automation data, so it must never change.
    constexpr HostEntry hostList[] = {
        { 127, "Program No." },       // host 0
        {  27, "PROG VOL" },          // host 1
        {  28, "PAN SPREAD" },        // host 2
        {   0, "OSC 1 FREQ" },        // host 3
        {   1, "OSC 2 FREQ" },        // host 4
        {   2, "FINE" },              // host 5
        {   3, "OSC 1 SHAPE" },       // host 6
        {   4, "OSC 2 SHAPE" },       // host 7
        {   5, "OSC 1 P.W." },        // host 8
        {   6, "OSC 2 P.W." },        // host 9
        {   7, "MIX OSC 1" },         // host 10
        {   8, "MIX OSC 2" },         // host 11
        {   9, "MIX SUB OCT" },       // host 12
        {  10, "MIX NOISE" },         // host 13
        {  11, "OSC 1 SYNC" },        // host 14
        {  12, "OSC 2 KEYBOARD" },    // host 15
        {  13, "OSC 2 LOW FREQ" },    // host 16
        {  14, "GLIDE RATE" },        // host 17
        {  15, "GLIDE MODE" },        // host 18
        {  16, "GLIDE ON/OFF" },      // host 19
        {  18, "SLOPE AMOUNT" },      // host 20
        {  19, "LPF CUTOFF" },        // host 21
        {  20, "LPF RESONANCE" },     // host 22
        {  21, "LPF KEYBOARD" },      // host 23
        {  22, "LPF VELOCITY" },      // host 24
        {  23, "HPF CUTOFF" },        // host 25
        {  24, "HPF RESONANCE" },     // host 26
        {  25, "HPF KEYBOARD" },      // host 27
        {  26, "HPF VELOCITY" },      // host 28
        {  29, "LPF ENV AMT" },       // host 29
        {  30, "HPF ENV AMT" },       // host 30
        {  31, "AMP ENV AMT" },       // host 31
        {  35, "FLT ATTACK" },        // host 32
        {  36, "AMP ATTACK" },        // host 33
        {  37, "FLT DECAY" },         // host 34
        {  38, "AMP DECAY" },         // host 35
        {  39, "FLT SUSTAIN" },       // host 36
        {  40, "AMP SUSTAIN" },       // host 37
        {  41, "FLT RELEASE" },       // host 38
        {  42, "AMP RELEASE" },       // host 39
        {  43, "AMP ENV VEL" },       // host 40
        {  44, "FX1 TYPE" },          // host 41
        {  45, "FX2 TYPE" },          // host 42
        {  46, "FX1 ON/OFF" },        // host 43
        {  47, "FX2 ON/OFF" },        // host 44
        {  48, "FX1 MIX" },           // host 45
        {  49, "FX2 MIX" },           // host 46
        {  50, "FX1 PARAM 1" },       // host 47
        {  51, "FX2 PARAM 1" },       // host 48
        {  52, "FX1 PARAM 2" },       // host 49
        {  53, "FX2 PARAM 2" },       // host 50
        {  54, "FX1 SYNC" },          // host 51
        {  55, "FX2 SYNC" },          // host 52
        {  58, "DISTORTION AMT" },    // host 53
        {  59, "LFO FREQUENCY" },     // host 54
        {  60, "LFO SYNC" },          // host 55
        {  62, "LFO SHAPE" },         // host 56
        {  63, "LFO INIT AMT" },      // host 57
        {  64, "LFO FREQ 1" },        // host 58
        {  65, "LFO FREQ 2" },        // host 59
        {  66, "LFO PW 1+2" },        // host 60
        {  67, "LFO FILT LP" },       // host 61
        {  68, "LFO FILT HP" },       // host 62
        {  69, "LFO AMP" },           // host 63
        {  70, "AT AMOUNT" },         // host 64
        {  71, "AT FREQ 1" },         // host 65
        {  72, "AT FREQ 2" },         // host 66
        {  73, "AT FILT LP" },        // host 67
        {  74, "AT FILT HP" },        // host 68
        {  75, "AT AMP" },            // host 69
        {  76, "AT LFO AMT" },        // host 70
        {  77, "PM FILT ENV" },       // host 71
        {  78, "PM OSC 2" },          // host 72
        {  79, "PM FREQ 1" },         // host 73
        {  80, "PM SHAPE 1" },        // host 74
        {  81, "PM PW 1" },           // host 75
        {  82, "PM FILT LP" },        // host 76
        {  83, "PM FILT HP" },        // host 77
        {  84, "UNISON" },            // host 78
        {  85, "UNISON MODE" },       // host 79
        {  86, "KEY MODE" },          // host 80
        {  87, "CLOCK BPM" },         // host 81
        {  89, "ARP MODE" },          // host 82
        {  90, "ARP OCTAVES" },       // host 83
        {  91, "ARP ON/OFF" },        // host 84
        {  92, "TIME SIG" },          // host 85
        {  17, "P.B. RANGE" },        // host 86
        { 128, "SEQUENCER" },         // host 87
        {  56, "FX1 SYNC RATE" },     // host 88
        {  57, "FX2 SYNC RATE" },     // host 89
    };

    // hostOfParam covers indices 0-129; the pad controls above are never
    // host parameters.
    constexpr int hostOfParamSize = 130;

    // One name slot per index 0-133, empty where the index is no host parameter.
    constexpr int hostNameCount = 134;
}

void ObjProgramClass::Set_HostPar()
{
    hostNames.clear();
    for (int i = 0; i < hostNameCount; ++i)
        hostNames.add ({});

    paramOfHost.clear();
    hostOfParam.assign (hostOfParamSize, -1);

    for (const auto& entry : hostList)
    {
        const auto hostIndex = (int) paramOfHost.size();
        paramOfHost.push_back (entry.param);
        hostNames.set (entry.param, entry.name);

        if (entry.param < hostOfParamSize)
            hostOfParam[(std::size_t) entry.param] = hostIndex;
    }
}
