/*
 * Holds the program's one question table and run parameters, and the number and path rules that
 * the script and answer code share. Records are numbered from 1, and both forms of at() check the
 * number, so a wrong one becomes AppError 9 instead of a stray memory access. Stored choices go
 * through Wizard_SignedNumber on writing and Wizard_WholeNumber on reading.
 */
#include "wizard/WizardQuestion.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QFileInfo>

WizardQuestion& WizardTable::at(int number)
{
    if (number < 1 || number > count())
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return mRecords[number - 1];
}

const WizardQuestion& WizardTable::at(int number) const
{
    if (number < 1 || number > count())
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return mRecords[number - 1];
}

void WizardTable::resetToOne()
{
    // Clearing first matters: a resize alone would keep the old contents of record 1.
    mRecords.clear();
    mRecords.resize(1);
}

void WizardTable::growTo(int number)
{
    if (number > count())
        mRecords.resize(number);
}

WizardTable& wizardTable()
{
    static WizardTable table;
    return table;
}

WizardRunParams& wizardRun()
{
    static WizardRunParams params;
    return params;
}

double Wizard_LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    // Blanks and plus signs may be mixed, but digits must follow a minus sign directly: "+ -5"
    // gives -5 and "- 5" gives 0. Exponents are not read, so "1e3" gives 1.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'+'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && text[i] == u'-')
        ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

qint64 Wizard_WholeNumber(const QString& text)
{
    const double value = Wizard_LeadingNumber(text);
    // A whole part too long for a double at all reads as 0 there; it is as much out of range.
    bool wholeDigits = false;
    if (value == 0.0) {
        qsizetype i = 0;
        while (i < text.size() && (text[i] == u' ' || text[i] == u'+'))
            ++i;
        if (i < text.size() && text[i] == u'-')
            ++i;
        // Leading zeros are passed over so that "000" stays a plain 0.
        while (i < text.size() && text[i] == u'0')
            ++i;
        wholeDigits = i < text.size() && text[i] >= u'1' && text[i] <= u'9';
    }
    // -2^63 is the least value that fits and 2^63 the first that does not; a cast of anything
    // outside would be undefined.
    if (wholeDigits || !(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throw AppError(Rt::ErrOverflow, QStringLiteral("Overflow"));
    return qint64(value);
}

QString Wizard_SignedNumber(qint64 value)
{
    return value >= 0 ? u' ' + QString::number(value) : QString::number(value);
}

QString Wizard_ChangeExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Only the last extension is replaced: "a.b.wzu" becomes "a.b.wzf". A name that is nothing but
    // a dot and a suffix is kept whole.
    const QString base = suffix.isEmpty() || info.fileName() == u'.' + suffix ? path : path.chopped(suffix.size() + 1);
    return base + u'.' + extension;
}
