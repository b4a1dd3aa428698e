// The readers of files: single-program and bank files (with the bank taking
// the dumps found), the library data file and the settings file, which the
// controller state reads when it is made.
//
// Input: one byte picks the reader, the rest is the file:
//   0  single-program file (the rest as the file)
//   1  bank file (the rest as the file)
//   2  library data file, the rest as the file; the settings are the defaults
//   3  library data file made from the real one: 3 bytes give its length
//      (the saved library cut or extended with zeros), then pairs of a
//      3-byte offset and a byte overwrite it
//   4  settings file (the rest as the file); no library file
//   5  both: a 16-bit length, that many bytes of settings file, the rest
//      as the library data file

#include "FuzzSupport.h"

#include "model/BankFolder.h"
#include "model/DSIProgram.h"

using namespace fuzzsupport;

namespace
{
    constexpr size_t librarySize = 13 + 10 * (size_t) Bank_Program::bankSize + 13;

    const juce::MemoryBlock& savedLibrary()
    {
        // What a state writes when its banks hold the factory data.
        static const auto library = [] {
            MidiCntrState state;
            return state.CollectAllData();
        }();
        return library;
    }

    void writeFile (const juce::File& file, const void* data, size_t size)
    {
        if (size == 0)
        {
            file.deleteFile();
            file.create();
            return;
        }
        file.replaceWithData (data, size);
    }

    void writeFile (const juce::File& file, const ByteArray& bytes) { writeFile (file, bytes.data(), bytes.size()); }

    void singleProgram (Reader& in)
    {
        const auto file = Environment::get().settingsFolder().getChildFile ("input.p6_p");
        writeFile (file, in.rest());

        FileMan fileMan;
        if (! fileMan.Load_Program_Single_From (file))
            return;

        const auto& record = fileMan.loadedProgram->data;
        check (record.size() == (size_t) Bank_Program::recordSize, "loaded program of 1024 bytes");
        check (fileMan.loadedProgram->GetName().length() == 16, "program name of 16 characters");
        check (! fileMan.collectedBytes.empty() && fileMan.collectedBytes.front() == 0xF0
                   && fileMan.collectedBytes.back() == 0xF7,
               "the program's message runs from F0 to F7");

        // Where the librarian puts it: a slot and the edit buffer.
        Bank_Program bank ("User Bank 0");
        bank.SetData (0, record);
        bank.Patch_Set (record);
        check (bank.GetBankData().size() == (size_t) Bank_Program::bankSize, "bank of 102400 bytes");
        check (bank.GetData (0) == record && bank.Patch_Get() == record, "the loaded record is stored as read");
    }

    void bankFile (Reader& in)
    {
        const auto file = Environment::get().settingsFolder().getChildFile ("input.p6_b");
        writeFile (file, in.rest());

        FileMan fileMan;
        if (! fileMan.Load_Program_Bank_From (file))
            return;

        const int count = fileMan.loadedProgram->count;
        check (count > 0, "a loaded bank file holds a dump");
        check (fileMan.fileBytes.size() == (size_t) count * ProgramPacking::programDumpSize, "collected dumps of 1178 bytes");

        Bank_Program bank ("User Bank 1");
        bank.PreloadFactoryData (1);
        const auto before = bank.GetBankData();
        const int taken = bank.AddPBankPackedData (fileMan.fileBytes);
        const auto after = bank.GetBankData();

        check (taken == std::min (count, Bank_Program::numPrograms), "one slot per dump, at most 100");
        check (after.size() == (size_t) Bank_Program::bankSize, "bank of 102400 bytes");
        check (std::equal (after.begin() + (std::ptrdiff_t) taken * Bank_Program::recordSize, after.end(),
                           before.begin() + (std::ptrdiff_t) taken * Bank_Program::recordSize),
               "slots after the last dump keep their programs");
    }

    // Makes a controller state on the files as they are now and checks what
    // it read; the library is compared with the file it was given.
    void makeState (const juce::MemoryBlock* library)
    {
        MidiCntrState state;
        checkBankShapes (state);

        const int channel = state.synthChannel;
        check (channel >= 1 && channel <= 16, "synth channel 1-16");
        check (state.getINI_int8Val (6) == channel, "stored channel matches");

        // What the processor does next with the settings: the ports and the
        // latency settings.
        state.ActivatePorts();
        for (int rate = -1; rate <= 6; ++rate)
            state.GetOffSet (rate);
        checkBankShapes (state);

        for (int j = 0; j < MidiCntrState::numBanks; ++j)
        {
            const auto bank = state.banks[(size_t) j]->GetBankData();
            const auto offset = (size_t) DataContainer::bankOffset (j);

            if (library != nullptr && library->getSize() > 1000 && library->getSize() >= offset + (size_t) Bank_Program::bankSize)
                check (std::memcmp (bank.data(), static_cast<const char*> (library->getData()) + offset, bank.size()) == 0,
                       "a bank the file covers holds the file's bytes");
            else
                check (bank == BankFolder::factoryBank (j % BankFolder::numFactoryBanks),
                       "a bank the file does not cover holds the factory data");
        }
    }

    void library (const juce::MemoryBlock& bytes, const ByteArray* settings)
    {
        const auto& folder = Environment::get().settingsFolder();
        if (settings != nullptr)
            writeFile (folder.getChildFile ("p6plugst.dat"), *settings);
        else
            folder.getChildFile ("p6plugst.dat").deleteFile();

        writeFile (folder.getChildFile ("Ph6_data.dat"), bytes.getData(), bytes.getSize());
        makeState (&bytes);
    }

    void settingsOnly (const ByteArray& settings)
    {
        const auto& folder = Environment::get().settingsFolder();
        folder.getChildFile ("Ph6_data.dat").deleteFile();
        writeFile (folder.getChildFile ("p6plugst.dat"), settings);
        makeState (nullptr);
    }

    juce::MemoryBlock patchedLibrary (Reader& in)
    {
        const auto length = in.u24() % (librarySize + 4096);
        juce::MemoryBlock bytes (length, true);
        bytes.copyFrom (savedLibrary().getData(), 0, std::min (length, savedLibrary().getSize()));

        while (in.remaining() >= 4 && length > 0)
        {
            const auto offset = in.u24() % length;
            bytes[offset] = (char) in.byte();
        }

        return bytes;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Environment::get();
    savedLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Reader in (data, size);

    switch (in.byte() % 6)
    {
        case 0: singleProgram (in); break;
        case 1: bankFile (in); break;
        case 2:
        {
            const auto rest = in.rest();
            library (juce::MemoryBlock (rest.data(), rest.size()), nullptr);
            break;
        }
        case 3: library (patchedLibrary (in), nullptr); break;
        case 4: settingsOnly (in.rest()); break;
        default:
        {
            const auto settings = in.bytes (in.word());
            const auto rest = in.rest();
            library (juce::MemoryBlock (rest.data(), rest.size()), &settings);
            break;
        }
    }

    return 0;
}
