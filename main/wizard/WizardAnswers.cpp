/*
 * Carries the answers of the question table to disk and back, and hands them to callers by
 * question name. WizardAnswers_Build, WizardAnswers_Parse and WizardExport_Build work on the table
 * they are given; the functions that take a file name apply them to the program's one table,
 * wizardTable(). The answer file survives a round trip because record texts are caret-encoded on
 * writing and decoded on reading, whereas the export is built for writing only. Inside, failures
 * travel as AppError; the file functions turn them into an error number and a log line.
 */
#include "wizard/WizardAnswers.h"

#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "textlib/Lst_Parse.h"
#include "textlib/MatrixText.h"
#include "wizard/WizardScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Written as WizDatFilVer and compared when a file is read. A larger number in the file brings up
// a message but does not stop the reading.
constexpr int kFormatVersion = 3;

// Blanks only, as the answer-file lines are trimmed.
QString trimBlanks(const QString& text)
{
    // Tabs and other white space stay, unlike with QString::trimmed(), which would remove them
    // too.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

// The 1-based choice number the export writes for a stored 0-based one. A stored number beyond
// 64 bits is no choice: it is reported as an invalid answer of the question and gives no value,
// so the export leaves that answer out and goes on with the others.
std::optional<qint64> exportedChoice(const QString& stored, const QString& question)
{
    try {
        const qint64 index = Wizard_WholeNumber(stored);
        // The largest 64-bit number has no successor, so adding 1 would overflow. It falls through
        // to the same report as a number that Wizard_WholeNumber rejects by throwing. A stored "
        // 2" gives 3.
        if (index < std::numeric_limits<qint64>::max())
            return index + 1;
    } catch (const AppError&) {
    }
    QString shown = stored.trimmed();
    // A stored number can be hundreds of digits long, so the log line shows its first 40
    // characters and then three dots.
    if (shown.size() > 40)
        shown = shown.left(40) + QLatin1String("...");
    Debug_Log(Rt::ErrOverflow,
        QLatin1String("The answer ") + shown + QLatin1String(" of the question ") + question
            + QLatin1String(" is no valid choice; it is left out of the exported answers."),
        QStringLiteral("Wizard_ExportNamVal"));
    return std::nullopt;
}

int16_t toInt16(const QString& value)
{
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit is undefined in C++. The cast cuts off the fraction: "3.7" gives 3, a text without a
    // leading number gives 0, and "40000" throws error 6.
    const double v = Wizard_LeadingNumber(value);
    if (v < -32768.0 || v > 32767.0)
        throw AppError(6, QStringLiteral("Overflow"));
    return int16_t(v);
}

// One line of an exported answer: every line break becomes four blanks.
QString oneLine(const QString& text)
{
    QString out = text;
    // The pair goes first. Replacing CR and LF singly before it would turn one Windows line break
    // into eight blanks instead of four.
    out.replace(kCrLf, QLatin1String("    "));
    out.replace(u'\r', QLatin1String("    "));
    out.replace(u'\n', QLatin1String("    "));
    return out;
}

} // namespace

// Searches from record 1 upwards, so of two questions whose names differ at most in case the first
// is found. Callers must test for 0 before they address the table, since at(0) throws.
int16_t Qst_GetNum(const QString& QstNam)
{
    const WizardTable& table = wizardTable();
    Debug_Assert(table.count() > 0, QStringLiteral("Qst_GetNum"));
    const QString upper = QstNam.toUpper();
    for (int i = 1; i <= table.count(); ++i)
        if (table.at(i).QstNam.toUpper() == upper)
            return int16_t(i);
    // No question stands in for a missing one: answering question 1 in its place would
    // overwrite the user's first answer.
    Debug_Programmer(QStringLiteral("The question ") + upper
            + QStringLiteral(" was referenced in a command but could not be found."),
        QStringLiteral("Qst_GetNum"));
    return 0;
}

QString Wizard_GetAns(const QString& QstNam, int16_t Which)
{
    return guarded(QStringLiteral("Wizard_GetAns"), QString(), [&] {
        const int16_t number = Qst_GetNum(QstNam);
        // Leaves before at(), which would throw error 9 for record 0 and add a second report to
        // the one Qst_GetNum has already made.
        if (number == 0)
            return QString();
        const WizardQuestion& q = wizardTable().at(number);
        if (Which == 1)
            return q.AnsTxt;
        if (Which == 2)
            return q.AnsVal;
        Debug_IllegalCase(Which, QStringLiteral("Wizard_GetAns"));
        return QString();
    });
}

