#pragma once

// The children the main component owns. Each is written on its own; the
// window builds with those that are present and leaves the others' places
// empty, so the editor opens at every stage of the work.

#include "ui/panel/AppBar.h"
#include "ui/panel/CorButton.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsResor.h"

#if __has_include("ui/panel/EditorPanel.h")
 #include "ui/panel/EditorPanel.h"
 #define VANTOR_HAS_PANEL 1
#else
 #define VANTOR_HAS_PANEL 0
#endif

#if __has_include("ui/keyboard/KeyBrd.h")
 #include "ui/keyboard/KeyBrd.h"
 #define VANTOR_HAS_KEYBOARD 1
#else
 #define VANTOR_HAS_KEYBOARD 0
#endif

#if __has_include("ui/window/BankComp.h")
 #include "ui/window/BankComp.h"
 #define VANTOR_HAS_BANKS 1
#else
 #define VANTOR_HAS_BANKS 0
#endif

#if __has_include("ui/window/WriteSnd.h")
 #include "ui/window/WriteSnd.h"
 #define VANTOR_HAS_WRITE 1
#else
 #define VANTOR_HAS_WRITE 0
#endif

#if __has_include("ui/window/MIDI_Setup.h")
 #include "ui/window/MIDI_Setup.h"
 #include "ui/window/MIDI_Sync.h"
 #define VANTOR_HAS_MIDI_SETUP 1
#else
 #define VANTOR_HAS_MIDI_SETUP 0
#endif

#if __has_include("ui/window/ScanPanel.h")
 #include "ui/window/ScanPanel.h"
 #define VANTOR_HAS_SCAN 1
#else
 #define VANTOR_HAS_SCAN 0
#endif

#if __has_include("ui/window/AboutPanel.h")
 #include "ui/window/AboutPanel.h"
 #define VANTOR_HAS_ABOUT 1
#else
 #define VANTOR_HAS_ABOUT 0
#endif

#if __has_include("ui/window/ProgBar.h")
 #include "ui/window/ProgBar.h"
 #define VANTOR_HAS_PROGBAR 1
#else
 #define VANTOR_HAS_PROGBAR 0
#endif

#if __has_include("ui/window/MsgCont.h")
 #include "ui/window/MsgCont.h"
 #define VANTOR_HAS_MSG 1
#else
 #define VANTOR_HAS_MSG 0
#endif

#if __has_include("ui/window/UpdHostCont.h")
 #include "ui/window/UpdHostCont.h"
 #define VANTOR_HAS_UPHOST 1
#else
 #define VANTOR_HAS_UPHOST 0
#endif

#if __has_include("ui/window/Librarian.h")
 #include "ui/window/Librarian.h"
 #define VANTOR_HAS_LIBRARIAN 1
#else
 #define VANTOR_HAS_LIBRARIAN 0
#endif
