#include "FuzzWizard.h"

#include "FuzzSupport.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "wizard/WizardAnswers.h"

#include <QStringList>
#include <cstdio>

namespace fuzz {

namespace {

const QString kScript = QStringLiteral("/surveys/wizard.wzu");

// A value without its trailing blanks: the answer file's reader trims every line of blanks, so a
// value's trailing blanks never come back (its leading ones, after the "=", do).
QString withoutTrailingBlanks(const QString& text, bool exact)
{
    if (exact)
        return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

// The fields the answer file holds (DefKey and ReqTxt are the script's alone); the first that
// differs is told.
bool sameRecords(const WizardTable& a, const WizardTable& b, bool exact)
{
    if (a.count() != b.count()) {
        std::fprintf(stderr, "%d records written, %d read back\n", a.count(), b.count());
        return false;
    }
    for (int i = 1; i <= a.count(); ++i) {
        const WizardQuestion& x = a.at(i);
        const WizardQuestion& y = b.at(i);
        const struct {
            const char* name;
            QString written;
            QString read;
        } fields[] = {
            { "QstNam", withoutTrailingBlanks(x.QstNam, exact), y.QstNam },
            { "QstTxt", withoutTrailingBlanks(x.QstTxt, exact), y.QstTxt },
            { "ChoiceSer", withoutTrailingBlanks(x.ChoiceSer, exact), y.ChoiceSer },
            { "AnsTyp", QString::number(x.AnsTyp), QString::number(y.AnsTyp) },
            { "AnsFlg", QString::number(x.AnsFlg), QString::number(y.AnsFlg) },
            { "AnsTxt", withoutTrailingBlanks(x.AnsTxt, exact), y.AnsTxt },
            { "AnsVal", withoutTrailingBlanks(x.AnsVal, exact), y.AnsVal },
            { "JmpSer", withoutTrailingBlanks(x.JmpSer, exact), y.JmpSer },
        };
        for (const auto& f : fields) {
            if (f.written != f.read) {
                std::fprintf(stderr, "record %d, %s: written \"%s\", read back \"%s\"\n", i, f.name,
                    f.written.toUtf8().toPercentEncoding(" ").constData(),
                    f.read.toUtf8().toPercentEncoding(" ").constData());
                return false;
            }
        }
    }
    return true;
}

} // namespace

void resetWizardRun()
{
    App_ResetRun();
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("NO"));
}

void requireAnswersRoundTrip(const WizardTable& table)
{
    ScriptedPrompter quiet; // no user: a later version's message is answered at once
    const QByteArray written = Win1252::encode(WizardAnswers_Build(table, kScript));
    WizardTable back;
    require(WizardAnswers_Parse(quiet, Win1252::decode(written), QStringLiteral("answers.wzf"), back) == 0,
        "a written answer file reads without an error");
    require(sameRecords(table, back, false), "a written answer file reads back as the same records");
    // Read once, the values have lost their trailing blanks: from here on nothing changes.
    const QByteArray rewritten = Win1252::encode(WizardAnswers_Build(back, kScript));
    WizardTable again;
    require(WizardAnswers_Parse(quiet, Win1252::decode(rewritten), QStringLiteral("answers.wzf"), again) == 0,
        "a rewritten answer file reads without an error");
    require(sameRecords(back, again, true), "a rewritten answer file reads back as exactly the same records");
    requireSameBytes(rewritten, Win1252::encode(WizardAnswers_Build(again, kScript)),
        "answers read from their rewritten file write the same file");
}

void requireExportLines(const WizardTable& table)
{
    QString exported;
    try {
        exported = WizardExport_Build(table, QStringLiteral("6.0.012"));
    } catch (const AppError& e) {
        // A choice answer beyond the range of whole numbers is refused with the runtime's
        // overflow, and the export writes nothing: the only failure the export may have.
        require(e.number() == 6, "the export fails only on a number out of range");
        return;
    }
    require(exported.endsWith(QLatin1String("\r\n")), "the export ends with a line end");
    const QStringList lines = exported.chopped(2).split(QLatin1String("\r\n"));
    for (const QString& line : lines) {
        require(!line.contains(u'\r') && !line.contains(u'\n'), "no answer breaks a line of the export");
        require(line.contains(u'='), "every line of the export is a name=value pair");
    }
}

} // namespace fuzz