QString Wizard_LookUpAnswer(const QString& QstNam, int Which)
{
    return Wizard_GetAns(QstNam, int16_t(Which));
}

// AnsFlg is not touched here. WizardExport_Build skips records whose flag is off, so setting an
// answer does not by itself bring it into the export.
void Wizard_SetAns(const QString& QstNam, int16_t Which, const QString& Value)
{
    guarded(QStringLiteral("Wizard_SetAns"), [&] {
        const int16_t number = Qst_GetNum(QstNam);
        if (number == 0)
            return;
        WizardQuestion& q = wizardTable().at(number);
        if (Which == 1) {
            q.AnsTxt = Value;
        } else if (Which == 2) {
            // Only the check uses the trimmed text; the value is stored as passed, so " 2" keeps
            // its leading blank. A value that is not numeric leaves the earlier AnsVal in place.
            bool numeric = false;
            Value.trimmed().toDouble(&numeric);
            if (numeric)
                q.AnsVal = Value;
        } else {
            Debug_IllegalCase(Which, QStringLiteral("Wizard_SetAns"));
        }
    });
}

QString WizardAnswers_Build(const WizardTable& table, const QString& scriptFile)
{
    QString out;
    auto line = [&out](const QString& text) { out += text + kCrLf; };
    line(QStringLiteral("[Overview]"));
    line(QStringLiteral("WizDatFilVer=%1").arg(kFormatVersion));
    // The script path is written without caret codes. WizardAnswers_Parse passes over this line
    // and over QstCnt, and takes the size of the table from the question sections instead.
    line(QStringLiteral("WizScpFil=") + scriptFile);
    line(QStringLiteral("QstCnt=%1").arg(table.count()));
    line(QString());
    for (int i = 1; i <= table.count(); ++i) {
        const WizardQuestion& q = table.at(i);
        line(QStringLiteral("[Question %1]").arg(i));
        line(QStringLiteral("QstNam=") + CaretStr_Encode(q.QstNam));
        line(QStringLiteral("QstTxt=") + CaretStr_Encode(q.QstTxt));
        line(QStringLiteral("ChoiceSer=") + CaretStr_Encode(q.ChoiceSer));
        line(QStringLiteral("AnsTyp=") + Wizard_SignedNumber(q.AnsTyp));
        // True is written as "-1" and false as " 0". The reader takes any number other than zero
        // as true.
        line(QStringLiteral("AnsFlg=") + Wizard_SignedNumber(q.AnsFlg ? -1 : 0));
        line(QStringLiteral("AnsTxt=") + CaretStr_Encode(q.AnsTxt));
        line(QStringLiteral("AnsVal=") + CaretStr_Encode(q.AnsVal));
        line(QStringLiteral("JmpSer=") + CaretStr_Encode(q.JmpSer));
        line(QString());
    }
    return out;
}

