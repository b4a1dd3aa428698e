#include "persistence/SafeFileWrite.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace
{
    std::function<bool()>& interruption()
    {
        static std::function<bool()> hook;
        return hook;
    }

#if ! JUCE_WINDOWS
    // Down to the disk, not just to the system's cache.
    bool syncDescriptor (int fd)
    {
       #if JUCE_MAC
        if (::fcntl (fd, F_FULLFSYNC) == 0)
            return true;
       #endif
        return ::fsync (fd) == 0;
    }

    bool writeAll (int fd, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);
        while (size > 0)
        {
            const auto n = ::write (fd, bytes, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= (size_t) n;
        }
        return true;
    }
#endif
}

void setSafeWriteInterruptionForTesting (std::function<bool()> beforeRename)
{
    interruption() = std::move (beforeRename);
}

bool writeFileSafely (const juce::File& target, const void* data, size_t size)
{
    if (! target.getParentDirectory().createDirectory())
        return false;

#if JUCE_WINDOWS
    // The temporary file lies in the target's folder, so the final rename
    // replaces the old file in one step.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    if (interruption() && ! interruption()())
        return false;

    return temp.overwriteTargetFileWithTemporary();
#else
    // The new content is on the disk before the rename makes it the file, and
    // the rename is on the disk before we return: a power loss leaves the old
    // file or the new one, never an empty one.
    const auto folder = target.getParentDirectory();
    const auto temp = folder.getNonexistentChildFile ("." + target.getFileName() + ".new", "", false);
    const auto tempPath = temp.getFullPathName();

    const int fd = ::open (tempPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;

    const bool written = (size == 0 || writeAll (fd, data, size)) && syncDescriptor (fd);
    ::close (fd);

    if (! written)
    {
        temp.deleteFile();
        return false;
    }

    // A test stands in for the power failing here: the old file stays.
    if (interruption() && ! interruption()())
        return false;

    if (::rename (tempPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return false;
    }

    if (const int dir = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY); dir >= 0)
    {
        syncDescriptor (dir);
        ::close (dir);
    }
    return true;
#endif
}
