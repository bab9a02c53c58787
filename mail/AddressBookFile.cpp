/*
 * Turns vCard text into a flat list of name and address pairs in a single pass over the lines.
 * Folded lines are joined first; then each line is split into property and value, and the values
 * of the current card are gathered until its END line writes them out. Lines outside a card and
 * properties other than those tested are passed over. load() is read() applied to the file at
 * path().
 */
#include "mail/AddressBookFile.h"

#include "host/HostPaths.h"

#include <QFile>

namespace AddressBookFile {

namespace {

QString unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands. Any escaped
        // character other than n or N stands for itself, so "\," gives ",".
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            out += c;
        }
    }
    return out;
}

// "Family;Given;Additional;Prefix;Suffix" as "Given Family".
QString nameFromN(const QString& value)
{
    // "Doe;Jane;;;" gives "Jane Doe"; an empty part adds no word, so "Doe" alone gives "Doe"
    // without a stray blank.
    const QStringList parts = value.split(u';');
    QStringList words;
    if (parts.size() > 1 && !parts.at(1).trimmed().isEmpty())
        words << parts.at(1).trimmed();
    if (!parts.value(0).trimmed().isEmpty())
        words << parts.at(0).trimmed();
    return unescape(words.join(u' '));
}

} // namespace

QString path()
{
    return HostPaths::userDataDir() + QLatin1String("/addressbook.vcf");
}

QList<AddressBookEntry> read(const QByteArray& vcards)
{
    QList<AddressBookEntry> out;
    // Unfold: a line that begins with a blank or a tab continues the one before it.
    QStringList lines;
    const QString text = QString::fromUtf8(vcards);
    qsizetype at = 0;
    // The bound is inclusive so that a last line without a line end is still taken. Text that does
    // end in one yields an extra empty line, which has no colon and is skipped below.
    while (at <= text.size()) {
        qsizetype nl = text.indexOf(u'\n', at);
        if (nl < 0)
            nl = text.size();
        QString line = text.mid(at, nl - at);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty() && (line.at(0) == u' ' || line.at(0) == u'\t') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines << line;
        at = nl + 1;
    }

    bool inCard = false;
    QString fn;
    QString n;
    QStringList emails;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        QString property = line.left(colon);
        const QString value = line.mid(colon + 1);
        // Parameters are cut off before the group, since a parameter may itself hold a dot:
        // "item1.EMAIL;TYPE=work" becomes "item1.EMAIL" and then "EMAIL".
        const qsizetype semicolon = property.indexOf(u';');
        if (semicolon >= 0)
            property.truncate(semicolon);
        if (const qsizetype dot = property.lastIndexOf(u'.'); dot >= 0)
            property = property.mid(dot + 1);
        property = property.trimmed().toUpper();
        if (property == QLatin1String("BEGIN")
            && value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            inCard = true;
            // Cleared at each BEGIN, so nothing from a card that never reached its END leaks into
            // this one.
            fn.clear();
            n.clear();
            emails.clear();
        } else if (!inCard) {
            continue;
        } else if (property == QLatin1String("END")) {
            // Entries are made only here because FN or N may stand after EMAIL in the card. A card
            // with two addresses gives two entries of the same name, one without any gives none.
            const QString name = !fn.isEmpty() ? fn : n;
            for (const QString& e : emails)
                out.append({ name, e });
            inCard = false;
        } else if (property == QLatin1String("FN")) {
            fn = unescape(value).trimmed();
        } else if (property == QLatin1String("N")) {
            n = nameFromN(value);
        } else if (property == QLatin1String("EMAIL")) {
            QString address = unescape(value).trimmed();
            if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                address = address.mid(7);
            if (!address.isEmpty())
                emails << address;
        }
    }
    return out;
}

QList<AddressBookEntry> load()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file.readAll());
}

} // namespace AddressBookFile
