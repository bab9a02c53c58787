// The local address book's vCard file: names and addresses out of every vCard version's forms.
#include "mail/AddressBookFile.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressBookFileTest, EntriesOfEveryForm)
{
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEMAIL;TYPE=work:ann@example.com\r\n"
                            "EMAIL;TYPE=home:ann.lee@example.org\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\nVERSION:4.0\nN:Sun;Bo;;;\nitem1.EMAIL:mailto:bo@example.com\nEND:VCARD\n"
                            "begin:vcard\r\nfn:Zo\xc3\xab \\, Cy\r\nemail:zo\r\n e@example.com\r\nend:vcard\r\n"
                            "BEGIN:VCARD\r\nFN:No Address\r\nEND:VCARD\r\n"
                            "EMAIL:outside@example.com\r\n"
                            "BEGIN:VCARD\r\nEMAIL:nameless@example.com\r\nEND:VCARD\r\n";
    const QList<AddressBookEntry> entries = AddressBookFile::read(file);
    QStringList seen;
    for (const AddressBookEntry& e : entries)
        seen << e.name + QLatin1String(" | ") + e.address;
    EXPECT_EQ(seen,
        (QStringList { "Ann Lee | ann@example.com", "Ann Lee | ann.lee@example.org", "Bo Sun | bo@example.com",
            QStringLiteral("Zo\u00eb , Cy | zoe@example.com"), " | nameless@example.com" }));
    EXPECT_TRUE(AddressBookFile::read(QByteArray()).isEmpty());
    EXPECT_TRUE(AddressBookFile::read("BEGIN:VCARD\r\nEMAIL:x@example.com").isEmpty()) << "an unfinished card";
}

} // namespace
