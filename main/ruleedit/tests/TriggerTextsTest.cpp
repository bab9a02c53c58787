// The two texts of an e-mail trigger between the form a trigger stores and the form the E-mail
// dialog edits: messages (LF LF against CR LF, pairs taken left to right without overlapping,
// a single LF left alone) and address lists (every kind of white space removed, picked
// addresses appended after commas with "SMTP:" removed in exactly that case).
#include "ruleedit/TriggerTexts.h"

#include <gtest/gtest.h>

using namespace TriggerTexts;

namespace {

TEST(TriggerTexts, MessagesTravelBetweenTheirStoredAndEditedForms)
{
    struct Case {
        const char* stored;
        const char* edited;
    };
    // clang-format off
    const Case cases[] = {
        { "a\n\nb", "a\r\nb" },                // one line break
        { "a\n\n\n\nb", "a\r\n\r\nb" },        // a blank line between two lines
        { "a\nb", "a\nb" },                    // a single LF is no line break
        { "a\n\n\nb", "a\r\n\nb" },            // pairs do not overlap
        { "\n\n", "\r\n" },
        { "", "" },
        { "no break", "no break" },
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        const QString edited = QString::fromLatin1(c.edited);
        EXPECT_EQ(MessageForEditing(stored), edited) << c.stored;
        EXPECT_EQ(MessageForStoring(edited), stored) << c.stored << ": back as stored";
    }
    // Typed with CR LF CR LF between the lines: four LF.
    EXPECT_EQ(MessageForStoring(QStringLiteral("a\r\n\r\nb")), QStringLiteral("a\n\n\n\nb"));
}

TEST(TriggerTexts, AStoredAddressListHoldsNoWhiteSpace)
{
    struct Case {
        QString edited;
        QString stored;
    };
    const Case cases[] = {
        { QStringLiteral("a@x.org, b@y.org"), QStringLiteral("a@x.org,b@y.org") },
        { QStringLiteral("a@x.org,\r\nb@y.org"), QStringLiteral("a@x.org,b@y.org") }, // pasted line break
        { QStringLiteral("a@x.org,\tb@y.org\n"), QStringLiteral("a@x.org,b@y.org") },
        { QStringLiteral(" a@x.org ,\u00a0b@y.org\u2028"), QStringLiteral("a@x.org,b@y.org") },
        { QStringLiteral("a@x.org;b@y.org"), QStringLiteral("a@x.org;b@y.org") }, // nothing else changes
        { QString(), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressesForStoring(c.edited), c.stored) << c.edited.toStdString();
}

TEST(TriggerTexts, PickedAddressesFollowTheBoxAfterCommas)
{
    struct Case {
        QString box;
        QStringList picked;
        QString result;
    };
    const Case cases[] = {
        { QString(), { "a", "b" }, QStringLiteral("a,b") },
        { QStringLiteral("x@y.org"), { "a", "b" }, QStringLiteral("x@y.org,a,b") },
        { QStringLiteral("a"), { "a" }, QStringLiteral("a,a") }, // nothing de-duplicated
        { QString(), { "SMTP:x@y.org" }, QStringLiteral("x@y.org") },
        { QString(), { "smtp:x@y.org" }, QStringLiteral("smtp:x@y.org") }, // exact case only
        { QString(), { "SMTP:SMTP:x" }, QStringLiteral("x") }, // every one
        { QStringLiteral("a"), {}, QStringLiteral("a") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendPickedAddresses(c.box, c.picked), c.result) << c.picked.join(u'|').toStdString();
}

} // namespace