int WizardAnswers_Parse(Prompter& prompts, const QString& text, const QString& fileName, WizardTable& table)
{
    const QString procedure = QStringLiteral("Wizard_OpenAns");
    try {
        table.resetToOne();
        // No record has the number 0, so a record value that comes before the first question
        // section makes at() throw, and the reading ends with error 9.
        int current = 0;
        const QStringList lines = text.split(u'\n');
        for (const QString& raw : lines) {
            // Splitting at LF and dropping one CR accepts files with either kind of line ending.
            // The CR has to go before the trimming, or blanks in front of it would stay.
            const QString line = trimBlanks(raw.endsWith(u'\r') ? raw.chopped(1) : raw);
            if (line.startsWith(u'[')) {
                if (line.startsWith(QLatin1String("[Question"))) {
                    // The word with its bracket is 9 characters long, so "[Question 12]" leaves "
                    // 12]", which reads as 12 because the number ends at the closing bracket.
                    const double number = Wizard_LeadingNumber(line.mid(9));
                    // Record numbers are 16-bit, like the question numbers that address them.
                    if (number > 32767.0 || number < -32768.0)
                        throw AppError(6, QStringLiteral("Overflow"));
                    current = int(number);
                    // Sections may come in any order, and a gap is filled with empty records:
                    // "[Question 5]" straight after the reset gives five records. A repeated
                    // number writes into the existing record. Zero or a negative number adds
                    // nothing, and the next record value then fails with error 9.
                    table.growTo(current);
                } else if (line != QLatin1String("[Overview]")) {
                    Debug_Assert(false, QStringLiteral("Wizard_OpenAns"));
                }
                continue;
            }
            // Only the first equals sign separates, so a value may hold more of them. A line
            // without one counts as a key with an empty value.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = (eq < 0 ? line : line.left(eq)).toUpper();
            const QString value = CaretStr_Decode(eq < 0 ? QString() : line.mid(eq + 1));
            // The script path and the count are passed over, so neither can disagree with the
            // records actually read.
            if (key.isEmpty() || key == QLatin1String("WIZSCPFIL") || key == QLatin1String("QSTCNT"))
                continue;
            if (key == QLatin1String("WIZDATFILVER")) {
                if (Wizard_LeadingNumber(value) > kFormatVersion)
                    prompts.message({ QStringLiteral("The file ") + fileName
                            + QStringLiteral(" was created by a later version of ") + appEnv().productNameLong()
                            + QStringLiteral(".  As a result, the information in this file relating to features not "
                                             "supported in this version will be ignored.  Please contact technical "
                                             "support for more information."),
                        QStringLiteral("Open Wizard Data File"), PromptIcon::Information });
                continue;
            }
            if (key == QLatin1String("QSTNAM"))
                table.at(current).QstNam = value;
            else if (key == QLatin1String("QSTTXT"))
                table.at(current).QstTxt = value;
            else if (key == QLatin1String("CHOICESER"))
                table.at(current).ChoiceSer = value;
            else if (key == QLatin1String("ANSTXT"))
                table.at(current).AnsTxt = value;
            else if (key == QLatin1String("ANSVAL"))
                table.at(current).AnsVal = value;
            else if (key == QLatin1String("JMPSER"))
                table.at(current).JmpSer = value;
            else if (key == QLatin1String("ANSTYP"))
                table.at(current).AnsTyp = toInt16(value);
            else if (key == QLatin1String("ANSFLG"))
                table.at(current).AnsFlg = toInt16(value) != 0;
            else
                Debug_IllegalCase(key, QStringLiteral("Wizard_OpenAns"));
        }
        return 0;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text() + QStringLiteral(": ") + fileName, procedure);
        return e.number();
    } catch (const std::bad_alloc&) {
        // Running out of memory is caught apart because it is no AppError. It is given number 7,
        // and the log line carries just the file name.
        Debug_Log(7, fileName, procedure);
        return 7;
    }
}

void Wizard_OpenAns(Prompter& prompts, const QString& FileName, int32_t& Error)
{
    Debug_Assert(!FileName.isEmpty(), QStringLiteral("Wizard_OpenAns"));
    QFile file(FileName);
    if (!file.exists()) {
        // Both early returns come before the parse, which starts by resetting the table. That
        // order is what keeps the present answers when the file cannot be opened.
        Error = 53;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Error = 75;
        return;
    }
    const QString text = Win1252::decode(file.readAll());
    const int result = WizardAnswers_Parse(prompts, text, FileName, wizardTable());
    Error = result;
}

void Wizard_SaveAns(const QString& FileName, int32_t& Error)
{
    Error = 0;
    Debug_Assert(!FileName.isEmpty(), QStringLiteral("Wizard_SaveAns"));
    // An empty table writes no file and leaves Error at 0, so a caller cannot take 0 as proof that
    // a file exists.
    if (wizardTable().count() == 0) {
        Debug_ConditionFailure(QStringLiteral("The wizard question table is empty"));
        return;
    }
    QString problem;
    // The whole text is built before the file is opened, and Wizard_WriteText replaces an existing
    // file only once everything is written.
    Error = Wizard_WriteText(FileName, WizardAnswers_Build(wizardTable(), wizardRun().ScriptFile), &problem);
    if (Error != 0)
        Debug_Log(Error, problem + QStringLiteral(": ") + FileName, QStringLiteral("Wizard_SaveAns"));
}

