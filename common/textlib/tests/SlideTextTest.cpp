// Texts read back out of slide markup: the references the writers put in, and nothing else.
#include "textlib/SlideText.h"

#include <gtest/gtest.h>

namespace {

TEST(SlideText, DecodesTheReferencesOfSlideMarkupOnce)
{
    const struct {
        QString encoded;
        QString text;
    } cases[] = {
        { "Fish &amp; Chips", "Fish & Chips" },
        { "Age &lt;18 &gt; 3", "Age <18 > 3" },
        { "say &quot;hi&quot; &apos;x&apos;", "say \"hi\" 'x'" },
        { "&#60;td&#62; &#x3C;b&#X3e; &#61;", "<td> <b> =" },
        { "&#128512; &#x1F600;", QString::fromUcs4(U"\U0001F600 \U0001F600") },
        // Decoded once: what a reference stands for is not read again.
        { "&amp;lt; &amp;amp;", "&lt; &amp;" },
        // Anything else stays as written.
        { "&nbsp; & &amp &#; &#x; &#0; &#xD800; &#x110000; &#12a; &#99999999999;",
            "&nbsp; & &amp &#; &#x; &#0; &#xD800; &#x110000; &#12a; &#99999999999;" },
        { "a && b; &", "a && b; &" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlideText_Decode(c.encoded), c.text) << c.encoded.toStdString();
}

} // namespace
