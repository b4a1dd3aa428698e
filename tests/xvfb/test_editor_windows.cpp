// The built VST3 and LV2 hosted through JUCE's own classes, with their
// editors in real windows on an X server (tests/xvfb/run.sh starts Xvfb).
// Every check waits for its condition while the message loop runs, so the
// editors really paint, however loaded the machine is.

#include "support/PluginHosting.h"
#include "support/Waiting.h"
#include "ui/window/WindowSizing.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace
{
    using hosting::Format;

    // Generous: CI machines run many tests at once.
    constexpr int paintTimeoutMs = 30000;

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // The union of both edit styles' limits.
    constexpr int minWidth = 454, maxWidth = 2426, minHeight = 298, maxHeight = 902;

    // JUCE's LV2 host embeds the plug-in's window in two XEmbed levels, and
    // its outer level takes the inner window's ConfigureNotify for itself: the
    // inner component never learns its size, so the window our editor lives
    // in stays 1 x 1 pixels. Here the host's inner level gets the size its
    // outer level has (no real LV2 host nests like that).
    void fitNestedEmbedding (juce::Component& hostEditor)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* inner = dynamic_cast<juce::XEmbedComponent*> (desktop.getComponent (i)))
                if (inner->getWidth() != hostEditor.getWidth() || inner->getHeight() != hostEditor.getHeight())
                    inner->setSize (hostEditor.getWidth(), hostEditor.getHeight());
    }

    // The LV2 host's inner level (a desktop window) first, as the host itself
    // releases them, then the embeddings inside the editor.
    void forEachEmbedding (juce::Component& hostEditor, const std::function<void (juce::XEmbedComponent&)>& f)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* inner = dynamic_cast<juce::XEmbedComponent*> (desktop.getComponent (i)))
                f (*inner);

        std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (child))
                    f (*embedded);
                visit (*child);
            }
        };
        visit (hostEditor);
    }

    // A host window around an editor, as a DAW would show it.
    struct HostWindow : juce::DocumentWindow
    {
        explicit HostWindow (juce::AudioProcessorEditor* e)
            : juce::DocumentWindow ("Vantor host", juce::Colours::darkgrey, 0, true), editor (*e)
        {
            setUsingNativeTitleBar (false);   // Xvfb runs no window manager
            setContentOwned (e, true);
            setResizable (e->isResizable(), false);
            setVisible (true);
        }

        // JUCE's XEmbed host (both formats use it) answers a ConfigureNotify
        // of its embedded window with a callAsync holding a raw pointer to
        // itself: closing the window before that ran crashes the host, and a
        // loaded machine delivers such events at any time. With its clients
        // released the host takes no more events; a message of our own, posted
        // behind what it already posted, runs only after all of that.
        ~HostWindow() override
        {
            forEachEmbedding (editor, [] (juce::XEmbedComponent& e) { e.removeClient(); });
            auto drained = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([drained] { *drained = true; });
            EXPECT_TRUE (waitFor ([&] { return *drained; }, paintTimeoutMs)) << "host messages drained";
        }

        // Runs the message loop until the condition holds, keeping the
        // nested LV2 embedding at the editor's size.
        bool waitUntil (const std::function<bool()>& condition, int timeoutMs = paintTimeoutMs)
        {
            return waitFor ([&] { fitNestedEmbedding (editor); return condition(); }, timeoutMs);
        }

        juce::AudioProcessorEditor& editor;
    };

    // The distinct colours in the screen's pixels where the editor is: a
    // window that painted its panel shows hundreds, a blank one a few.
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

    constexpr int paintedColours = 40;

    // Waits until the editor's panel is on screen; the last count seen.
    int waitForPaintedPanel (HostWindow& window)
    {
        int colours = 0;
        window.waitUntil ([&] {
            colours = coloursOnScreen (window.editor);
            return colours > paintedColours;
        });
        return colours;
    }

    void expectWithinLimits (const juce::Component& editor, const juce::String& what)
    {
        EXPECT_GE (editor.getWidth(), minWidth) << what;
        EXPECT_LE (editor.getWidth(), maxWidth) << what;
        EXPECT_GE (editor.getHeight(), minHeight) << what;
        EXPECT_LE (editor.getHeight(), maxHeight) << what;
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
        EXPECT_GT (waitForPaintedPanel (window), paintedColours) << "window " << i << " painted its panel";
        expectWithinLimits (*editor, "window " + juce::String (i));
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
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; ! stop; ++i)
        {
            params[(size_t) (1 + i % 40)]->setValue ((float) (i % 100) / 99.0f);
            buffer.clear();
            midi.clear();
            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int i = 0; i < 8; ++i)
    {
        auto* editor = plugin.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        HostWindow window (editor);
        // Each window lives while automation runs through it.
        const int until = blocks + 25;
        EXPECT_TRUE (window.waitUntil ([&] { return blocks >= until; }));
        EXPECT_GT (waitForPaintedPanel (window), paintedColours) << "window " << i << " painted under automation";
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
    EXPECT_GT (waitForPaintedPanel (window), paintedColours);
    hosting::processBlock (*hosted.instance);
    pump (50);
    expectWithinLimits (*editor, "at sample rate 0");
}

TEST_P (EditorWindows, ResizedAcrossTheLimits)
{
    auto hosted = hosting::loadPlugin (GetParam());
    ASSERT_NE (hosted.instance, nullptr) << hosted.error;
    auto* editor = hosted.instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);
    ASSERT_GT (waitForPaintedPanel (window), paintedColours);

    // A fresh settings file opens the vertical style.
    const auto m = WindowSizing::metricsFor (false);
    const auto within = [&] (juce::Point<int> p) {
        return juce::Point<int> { juce::jlimit (m.minWidth, m.maxWidth, p.x), juce::jlimit (m.minHeight, m.maxHeight, p.y) };
    };

    // Beyond the limits on both sides, and back inside them.
    for (const auto asked : { juce::Point<int> { 100, 80 }, juce::Point<int> { 5000, 3000 }, juce::Point<int> { 1213, 500 },
                              juce::Point<int> { m.minWidth, m.minHeight }, juce::Point<int> { 2426, 672 },
                              juce::Point<int> { 800, 600 } })
    {
        window.setContentComponentSize (asked.x, asked.y);
        // A VST3 host asks the plug-in's view and keeps to its limits. An LV2
        // host has no way to learn them: the plug-in keeps its editor within
        // them inside whatever the host gives, so the host's size is the
        // request, and a request within the limits is met exactly either way.
        const auto expected = GetParam() == Format::vst3 || within (asked) == asked ? within (asked) : asked;
        EXPECT_TRUE (window.waitUntil ([&] { return editor->getWidth() == expected.x && editor->getHeight() == expected.y; },
                                       10000))
            << "asked for " << asked.toString() << ", expected " << expected.toString()
            << ", got " << editor->getWidth() << " x " << editor->getHeight();
    }
    EXPECT_GT (waitForPaintedPanel (window), paintedColours) << "painted after the resizes";
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindows, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return std::string (hosting::formatName (info.param)); });
