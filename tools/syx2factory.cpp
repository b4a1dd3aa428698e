// vantor_syx2factory <in.syx> <out.dat>
//     Turns a .syx file of 500 program dumps into the five-bank factory data
//     container, in file order (the bank and program bytes of the dumps are not
//     used, as with a bank file). Dumps after the 500th are ignored.
//
// vantor_syx2factory --to-syx <in.dat> <out.syx>
//     The reverse: writes the container's 500 records as program dumps, bank
//     0-4 and program 0-99 in order. Used to check the round trip.

#include "model/ProgramPacking.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace
{
constexpr std::size_t numBanks = 5;
constexpr std::size_t programsPerBank = 100;
constexpr std::size_t numPrograms = numBanks * programsPerBank;
constexpr const char* headMarker = "Zided12 Data>";
constexpr const char* tailMarker = "<Zided12 Data";
constexpr std::size_t markerSize = 13;
constexpr std::size_t containerSize = 2 * markerSize + numPrograms * ProgramPacking::recordSize;

std::optional<ByteArray> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return std::nullopt;
    return ByteArray (std::istreambuf_iterator<char> (in), {});
}

// Written beside the target and renamed, so a failed run leaves no half file.
bool writeFile (const std::string& path, const ByteArray& data)
{
    const auto tempPath = path + ".tmp";
    {
        std::ofstream out (tempPath, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (data.data()), (std::streamsize) data.size());
        if (! out.flush())
        {
            std::cerr << tempPath << ": cannot write\n";
            std::remove (tempPath.c_str());
            return false;
        }
    }
    if (std::rename (tempPath.c_str(), path.c_str()) != 0)
    {
        std::cerr << path << ": cannot replace\n";
        std::remove (tempPath.c_str());
        return false;
    }
    return true;
}

int syxToContainer (const std::string& inPath, const std::string& outPath)
{
    const auto syx = readFile (inPath);
    if (! syx)
    {
        std::cerr << inPath << ": cannot read\n";
        return 1;
    }

    ByteArray container (headMarker, headMarker + markerSize);
    container.reserve (containerSize);

    // Like the bank file reader: a program dump is an F0 with an F7 exactly
    // 1177 bytes later; anything else between dumps is skipped.
    const auto& bytes = *syx;
    const auto last = ProgramPacking::programDumpSize - 1;
    std::size_t found = 0;

    for (std::size_t j = 0; j + last < bytes.size();)
    {
        if (bytes[j] != ProgramPacking::sysexStart || bytes[j + last] != ProgramPacking::sysexEnd)
        {
            ++j;
            continue;
        }

        if (found < numPrograms)
        {
            const auto record = ProgramPacking::unpack (bytes.data() + j + 6, ProgramPacking::packedSize);
            container.insert (container.end(), record.begin(), record.end());
        }

        ++found;
        j += ProgramPacking::programDumpSize;
    }

    if (found < numPrograms)
    {
        std::cerr << inPath << ": holds " << found << " program dumps of " << ProgramPacking::programDumpSize
                  << " bytes, the factory data needs " << numPrograms << "\n";
        return 1;
    }
    if (found > numPrograms)
        std::cerr << "note: " << inPath << ": " << found - numPrograms << " program dump(s) after the "
                  << numPrograms << "th ignored\n";

    container.insert (container.end(), tailMarker, tailMarker + markerSize);
    return writeFile (outPath, container) ? 0 : 1;
}

int containerToSyx (const std::string& inPath, const std::string& outPath)
{
    const auto data = readFile (inPath);
    if (! data)
    {
        std::cerr << inPath << ": cannot read\n";
        return 1;
    }
    if (data->size() != containerSize
        || std::memcmp (data->data(), headMarker, markerSize) != 0
        || std::memcmp (data->data() + containerSize - markerSize, tailMarker, markerSize) != 0)
    {
        std::cerr << inPath << ": not a data container of " << numBanks << " banks (" << containerSize << " bytes)\n";
        return 1;
    }

    ByteArray syx;
    syx.reserve (numPrograms * ProgramPacking::programDumpSize);

    for (std::size_t n = 0; n < numPrograms; ++n)
    {
        const auto* first = data->data() + markerSize + n * ProgramPacking::recordSize;
        const ByteArray record (first, first + ProgramPacking::recordSize);
        const auto dump = ProgramPacking::makeDump (record, true, (int) (n / programsPerBank), (int) (n % programsPerBank));
        syx.insert (syx.end(), dump.begin(), dump.end());
    }

    return writeFile (outPath, syx) ? 0 : 1;
}
}

int main (int argc, char** argv)
{
    if (argc == 4 && std::string (argv[1]) == "--to-syx")
        return containerToSyx (argv[2], argv[3]);

    if (argc == 3)
        return syxToContainer (argv[1], argv[2]);

    std::cerr << "usage: vantor_syx2factory <in.syx> <out.dat>\n"
                 "       vantor_syx2factory --to-syx <in.dat> <out.syx>\n";
    return 2;
}
