// The built VST3 and LV2 hosted through JUCE's own classes, with their
// editors in real windows on an X server (tests/xvfb/run.sh starts Xvfb).
// The message loop is pumped after every step, so the editors really paint.

#include "support/PluginHosting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace
{
    using hosting::Format;

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // A host window around an editor, as a DAW would show it.
    struct HostWindow : juce::DocumentWindow
    {
        explicit HostWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("Vantor host", juce::Colours::darkgrey, 0, true)
        {
            setUsingNativeTitleBar (false);   // Xvfb runs no window manager
            setContentOwned (editor, true);
            setResizable (editor->isResizable(), false);
            setVisible (true);
        }
    };

    // The distinct colours in the screen's pixels: a window that painted its
    // panel shows far more than a blank one.
    int coloursOnScreen (juce::Component& c)
    {
        const auto file = juce::File::createTempFile (".png");
        juce::ChildProcess grab;
        const auto r = c.getScreenBounds();
        const juce::StringArray args { "import", "-window", "root", "-crop",
                                       juce::String (r.getWidth()) + "x" + juce::String (r.getHeight())
                                           + "+" + juce::String (r.getX()) + "+" + juce::String (r.getY()),
                                       file.getFullPathName() };
        if (! grab.start (args) || ! grab.waitForProcessToFinish (20000))
            return -1;
        const auto image = juce::ImageFileFormat::loadFrom (file);
        file.deleteFile();
        if (! image.isValid())
            return -1;

        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }

    class EditorWindows : public ::testing::TestWithParam<Format>
    {
    protected:
        hosting::PrivateHome home;
    };
}

TEST_P (EditorWindows, OpenedAndClosedTwentyTimesAndPainted)
{
    auto hosted = hosting::loadPlugin (GetParam());
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto& plugin = *hosted.instance;

    for (int i = 0; i < 20; ++i)
    {
        auto* editor = plugin.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        HostWindow window (editor);
        pump (i == 0 ? 600 : 60);
        EXPECT_GE (editor->getWidth(), 454);
        EXPECT_LE (editor->getWidth(), 2426);
        EXPECT_GE (editor->getHeight(), 298);
        EXPECT_LE (editor->getHeight(), 902);

        if (i == 0)
        {
            int colours = coloursOnScreen (*editor);
            for (int tries = 0; tries < 10 && colours <= 40; ++tries)
            {
                pump (300);
                colours = coloursOnScreen (*editor);
            }
            EXPECT_GT (colours, 40) << "the editor painted its panel";
        }
        hosting::processBlock (plugin);
    }
    pump (50);
}

TEST_P (EditorWindows, OpenedWhileTheAudioThreadRunsAutomation)
{
    auto hosted = hosting::loadPlugin (GetParam());
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto& plugin = *hosted.instance;
    const auto params = hosting::hostParameters (plugin);
    ASSERT_EQ ((int) params.size(), hosting::numHostParams);

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; ! stop; ++i)
        {
            params[(size_t) (i % 40)]->setValue ((float) (i % 100) / 99.0f);
            buffer.clear();
            midi.clear();
            plugin.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int i = 0; i < 8; ++i)
    {
        auto* editor = plugin.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        HostWindow window (editor);
        pump (120);
    }

    stop = true;
    audio.join();
    pump (50);
}

TEST_P (EditorWindows, OpenedAtSampleRateZero)
{
    auto hosted = hosting::loadPlugin (GetParam(), 0.0, 512);
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto* editor = hosted.instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);
    pump (200);
    hosting::processBlock (*hosted.instance);
    pump (50);
}

TEST_P (EditorWindows, ResizedAcrossTheLimits)
{
    auto hosted = hosting::loadPlugin (GetParam());
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto* editor = hosted.instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);
    pump (200);

    for (const auto size : { juce::Point<int> { 100, 80 }, juce::Point<int> { 5000, 3000 },
                             juce::Point<int> { 1213, 500 }, juce::Point<int> { 454, 298 }, juce::Point<int> { 2426, 672 } })
    {
        window.setContentComponentSize (size.x, size.y);
        pump (120);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindows, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return std::string (hosting::formatName (info.param)); });
