#pragma once

// The children the main component owns.

#include "ui/collection/CollectionComp.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panel/AppBar.h"
#include "ui/panel/CorButton.h"
#include "ui/panel/EditorPanel.h"
#include "ui/panel/LCD_Comp.h"
#include "ui/panel/StsBut.h"
#include "ui/panel/StsResor.h"
#include "ui/window/AboutPanel.h"
#include "ui/window/BankComp.h"
#include "ui/window/DifferencesBox.h"
#include "ui/window/ImportReportBox.h"
#include "ui/window/Librarian.h"
#include "ui/window/MIDI_Setup.h"
#include "ui/window/MIDI_Sync.h"
#include "ui/window/MsgCont.h"
#include "ui/window/ProgBar.h"
#include "ui/window/ScanPanel.h"
#include "ui/window/UpdHostCont.h"
#include "ui/window/WriteSnd.h"
