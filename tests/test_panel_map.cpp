// The map from the parameter table to the panel: every parameter the layout
// places has exactly one control, in its own section; every control is a
// table parameter with the table's range; every host parameter but the
// program number can be reached on the panel. Both arrangements.

#include "plugin/PluginProcessor.h"
#include "support/TempSettingsFolder.h"
#include "ui/panel/EditorPanel.h"
#include "ui/panel/StsResor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
    class PanelMap : public ::testing::TestWithParam<int>
    {
    protected:
        PanelMap()
        {
            state.set_EditStyle (GetParam());
            panel = std::make_unique<EditorPanel> (processor, resources);
        }

        // Every control of the panel with the section holding it, by parameter.
        std::multimap<int, int> controlsByParameter() const
        {
            std::multimap<int, int> result;
            for (int s = 0; s < EditorPanel::numSections; ++s)
                for (const auto& c : panel->getSection (s)->getControls())
                    result.emplace (c->getParameter(), s);
            return result;
        }

        TempSettingsFolder folder;
        VantorAudioProcessor processor;
        MidiCntrState& state = processor.getState();
        StsResor resources;
        std::unique_ptr<EditorPanel> panel;
    };
}

TEST_P (PanelMap, EveryPlacedParameterHasExactlyOneControlInItsSection)
{
    const auto& table = state.params;
    const auto controls = controlsByParameter();

    int placed = 0;
    for (int i = 0; i < ObjProgramClass::numLayoutEntries; ++i)
    {
        const auto r = table.layoutRectOf (i);
        if (r.width == 0 && r.height == 0)
            continue;
        ++placed;
        ASSERT_EQ (controls.count (i), 1u) << "parameter " << i << " " << table.captionOf (i);
        EXPECT_EQ (controls.find (i)->second, table.groupOf (i)) << "parameter " << i;
        // Its place lies inside its section (section 0 is never shown).
        const auto section = ObjProgramClass::sectionRectOf (table.groupOf (i), GetParam() == 1);
        if (table.groupOf (i) != 0)
        {
            EXPECT_LE (r.left + r.width, section.width) << "parameter " << i;
            EXPECT_LE (r.top + r.height, section.height) << "parameter " << i;
        }
    }
    // The layout lists place 90 parameters (0-31, 35-60, 62-87, 89-92, 128, 129).
    EXPECT_EQ (placed, 90);
}

TEST_P (PanelMap, EveryControlIsATableParameterWithTheTablesRange)
{
    const auto& table = state.params;
    for (const auto& [parameter, section] : controlsByParameter())
    {
        ASSERT_GE (parameter, 0);
        ASSERT_LT (parameter, table.numParams);
        const auto* control = panel->getSection (section)->findControl (parameter);
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->getCaption(), table.captionOf (parameter)) << parameter;
        EXPECT_EQ (control->getRange().minimum, (int) table.minOf (parameter)) << parameter;
        EXPECT_EQ (control->getRange().maximum, (int) table.maxOf (parameter)) << parameter;
    }
}

TEST_P (PanelMap, EveryHostParameterButTheProgramNumberHasAControl)
{
    const auto& table = state.params;
    const auto controls = controlsByParameter();
    ASSERT_EQ (table.numHostParams(), 90);

    int reachable = 0;
    for (int h = 0; h < table.numHostParams(); ++h)
    {
        const auto parameter = table.paramOfHostIndex (h);
        if (parameter == ObjProgramClass::programNoParam)
            continue;
        EXPECT_EQ (controls.count (parameter), 1u) << "host parameter " << h << " (" << table.hostNameOf (parameter) << ")";
        reachable += controls.count (parameter) > 0 ? 1 : 0;
    }
    EXPECT_EQ (reachable, 89);
}

TEST_P (PanelMap, ControlsShowTheirSectionAndCaptionToScreenReaders)
{
    const auto* cutoff = panel->getSection (11)->findControl (19);
    ASSERT_NE (cutoff, nullptr);
    EXPECT_EQ (cutoff->getAccessibleTitle(), "LOW PASS FILTER CUTOFF");
    EXPECT_EQ (panel->getSection (6)->findControl (44)->getAccessibleTitle(), "EFFECT 1 TYPE");
}

TEST_P (PanelMap, AControlWithoutARangeStandsStill)
{
    // Parameter 103 has minimum and maximum 100; it sits in the unseen section 0.
    auto* control = panel->getSection (0)->findControl (103);
    ASSERT_NE (control, nullptr);
    EXPECT_TRUE (control->getRange().empty());
    control->reset_Value (250, false);
    control->Set_Value (-4, false);
    EXPECT_EQ (control->getKnobFrame(), 0);
    EXPECT_EQ (control->getValue(), 100);
}

INSTANTIATE_TEST_SUITE_P (Panel, PanelMap, ::testing::Values (1, 0),
                          [] (const auto& info) { return info.param == 1 ? std::string ("Horizontal") : std::string ("Vertical"); });
