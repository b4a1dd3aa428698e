/*
 * Stands between a Librarian and the user: the fakes record what they are asked and park the
 * callback, so a confirmation, menu or file dialog goes no further until the test calls answer()
 * or choose(). Each of these takes the callback out of its slot before running it, so a follow-up
 * question raised inside the callback stays pending. A fake holds one callback, and a second
 * request before an answer replaces the first. The fixture builds on the running processor and
 * instrument, then creates the host, the fakes and the librarian in that order.
 */
#pragma once

// The librarian against a real processor and the emulated instrument over
// virtual ports, with a window, menus and file dialogs that answer when the
// test says so.

#include "support/InstrumentOnPorts.h"
#include "ui/window/Librarian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class FakeLibrarianHost : public LibrarianHost
{
public:
    explicit FakeLibrarianHost (VantorAudioProcessor& p) : processor (p) {}

    MidiCntrState& getState() override { return processor.getState(); }
    VantorAudioProcessor& getProcessor() override { return processor; }

    void confirm (const juce::String& text, std::function<void()> onOk) override
    {
        confirmations.add (text);
        pendingOk = std::move (onOk);
    }
    void showMessage (const juce::String& text) override { messages.add (text); }

    void showProgressBar (int kind) override { barKinds.push_back (kind); barShown = true; }
    void hideProgressBar() override { barShown = false; }

    // Handed out by value: a test sets the bankGrid field and the change is seen at the next call.
    GridView getBankGrid() override { return bankGrid; }
    void repopulateBankGrid() override { ++bankGridPopulations; }
    void showCategoryInBankGrid (int c) override { bankGridCategory = c; }
    GridView getWriteGrid() override { return writeGrid; }
    void repopulateWriteGrid() override { ++writeGridPopulations; }
    void showCategoryInWriteGrid (int c) override { writeGridCategory = c; }
    void setWriteDialogCategory (int c) override { writeDialogCategory = c; }

    void showImportProgress (int done, int total) override
    {
        // Recorded before the hook runs, so the hook already finds this step at the end of the
        // list.
        importProgress.push_back ({ done, total });
        // Runs inside the caller's own call, which lets a test act in the middle of an import.
        if (onImportProgress != nullptr)
            onImportProgress (done, total);
    }
    void showImportReport (const juce::String& text) override { importReports.add (text); }
    void refreshCollection() override { ++collectionRefreshes; }

    void refreshPanel() override { ++panelRefreshes; }
    void refreshLcd() override { ++lcdRefreshes; }
    void toggleAbout() override { ++aboutToggles; }
    void closeHostUpdateDialog() override { ++hostDialogsClosed; }

    // The message box's answer.
    void answer (bool ok)
    {
        // ASSERT_TRUE leaves this function only; the calling test carries on after the failure.
        ASSERT_TRUE (pendingOk != nullptr) << "no confirmation was asked for";
        auto onOk = std::move (pendingOk);
        pendingOk = nullptr;
        // A refusal runs nothing: the callback is dropped, and isAsking() is false afterwards
        // unless onOk asked again.
        if (ok)
            onOk();
    }
    bool isAsking() const { return pendingOk != nullptr; }

    // Refers to the object the fixture's unique_ptr owns, so the librarian must be gone before a
    // test ends the processor early.
    VantorAudioProcessor& processor;
    juce::StringArray confirmations, messages;
    std::function<void()> pendingOk;
    std::vector<int> barKinds;
    bool barShown = false;
    GridView bankGrid { true, false, 0 }, writeGrid;
    int bankGridPopulations = 0, writeGridPopulations = 0;
    // They start at -1 so that a first call with category 0 can be told from no call.
    int bankGridCategory = -1, writeGridCategory = -1, writeDialogCategory = -1;
    std::vector<std::pair<int, int>> importProgress;
    std::function<void (int, int)> onImportProgress;
    juce::StringArray importReports;
    int collectionRefreshes = 0;
    int panelRefreshes = 0, lcdRefreshes = 0, aboutToggles = 0, hostDialogsClosed = 0;
};

class FakeMenuPresenter : public LibrarianMenuPresenter
{
public:
    void show (const LibrarianMenu& menu, juce::Component*, std::function<void (int)> chosen) override
    {
        // Kept as a copy, so a test can still inspect the menu after it was answered.
        shown.push_back (menu);
        pending = std::move (chosen);
    }

    // Answers the menu shown last (0 dismisses it).
    void choose (int id)
    {
        ASSERT_TRUE (pending != nullptr) << "no menu is open";
        auto chosen = std::move (pending);
        pending = nullptr;
        // Unlike a refused confirmation, a dismissal is reported: the callback runs with 0.
        chosen (id);
    }

    std::vector<LibrarianMenu> shown;
    std::function<void (int)> pending;
};

class FakeFileDialogs : public FileDialogs
{
public:
    void chooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override
    {
        // The values follow the order of Request's fields, with the patterns ahead of the folder,
        // not the order of the parameters.
        requests.push_back ({ false, title, patterns, startFolder });
        pending = std::move (done);
    }
    void chooseFileToSave (const juce::String& title, const juce::File& proposal, const juce::String& patterns,
                           std::function<void (const juce::File&)> done) override
    {
        requests.push_back ({ true, title, patterns, proposal });
        pending = std::move (done);
    }

    // The user's pick; an empty File cancels.
    void answer (const juce::File& file)
    {
        ASSERT_TRUE (pending != nullptr) << "no dialog is open";
        auto done = std::move (pending);
        pending = nullptr;
        // A cancel also reaches the callback, as the empty File.
        done (file);
    }

    struct Request
    {
        bool save;
        juce::String title, patterns;
        juce::File proposal;   // a save's file, an open's start folder
    };
    std::vector<Request> requests;
    std::function<void (const juce::File&)> pending;
};

class LibrarianRig : public ::testing::Test,
                    public InstrumentOnPorts
{
protected:
    // Every word posted since the last call.
    std::vector<std::uint32_t> words() { return state.takeUpdates(); }
    static bool contains (const std::vector<std::uint32_t>& w, std::uint32_t word)
    {
        return std::find (w.begin(), w.end(), word) != w.end();
    }

    // Reads the processor's copy of the program; the instrument's own is synth.getProgram(), and
    // comparing the two shows whether a transfer arrived.
    ByteArray slot (int bank, int program) { return state.banks[(size_t) bank]->GetData (program); }

    FakeLibrarianHost host { *processor };
    // The librarian owns its menus and dialogs; the test keeps a view of them.
    std::unique_ptr<FakeMenuPresenter> ownedMenus = std::make_unique<FakeMenuPresenter>();
    // Taken while ownedMenus still owns the object; it is valid only as long as the librarian
    // lives.
    FakeMenuPresenter* menus = ownedMenus.get();
    std::unique_ptr<FakeFileDialogs> ownedDialogs = std::make_unique<FakeFileDialogs>();
    FakeFileDialogs* dialogs = ownedDialogs.get();
    // Stays last: the moves empty both owners, so the raw views above must already be taken, and
    // on teardown the librarian goes before the host it uses.
    std::unique_ptr<Librarian> librarian = std::make_unique<Librarian> (host, std::move (ownedMenus), std::move (ownedDialogs));
};