QString WizardExport_Build(const WizardTable& table, const QString& version)
{
    QString out = QStringLiteral("VlmProjectID=") + kCrLf + QStringLiteral("VlmAppVer=") + version + kCrLf;
    for (int i = 1; i <= table.count(); ++i) {
        const WizardQuestion& q = table.at(i);
        // Answers that were not accepted are left out without a report, whatever their text or
        // value holds.
        if (!q.AnsFlg)
            continue;
        const QString name = CaretStr_Encode(q.QstNam);
        switch (q.AnsTyp) {
        case WizNoAnswer:
            break;
        case WizChooseOne:
            // AnsVal counts from 0 and the export from 1, so a stored " 2" of question Size
            // becomes "Size=3".
            if (const std::optional<qint64> choice = exportedChoice(q.AnsVal, q.QstNam))
                out += name + u'=' + QString::number(*choice) + kCrLf;
            break;
        case WizChooseAll: {
            // An empty series means that nothing is ticked and gives no line. Otherwise "0|2|" of
            // question Opt gives "Opt_1=1" and "Opt_3=1"; an item that is no valid choice is
            // dropped alone and the rest still follow.
            if (q.AnsVal.isEmpty())
                break;
            StrList items;
            Lst_ParseSer(q.AnsVal, items);
            for (int32_t k = 1; k <= items.count(); ++k)
                if (const std::optional<qint64> choice = exportedChoice(items.at(k), q.QstNam))
                    out += name + u'_' + QString::number(*choice) + QStringLiteral("=1") + kCrLf;
            break;
        }
        case WizTextLine:
        case WizTextBox:
        case WizFileName:
        case WizNumber:
        case WizPassword:
            // These kinds keep their answer in AnsTxt. It is not caret-encoded like the name, so
            // oneLine() is what holds it on a single line.
            out += name + u'=' + oneLine(q.AnsTxt) + kCrLf;
            break;
        // An answer file can bring in any 16-bit number as the kind, for instance 7, which
        // WizardKind does not define. It is reported, and the export goes on with the next
        // question.
        default:
            Debug_IllegalCase(q.AnsTyp, QStringLiteral("Wizard_ExportNamVal"));
            break;
        }
    }
    return out;
}

void Wizard_ExportNamVal(const QString& FileName, int32_t& Error)
{
    Error = 0;
    Debug_Assert(!FileName.isEmpty(), QStringLiteral("Wizard_ExportNamVal"));
    if (wizardTable().count() == 0) {
        Debug_ConditionFailure(QStringLiteral("The wizard question table is empty"));
        return;
    }
    QString problem;
    QString text;
    try {
        text = WizardExport_Build(wizardTable(), appEnv().formattedVersion());
    } catch (const AppError& e) {
        // The text could not be built: no file at all.
        Error = e.number();
        Debug_Log(Error, e.text() + QStringLiteral(": ") + FileName, QStringLiteral("Wizard_ExportNamVal"));
        return;
    }
    Error = Wizard_WriteText(FileName, text, &problem);
    if (Error != 0)
        Debug_Log(Error, problem + QStringLiteral(": ") + FileName, QStringLiteral("Wizard_ExportNamVal"));
}

QString Wizard_AnswerFileOf(const QString& ScriptFile)
{
    // The extension is changed first and the finished path is then mapped to the user's folder, so
    // both places use the same file name.
    return HostPaths::userPathFor(Wizard_ChangeExtension(ScriptFile, QStringLiteral("wzf")));
}

void Wizard_DelAnsIfChanged()
{
    guarded(QStringLiteral("Wizard_DelAnsIfChanged"), [&] {
        QFileInfoList scripts;
        for (const QString& folder :
            { appEnv().reservedDir(), HostPaths::installDataDir() + QLatin1String("/Reserved") })
            scripts += QDir(folder).entryInfoList(
                { QStringLiteral("*.wzu") }, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
        for (const QFileInfo& script : scripts) {
            const QString path = script.filePath();
            const QString key = QStringLiteral("Wizard FileLen.") + path;
            bool ok = false;
            // With nothing remembered the length reads as 0, so a script that is not empty counts
            // as changed the first time it is seen. A setting that is no number counts as changed
            // too.
            const qint64 remembered = AppCon_GetStr(key, QStringLiteral("0")).trimmed().toLongLong(&ok);
            if (!ok || remembered != script.size()) {
                AppCon_SetVal(key, QString::number(script.size()));
                // The result is ignored because a script that was never answered has no file to
                // delete.
                QFile::remove(Wizard_AnswerFileOf(path));
            }
        }
    });
}
