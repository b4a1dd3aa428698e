#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// A typeface made from font data compiled into the binary, which must outlive
// it. On Linux the glyphs are read with FreeType one by one as text needs them,
// exactly as JUCE's own memory typeface reads them, but without JUCE's list of
// the machine's fonts: building that list opens every font file in every font
// folder, which the first editor of a process waited for (and a desktop has
// hundreds of fonts). Elsewhere it is JUCE's own memory typeface.
// Message thread, like all text.
namespace EmbeddedTypeface
{
    juce::Typeface::Ptr create (const void* data, std::size_t size);
}
