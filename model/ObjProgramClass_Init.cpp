/*
 * Supplies the constant rows from which captions, ranges, value texts and host scaling are
 * derived. Each call appends one row through addParam, and the position it lands on is the number
 * by which the host list, the NRPN list and the lookups refer to it. The kind selects the wording
 * in ParamCaption, and the group selects the heading in GroupName. Captions repeat between groups,
 * so a caption alone does not identify a parameter. The rows up to 126 describe bytes of the
 * program record; the later ones are controls outside it.
 */
#include "model/ObjProgramClass.h"

// The rows of the parameter table, one per index in index order: caption,
// panel group, display kind, minimum, maximum. The index is the position, so
// nothing may be inserted or left out.
void ObjProgramClass::Set_Param()
{
    // Kind 13 shows the value as a note name, so 0-60 reads C0 to C5.
    addParam ("FREQUENCY",             1,  13,   0,  60);   // 0
    addParam ("FREQUENCY",             2,  13,   0,  60);   // 1
    // Kind 21 is a signed amount stored with an offset of 127: 0 shows as -127, 127 as 0 and 254
    // as 127. Its maximum must stay 254 to keep zero in the middle.
    addParam ("FINE",                  2,  21,   0, 254);   // 2
    // Kind 55 uses the same offset but names three points: 0 is TRI, 127 is SAW and 254 is PLS.
    addParam ("SHAPE",                 1,  55,   0, 254);   // 3
    addParam ("SHAPE",                 2,  55,   0, 254);   // 4
    addParam ("PULSE WIDTH",           1,   0,   0, 255);   // 5
    addParam ("PULSE WIDTH",           2,   0,   0, 255);   // 6
    addParam ("OSC 1",                 4,   0,   0, 127);   // 7
    addParam ("OSC 2",                 4,   0,   0, 127);   // 8
    addParam ("SUB OCTAVE",            4,   0,   0, 127);   // 9
    addParam ("NOISE",                 4,   0,   0, 127);   // 10
    addParam ("SYNC",                  1,  12,   0,   1);   // 11
    addParam ("KEYBOARD",              2,  12,   0,   1);   // 12
    addParam ("LOW FREQ",              2,  12,   0,   1);   // 13
    addParam ("GLIDE RATE",           14,   0,   0, 127);   // 14
    addParam ("MODE",                 14,   9,   0,   3);   // 15
    addParam ("GLIDE",                14,  12,   0,   1);   // 16
    addParam ("P. B. RANGE",          15,  16,   0,  12);   // 17
    // Belongs to oscillator 1 although it stands apart from that group's other rows; its host name
    // is "SLOPE AMOUNT".
    addParam ("AMOUNT",                1,   0,   0, 127);   // 18
    // The maximum is also the divisor for host values, so changing it shifts the meaning of stored
    // automation: 82 is 0.5 with 164, but would be about 0.32 with 255.
    addParam ("CUTOFF",               11,   0,   0, 164);   // 19
    addParam ("RESONANCE",            11,   0,   0, 255);   // 20
    addParam ("KEYBOARD",             11,  33,   0,   2);   // 21
    addParam ("VELOCITY",             11,  12,   0,   1);   // 22
    addParam ("CUTOFF",               10,   0,   0, 164);   // 23
    addParam ("RESONANCE",            10,   0,   0, 255);   // 24
    addParam ("KEYBOARD",             10,  33,   0,   2);   // 25
    addParam ("VELOCITY",             10,  12,   0,   1);   // 26
    addParam ("PROG VOL",             15,   0,   0, 127);   // 27
    addParam ("PAN SPREAD",           15,   0,   0, 127);   // 28
    addParam ("ENV AMOUNT",           11,  21,   0, 254);   // 29
    addParam ("ENV AMOUNT",           10,  21,   0, 254);   // 30
    // Unlike the two filter amounts above, this one is unsigned: 0 is the lowest amount, not a
    // negative one.
    addParam ("ENV AMOUNT",            3,   0,   0, 127);   // 31
    // Placeholders hold their positions so that later rows keep their indices; without these
    // three, ATTACK would move from 35 to 32 and the host and NRPN lists would point at the wrong
    // rows. Kind 789 shows "Reserved" for any value.
    addParam ("---V_OSC_UNUSED_1",     0, 789,   0, 100);   // 32
    addParam ("---V_OSC_UNUSED_2",     0, 789,   0, 100);   // 33
    addParam ("---V_OSC_UNUSED_3",     0, 789,   0, 100);   // 34
    // The two envelopes alternate through 42: odd indices belong to the filter envelope (group
    // 12), even ones to the amplifier envelope (group 3).
    addParam ("ATTACK",               12,   0,   0, 127);   // 35
    addParam ("ATTACK",                3,   0,   0, 127);   // 36
    addParam ("DECAY",                12,   0,   0, 127);   // 37
    addParam ("DECAY",                 3,   0,   0, 127);   // 38
    addParam ("SUSTAIN",              12,   0,   0, 127);   // 39
    addParam ("SUSTAIN",               3,   0,   0, 127);   // 40
    addParam ("RELEASE",              12,   0,   0, 127);   // 41
    addParam ("RELEASE",               3,   0,   0, 127);   // 42
    addParam ("VELOCITY",              3,  12,   0,   1);   // 43
    // The two effects alternate through 57: even indices are the first effect, odd ones the
    // second. Their type ranges differ because the second list ends with four reverbs, positions
    // 10-13.
    addParam ("TYPE",                  6,  40,   0,   9);   // 44
    addParam ("TYPE",                  6,  41,   0,  13);   // 45
    addParam ("ON/OFF",                6,  12,   0,   1);   // 46
    // Group 0 means no group, and there is no NRPN either, but a host still reaches this switch as
    // host parameter 44.
    addParam ("ON/OFF",                0,  12,   0,   1);   // 47
    addParam ("MIX",                   6,   0,   0, 127);   // 48
    addParam ("MIX",                   6,   0,   0, 127);   // 49
    addParam ("PARAM 1",               6,   0,   0, 255);   // 50
    addParam ("PARAM 1",               6,   0,   0, 255);   // 51
    addParam ("PARAM 2",               6,   0,   0, 127);   // 52
    addParam ("PARAM 2",               6,   0,   0, 127);   // 53
    addParam ("SYNC",                  6,  12,   0,   1);   // 54
    addParam ("SYNC",                  6,  12,   0,   1);   // 55
    // The two sync rates have no caption; their names exist only in the host list.
    addParam ("",                      6,  85,   0,  10);   // 56
    addParam ("",                      6,  85,   0,  10);   // 57
    addParam ("AMOUNT",                5,   0,   0, 127);   // 58
    addParam ("FREQUENCY",             7,  10,   0, 255);   // 59
    addParam ("LFO SYNC",              7,  12,   0,   1);   // 60
    addParam ("---FREQ EXT SYN_1",     0, 789,   0, 100);   // 61
    addParam ("SHAPE",                 7,  11,   0,   4);   // 62
    addParam ("INITIAL AMT",           7,   0,   0, 255);   // 63
    // These six captions come back almost unchanged under aftertouch (71-75) and poly mod; only
    // the group or the host name tells them apart.
    addParam ("FREQ 1",                7,  12,   0,   1);   // 64
    addParam ("FREQ 2",                7,  12,   0,   1);   // 65
    addParam ("PW 1+2",                7,  12,   0,   1);   // 66
    addParam ("LP",                    7,  12,   0,   1);   // 67
    addParam ("HP",                    7,  12,   0,   1);   // 68
    addParam ("AMP",                   7,  12,   0,   1);   // 69
    addParam ("AMOUNT",                8,  21,   0, 254);   // 70
    addParam ("FREQ 1",                8,  12,   0,   1);   // 71
    addParam ("FREQ 2",                8,  12,   0,   1);   // 72
    addParam ("LP",                    8,  12,   0,   1);   // 73
    addParam ("HP",                    8,  12,   0,   1);   // 74
    addParam ("AMP",                   8,  12,   0,   1);   // 75
    addParam ("LFO AMT",               8,  12,   0,   1);   // 76
    addParam ("FILTER ENV",            9,  21,   0, 254);   // 77
    addParam ("OSC 2",                 9,  21,   0, 254);   // 78
    addParam ("FREQ 1",                9,  12,   0,   1);   // 79
    addParam ("SHAPE 1",               9,  12,   0,   1);   // 80
    addParam ("PW 1",                  9,  12,   0,   1);   // 81
    addParam ("LP",                    9,  12,   0,   1);   // 82
    addParam ("HP",                    9,  12,   0,   1);   // 83
    addParam ("UNISON",               16,  12,   0,   1);   // 84
    // Kind 20 counts voices from one: 0 is "1 Voice", 5 is "6 Voices", and 6 is "Chord".
    addParam ("MODE",                 16,  20,   0,   6);   // 85
    addParam ("KEY MODE",             15,  32,   0,   5);   // 86
    // The minimum of 30 does not enter the host scaling: 250 maps to 1.0, and a host value of 0.1
    // converts to 25.
    addParam ("BPM",                  17,   6,  30, 250);   // 87
    addParam ("---EXT On/Off",         0,   0,   0, 100);   // 88
    addParam ("MODE",                 17,   2,   0,   4);   // 89
    addParam ("OCTAVES",              17,   3,   0,   2);   // 90
    addParam ("ON/OFF",               17,  12,   0,   1);   // 91
    addParam ("TIME SIG",             17,   5,   0,   9);   // 92

    // 93-105: reserved bytes of the record, never edited.
    addParam ("--",                    0, 789,   0, 100);   // 93
    addParam ("---",                   0, 789,   0, 100);   // 94
    addParam ("---",                   0, 789,   0, 100);   // 95
    addParam ("---",                   0, 789,   0, 100);   // 96
    addParam ("---V_OSC_UNUSED_1",     0, 789,   0, 100);   // 97
    addParam ("---V_OSC_UNUSED_2",     0, 789,   0, 100);   // 98
    addParam ("---V_OSC_UNUSED_3",     0, 789,   0, 100);   // 99
    addParam ("---V_OSC_UNUSED_4",     0, 789,   0, 100);   // 100
    addParam ("---V_OSC_UNUSED_5",     0, 789,   0, 100);   // 101
    addParam ("---V_OSC_UNUSED_6",     0, 789,   0, 100);   // 102
    addParam ("---V_OSC_UNUSED_7",     0, 789, 100, 100);   // 103: minimum and maximum both 100
    addParam ("---V_NULL",             0, 789,   0, 100);   // 104
    addParam ("---M_SOUND_VERSION",    0, 789,   0, 100);   // 105

    // Group 101 lies beyond the named groups, so GroupName returns an empty text. Kind 0 shows the
    // bare number; the wording comes from Category, which knows 0-25.
    addParam ("Category",            101,   0,   0, 127);   // 106

    // 107-126: the 20 name bytes of the record. The minimum is 20, the lowest
    // code the name conversion knows (DSI_Program::fromASC), not the printable 32.
    for (int n = 1; n <= 20; ++n)
        addParam (("Name Char " + juce::String (n)).toRawUTF8(), 100, 0, 20, 127);

    // Bank 3, program 42 is 342. The maximum of 999 makes that about 0.342 for the host.
    addParam ("Program No.",          29,   0,   0, 999);   // 127
    // Shown with the clock group (17) and not with group 18, which is named "SEQUENCER".
    addParam ("PLAY",                 17,  12,   0,   1);   // 128
    addParam ("---V_RECORD_UNUSED",    0,  12,   0,   1);   // 129
    // The pad controls have neither a host index nor an NRPN. They end the table at 135 rows, the
    // fixed size of hostValues; a further row would need that array enlarged, or its stored value
    // would be dropped and read as 0.
    addParam ("Slider 1",             22,   0,   0, 127);   // 130
    addParam ("Slider 2",             22,   0,   0, 127);   // 131
    addParam ("Slider Press",         22,   0,   0, 127);   // 132
    addParam ("SlidLatch 1",          22,  12,   0,   1);   // 133
    addParam ("SlidLatch 2",          22,  12,   0,   1);   // 134
}
