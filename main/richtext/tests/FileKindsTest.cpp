// The format a document is read in by its extension: the known codes, and the others (also in
// lower case or with the point, which callers strip and raise first) not read as a document.
#include "richtext/RichTextFileKinds.h"

#include <gtest/gtest.h>

namespace {

TEST(RichTextFileKinds, KnownExtensionsGiveTheirFormatAndOthersNone)
{
    const struct {
        const char* ext;
        std::optional<RichTextFormat> format;
    } cases[] = {
        { "TXT", RichTextFormat::PlainText },
        { "ASC", RichTextFormat::PlainText },
        { "RTF", RichTextFormat::Rtf },
        { "WRD", RichTextFormat::Native },
        { "DOC", RichTextFormat::Word },
        { "txt", std::nullopt },
        { ".RTF", std::nullopt },
        { "DOCX", std::nullopt },
        { "INV", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText_FormatOfExtension(QLatin1String(c.ext)), c.format) << c.ext;
}

} // namespace
