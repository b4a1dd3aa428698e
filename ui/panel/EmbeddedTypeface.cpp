/*
 * On Linux and BSD, font bytes in memory become a JUCE typeface whose glyphs are read through
 * FreeType on demand; on other platforms the bytes go straight to JUCE. `create` takes a share of
 * the process-wide library, opens a face on the bytes and hands both to a FreeTypeFace. When text
 * needs a character that isn't stored yet, the base class calls loadGlyphIfPossible, which
 * converts the outline, stores it and then adds its kerning pairs. The kerning table is parsed
 * once per face and kept. Lengths are divided by ascender minus descender, so the font height
 * becomes 1.
 */
#include "ui/panel/EmbeddedTypeface.h"

#if JUCE_LINUX || JUCE_BSD

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace
{
    // One FreeType library for the process, kept while any face lives.
    struct Library
    {
        FT_Library handle = nullptr;

        Library()
        {
            if (FT_Init_FreeType (&handle) != 0)
                handle = nullptr;
        }
        ~Library()
        {
            if (handle != nullptr)
                FT_Done_FreeType (handle);
        }
        Library (const Library&) = delete;
        Library& operator= (const Library&) = delete;

        static std::shared_ptr<Library> shared()
        {
            // Held weakly, so FreeType shuts down with the last face and a later call starts it
            // afresh. No lock spans the check and the assignment, so calls have to come from one
            // thread.
            static std::weak_ptr<Library> current;
            auto library = current.lock();
            if (library == nullptr)
            {
                library = std::make_shared<Library>();
                current = library;
            }
            return library;
        }
    };

    // Glyph outlines, advances and kerning are converted with the same
    // arithmetic as JUCE's FreeType typeface, so text looks the same to the
    // pixel as it did through JUCE's memory typeface.
    class FreeTypeFace final : public juce::CustomTypeface
    {
    public:
        // Takes over the open face. The ascent is stored as a share of the font height: ascender
        // 1900 and descender -500 give 1900 / 2400, about 0.79.
        FreeTypeFace (std::shared_ptr<Library> lib, FT_Face f) : library (std::move (lib)), face (f)
        {
            setCharacteristics (face->family_name, face->style_name,
                                (float) face->ascender / (float) (face->ascender - face->descender), L' ');
        }

        // The body runs before the members are destroyed, so `library` is still alive here;
        // closing the library first would already have freed the face.
        ~FreeTypeFace() override { FT_Done_Face (face); }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
            // Unscaled loading gives outline and metrics in font units, so one factor converts
            // both. A glyph that isn't an outline is refused before anything is stored.
            if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
                || face->glyph->format != ft_glyph_format_outline)
                return false;

            const auto scale = 1.0f / (float) (face->ascender - face->descender);
            juce::Path shape;
            if (! outlineToPath (shape, face->glyph->outline, scale))
                return false;

            // The glyph has to be stored before its kerning, because addKerningPair attaches each
            // pair to the stored glyph of its first character. An advance of 1200 at height 2400
            // becomes 0.5.
            addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);
            if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
                addKerning ((juce::uint32) character, glyphIndex);
            return true;
        }

    private:
        // Turns on-curve points into lines, and control points into quadratic or cubic curves that
        // also consume an on-curve end point. Returns false for a cubic control without a second
        // control and an on-curve end after it; the caller then drops the whole glyph with its
        // partial path.
        bool outlineToPath (juce::Path& dest, const FT_Outline& outline, float scaleX) const
        {
            // Font coordinates grow upwards and JUCE's downwards: 1200 units above the baseline at
            // height 2400 becomes y = -0.5.
            const auto scaleY = -scaleX;
            const auto* contours = outline.contours;
            const auto* tags = outline.tags;
            const auto* points = outline.points;

            for (int c = 0; c < outline.n_contours; ++c)
            {
                // `contours` holds the index of each contour's last point: with { 3, 7 } the
                // second contour runs from 4 to 7.
                const int startPoint = c == 0 ? 0 : contours[c - 1] + 1;
                const int endPoint = contours[c];

                for (int p = startPoint; p <= endPoint; ++p)
                {
                    const auto x = scaleX * (float) points[p].x;
                    const auto y = scaleY * (float) points[p].y;

                    if (p == startPoint)
                    {
                        // A contour that starts off the curve starts at its
                        // last point, or halfway there when that is off too.
                        if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                        {
                            auto x2 = scaleX * (float) points[endPoint].x;
                            auto y2 = scaleY * (float) points[endPoint].y;
                            if (FT_CURVE_TAG (tags[endPoint]) != FT_Curve_Tag_On)
                            {
                                x2 = (x + x2) * 0.5f;
                                y2 = (y + y2) * 0.5f;
                            }
                            dest.startNewSubPath (x2, y2);
                        }
                        else
                        {
                            dest.startNewSubPath (x, y);
                        }
                    }

                    if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_On)
                    {
                        if (p != startPoint)
                            dest.lineTo (x, y);
                    }
                    else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                    {
                        // Two control points in a row imply the point halfway.
                        const int next = p == endPoint ? startPoint : p + 1;
                        auto x2 = scaleX * (float) points[next].x;
                        auto y2 = scaleY * (float) points[next].y;
                        if (FT_CURVE_TAG (tags[next]) == FT_Curve_Tag_Conic)
                        {
                            // Controls at x = 0.2 and 0.4 end this curve at 0.3. `p` isn't moved
                            // on, so the next pass uses the second control for its own curve.
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }
                        else
                        {
                            // The on-curve end is used up by this curve; without the skip it would
                            // be drawn again as a line of no length.
                            ++p;
                        }
                        dest.quadraticTo (x, y, x2, y2);
                    }
                    else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Cubic)
                    {
                        const int next1 = p + 1;
                        // A cubic whose second control is the contour's last point ends at the
                        // start point. The p >= endPoint test below comes first, so tags[next1]
                        // isn't read beyond this contour.
                        const int next2 = p == endPoint - 1 ? startPoint : p + 2;
                        if (p >= endPoint || FT_CURVE_TAG (tags[next1]) != FT_Curve_Tag_Cubic
                            || FT_CURVE_TAG (tags[next2]) != FT_Curve_Tag_On)
                            return false;

                        dest.cubicTo (x, y,
                                      scaleX * (float) points[next1].x, scaleY * (float) points[next1].y,
                                      scaleX * (float) points[next2].x, scaleY * (float) points[next2].y);
                        p += 2;
                    }
                }
                dest.closeSubPath();
            }
            return true;
        }

        // Every character of the face that kerns after this one: the pairs
        // FreeType reports, looked up only for the glyphs the face's kerning
        // table pairs with it (asking about every character of the face for
        // every glyph loaded was most of the cost of the first text).
        void addKerning (juce::uint32 character, FT_UInt glyphIndex)
        {
            const auto height = (float) (face->ascender - face->descender);
            // The amount comes back in font units: -120 at height 2400 becomes -0.05. Pairs with
            // no kerning are skipped here, so a candidate list that is too long does no harm.
            auto add = [&] (FT_UInt rightGlyph, FT_ULong rightCode)
            {
                FT_Vector kerning;
                if (FT_Get_Kerning (face, glyphIndex, rightGlyph, ft_kerning_unscaled, &kerning) == 0 && kerning.x != 0)
                    addKerningPair ((juce::juce_wchar) character, (juce::juce_wchar) rightCode, (float) kerning.x / height);
            };

            // Kept even when it turns out unreadable, so such a face isn't parsed again for the
            // next glyph.
            if (! kernPairs.has_value())
                kernPairs = readKernPairs();

            if (! kernPairs->readable)
            {
                FT_UInt rightGlyph = 0;
                auto rightCode = FT_Get_First_Char (face, &rightGlyph);
                while (rightGlyph != 0)
                {
                    add (rightGlyph, rightCode);
                    rightCode = FT_Get_Next_Char (face, rightCode, &rightGlyph);
                }
                return;
            }

            const auto rights = kernPairs->rightsOf.find (glyphIndex);
            if (rights == kernPairs->rightsOf.end())
                return;
            for (const auto rightGlyph : rights->second)
                if (const auto codes = kernPairs->codesOf.find (rightGlyph); codes != kernPairs->codesOf.end())
                    for (const auto code : codes->second)
                        add (rightGlyph, code);
        }

        // The glyph pairs of the 'kern' table (every format 0 subtable: the
        // only ones FreeType reads), and the characters of each right glyph.
        struct KernPairs
        {
            bool readable = false;   // false: ask about every character
            std::unordered_map<FT_UInt, std::vector<FT_UInt>> rightsOf;
            std::unordered_map<FT_UInt, std::vector<FT_ULong>> codesOf;
        };

        KernPairs readKernPairs() const
        {
            KernPairs pairs;
            FT_ULong length = 0;
            if (FT_Load_Sfnt_Table (face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4)
                return pairs;
            std::vector<FT_Byte> table (length);
            if (FT_Load_Sfnt_Table (face, TTAG_kern, 0, table.data(), &length) != 0)
                return pairs;

            // Big-endian, with no bounds check of its own: bytes 0x01 0x2C give 300. Check that
            // both bytes lie inside the table before calling it.
            const auto u16 = [&] (std::size_t at) { return (unsigned) ((table[at] << 8) | table[at + 1]); };
            if (u16 (0) != 0)
                return pairs;   // not a table FreeType reads

            const unsigned subtables = u16 (2);
            std::size_t at = 4;
            for (unsigned t = 0; t < subtables && at + 6 <= table.size(); ++t)
            {
                const std::size_t subLength = u16 (at + 2);
                const unsigned coverage = u16 (at + 4);
                // No room for pairs after the 6-byte header and the 8 bytes of format 0 fields.
                // Stopping also keeps a length of 0 from leaving `at` where it is.
                if (subLength <= 6 + 8)
                    break;
                const auto next = std::min (at + subLength, table.size());
                // The high byte of the coverage is the format. The pair count is then limited by
                // the room left: a 50-byte table with `at` = 4 has 32 bytes from offset 18, so 5
                // pairs are read even if the count says 9.
                if ((coverage >> 8) == 0 && at + 14 <= table.size())
                {
                    // Every pair the table holds, even past a length that is
                    // too short: a superset of what FreeType looks at.
                    const std::size_t count = std::min<std::size_t> (u16 (at + 6), (table.size() - (at + 14)) / 6);
                    for (std::size_t i = 0; i < count; ++i)
                    {
                        const auto pair = at + 14 + 6 * i;
                        pairs.rightsOf[u16 (pair)].push_back (u16 (pair + 2));
                    }
                }
                at = next;
            }

            FT_UInt glyph = 0;
            for (auto code = FT_Get_First_Char (face, &glyph); glyph != 0; code = FT_Get_Next_Char (face, code, &glyph))
                pairs.codesOf[glyph].push_back (code);

            // A right glyph listed twice would add its pairs twice.
            for (auto& [left, rights] : pairs.rightsOf)
            {
                // unique drops only neighbouring repeats, so the sort comes first: { 9, 7, 9 }
                // becomes { 7, 9, 9 } and then { 7, 9 }.
                std::sort (rights.begin(), rights.end());
                rights.erase (std::unique (rights.begin(), rights.end()), rights.end());
            }
            // Set last, so the early returns above leave it false and addKerning walks the whole
            // character map.
            pairs.readable = true;
            return pairs;
        }

        std::shared_ptr<Library> library;   // outlives the face
        FT_Face face;
        std::optional<KernPairs> kernPairs;   // read when the first glyph kerns
    };
}

namespace EmbeddedTypeface
{
    juce::Typeface::Ptr create (const void* data, std::size_t size)
    {
        auto library = Library::shared();
        FT_Face face = nullptr;
        // Opens the first face in the data. If either step fails, JUCE's typeface stands in and
        // this call's share of the library is dropped on return.
        if (library->handle == nullptr
            || FT_New_Memory_Face (library->handle, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) != 0)
            return juce::Typeface::createSystemTypefaceFor (data, size);
        return new FreeTypeFace (std::move (library), face);
    }
}

#else

namespace EmbeddedTypeface
{
    juce::Typeface::Ptr create (const void* data, std::size_t size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, size);
    }
}

#endif
