/*
 * Reads a wizard script twice for two purposes. WizardScript_Parse fills the question table from
 * it before a run, and after the run GenWizFil reads the file again and WizardOutput_Build writes
 * out its W lines with the answers put in. Both passes split the text with WizardScript_Lines and
 * count Q lines, which is how a W line finds the record of its question. WizardPlaceholders
 * replaces the names marked by an underscore, and Wizard_WriteText puts finished text on disk as a
 * whole or not at all.
 */
#include "wizard/WizardScript.h"

#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "textlib/Lst_Parse.h"
#include "textlib/MatrixText.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Numbers.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The name of a Q line: without leading and trailing characters of code 32 or below.
QString trimControl(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

// An empty keyword is valid and means a page of text only. An unknown one returns the same kind,
// so the caller has to look at `known` to tell them apart.
int16_t kindOfKeyword(const QString& keyword, bool& known)
{
    // clang-format off
    static const struct { const char* word; int16_t kind; } kKeywords[] = {
        {"FILLONEBLANK", WizTextLine}, {"FILL1BLANK", WizTextLine}, {"LINE", WizTextLine},
        {"TEXTLINE", WizTextLine},     {"TEXT", WizTextLine},
        {"ESSAY", WizTextBox},         {"ESSAYQST", WizTextBox},    {"BOX", WizTextBox},
        {"TEXTBOX", WizTextBox},       {"LIST", WizTextBox},
        {"CHOOSEONE", WizChooseOne},   {"CHOOSE1", WizChooseOne},
        {"CHOOSEALL", WizChooseAll},   {"FILENAME", WizFileName},
        {"FILLNUMBER", WizNumber},     {"FILLPASSWORD", WizPassword},
    };
    // clang-format on
    known = true;
    if (keyword.isEmpty())
        return WizNoAnswer;
    const QString upper = keyword.toUpper();
    for (const auto& k : kKeywords)
        if (upper == QLatin1String(k.word))
            return k.kind;
    known = false;
    return WizNoAnswer;
}

void applyDefault(WizardQuestion& q, const QString& value)
{
    // A dollar sign names a settings key, whose present value becomes the answer text. The key is
    // kept in DefKey so that the C lines can match their choices against that text.
    if (value.startsWith(u'$')) {
        q.DefKey = value.mid(1);
        // The kind tested next is the one set by an earlier A line, so in a script the A line of a
        // choose-all question has to stand before its V line.
        q.AnsTxt = AppCon_GetStr(q.DefKey, QString());
    } else if (q.AnsTyp == WizChooseAll) {
        q.AnsVal = value;
    } else if (String_IsNumber(value)) {
        // Scripts count choices from 1 and AnsVal from 0, so a default of "3" is stored as " 2".
        q.AnsVal = Wizard_SignedNumber(Wizard_WholeNumber(value) - 1);
        q.AnsTxt.clear();
    } else {
        q.AnsTxt = value;
    }
}

} // namespace

QStringList WizardScript_Lines(const QString& text)
{
    StrList lines;
    Lst_ParseToBuild(text, kCrLf, ListCompareExact, lines);
    QStringList out;
    for (int32_t i = 1; i <= lines.count(); ++i)
        out << lines.at(i);
    return out;
}

WizardScriptInfo WizardScript_Parse(const QString& text, WizardTable& table)
{
    WizardScriptInfo info;
    table.resetToOne();
    // Stays 0 until the first Q line. A line that belongs to a question but comes earlier
    // addresses record 0 and ends the parse with AppError 9.
    int number = 0;
    qint64 choiceSeparators = 0;
    const QStringList lines = WizardScript_Lines(text);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty())
            continue;
        // Only the first colon separates, so the body may contain others. Of the head just the
        // first letter counts, in either case.
        const qsizetype colon = line.indexOf(u':');
        const QString head = colon < 0 ? line : line.left(colon);
        const QString body = colon < 0 ? QString() : line.mid(colon + 1);
        const QChar code = head.isEmpty() ? QChar() : head[0].toUpper();
        switch (code.unicode()) {
        case 'N':
            info.name = body;
            break;
        case 'I':
            App_SetStatusText(body);
            break;
        // Nothing of these lines is needed for the table; the W lines are used later by
        // WizardOutput_Build.
        case 'O':
        case 'T':
        case 'W':
            break;
        case 'Q': {
            ++number;
            table.growTo(number);
            WizardQuestion& q = table.at(number);
            // Record 1 already exists after the reset, so growTo adds nothing for the first
            // question; the assignment gives every question the same fresh start.
            q = WizardQuestion();
            choiceSeparators = 0;
            q.QstNam = trimControl(body);
            q.AnsFlg = false;
            break;
        }
        case 'R':
            table.at(number).ReqTxt = body;
            break;
        case 'E':
            // Two blanks after a full stop become one. This happens before decoding, so it sees
            // the text as the script spells it.
            table.at(number).QstTxt = CaretStr_Decode(QString(body).replace(QLatin1String(".  "), QLatin1String(". ")));
            break;
        case 'C': {
            WizardQuestion& q = table.at(number);
            q.ChoiceSer += body + u'|';
            // The separators of the question's choices so far, counted as they arrive.
            choiceSeparators += body.count(u'|') + 1;
            // Only a default taken from the settings is matched by its text, so the V line must
            // come before the C lines. With one choice per line the third match gives 3 - 1,
            // stored as " 2"; a body such as "A|B" counts as two choices.
            if (!q.DefKey.isEmpty() && body.trimmed() == q.AnsTxt.trimmed())
                q.AnsVal = Wizard_SignedNumber(choiceSeparators - 1);
            break;
        }
        case 'V':
            applyDefault(table.at(number), body);
            break;
        case 'A': {
            WizardQuestion& q = table.at(number);
            bool known = false;
            const int16_t kind = kindOfKeyword(body, known);
            if (known)
                q.AnsTyp = kind;
            else
                Debug_Programmer(
                    QStringLiteral("Unknown Wizard type of Answer: ") + body, QStringLiteral("frmWizard.Form_Load"));
            break;
        }
        case 'J':
        case 'M':
        case 'X':
            // The whole line is kept, since its first letter tells the three kinds of jump line
            // apart later.
            table.at(number).JmpSer += line + u'|';
            break;
        case '\'':
            // The break leaves only the switch, so the index is moved to the end to stop the loop
            // as well. Other lines of this kind are remarks and are skipped.
            if (body == QLatin1String("ENDSCRIPT"))
                n = lines.size();
            break;
        default:
            Debug_Programmer(QStringLiteral("Unknown Wizard command in line %1:  ").arg(n + 1) + head + u':' + body,
                QStringLiteral("frmWizard.Form_Load"));
            break;
        }
    }
    info.questionCount = number;
    // By now the table holds one empty record from the reset, so its count cannot show that the
    // script had no questions.
    if (number == 0)
        throw AppError(9, QStringLiteral("The wizard script has no questions"));
    return info;
}

WizardPlaceholders::WizardPlaceholders(const WizardTable& table, int questionCount)
    : mTable(table)
{
    // Builds a tree of characters with node 0 as its root. Names with a common beginning share
    // nodes: Q1 and Q10 need the root and three more. mQuestion holds for each node the question
    // whose name ends there, or 0 when none does. A question count beyond the table makes at()
    // throw.
    mQuestion.push_back(0);
    for (int i = 1; i <= questionCount; ++i) {
        // A record without a name (a skipped answer-file record) has no placeholder: "_" alone
        // would take every underscore.
        const QString& name = table.at(i).QstNam;
        if (name.isEmpty())
            continue;
        int node = 0;
        for (const QChar c : name) {
            const quint64 key = edgeKey(node, c);
            const auto it = mEdges.constFind(key);
            if (it != mEdges.cend()) {
                node = *it;
                continue;
            }
            mQuestion.push_back(0);
            node = int(mQuestion.size()) - 1;
            mEdges.insert(key, node);
        }
        // Of two questions of one name the first is meant.
        if (mQuestion[size_t(node)] == 0)
            mQuestion[size_t(node)] = i;
    }
}

QString WizardPlaceholders::expanded(const QString& text) const
{
    // One pass over the text: an answer put in is not searched again, so an answer that holds
    // "_Q2" stays as the respondent typed it. At each "_" the longest name that follows is taken,
    // so that "_Q10" is question Q10's placeholder and never Q1's followed by "0".
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int found = 0;
        qsizetype length = 0;
        if (c == u'_') {
            int node = 0;
            // The walk goes on after a match, since a longer name may still follow. With Q1 and
            // Q10 known, "_Q100" gives the answer of Q10 followed by "0".
            for (qsizetype j = i + 1; j < text.size(); ++j) {
                const auto it = mEdges.constFind(edgeKey(node, text.at(j)));
                if (it == mEdges.cend())
                    break;
                node = *it;
                if (mQuestion[size_t(node)] != 0) {
                    found = mQuestion[size_t(node)];
                    length = j - i;
                }
            }
        }
        if (found == 0) {
            // An underscore that starts no known name is copied like any other character.
            out += c;
            ++i;
            continue;
        }
        out += mTable.at(found).AnsTxt;
        // The length leaves out the underscore, hence the extra 1.
        i += 1 + length;
    }
    return out;
}

QString ExpandedAnswers(const QString& text, const WizardTable& table, int questionCount)
{
    // Starting from the plain text means that a failure inside the guard returns it unchanged.
    QString result = text;
    guarded(
        QStringLiteral("ExpandedAnswers"), [&] { result = WizardPlaceholders(table, questionCount).expanded(text); });
    return result;
}

bool Qst_AnsIsChoice(const WizardTable& table, int question, int choice)
{
    const WizardQuestion& q = table.at(question);
    const int index = choice - 1;
    // A choose-all answer is looked up in its series without regard to AnsFlg: choice 3 is present
    // when "0|2|" contains "2". The other kinds need an accepted answer.
    if (q.AnsTyp == WizChooseAll)
        return !q.AnsVal.isEmpty() && Ser_Present(q.AnsVal, QString::number(index));
    if (!q.AnsFlg)
        return false;
    try {
        return Wizard_WholeNumber(q.AnsVal) == index;
    } catch (const AppError&) {
        // An answer beyond the range of whole numbers is no choice of any list.
        return false;
    }
}

QString WizardOutput_Build(const QString& scriptText, const WizardTable& table, int questionCount)
{
    QString out;
    // Counts the Q lines passed, so a numbered W line is tested against the nearest question above
    // it. Before the first Q line such a test addresses record 0 and throws.
    int number = 0;
    // The placeholders indexed once for every W line; when they cannot be (a question count
    // beyond the table), each line is reported and written unchanged as on its own.
    std::optional<WizardPlaceholders> placeholders;
    try {
        placeholders.emplace(table, questionCount);
    } catch (const AppError&) {
    }
    const auto expanded = [&](const QString& text) {
        return placeholders ? placeholders->expanded(text) : ExpandedAnswers(text, table, questionCount);
    };
    const QStringList lines = WizardScript_Lines(scriptText);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty())
            continue;
        switch (line[0].toUpper().unicode()) {
        case 'N':
        case 'I':
        case 'R':
        case 'O':
        case 'E':
        case 'C':
        case 'T':
        case 'V':
        case 'A':
        case 'M':
        case 'J':
        case 'X':
            break;
        case 'Q':
            ++number;
            break;
        case '\'':
            // What has been built so far is the complete output; later lines are not looked at.
            if (line == QLatin1String("':ENDSCRIPT"))
                return out;
            break;
        case 'W': {
            const qsizetype colon = line.indexOf(u':');
            const QString head = colon < 0 ? line : line.left(colon);
            const QString text = expanded(colon < 0 ? QString() : line.mid(colon + 1));
            // A plain "W:" line is written in any case, while "W3:" is written only when choice 3
            // of the current question was taken.
            if (head == QLatin1String("W")) {
                out += text + kCrLf;
                break;
            }
            int16_t choice = 0;
            QString problem;
            String_ConvertToNumber(head.mid(1), choice, problem);
            if (!problem.isEmpty()) {
                Debug_Programmer(
                    problem + QStringLiteral(": in line %1:  ").arg(n + 1) + line, QStringLiteral("GenWizFil"));
                break;
            }
            if (Qst_AnsIsChoice(table, number, choice))
                out += text + kCrLf;
            break;
        }
        default:
            Debug_Programmer(
                QStringLiteral("Unknown Wizard command in line %1:  ").arg(n + 1) + line, QStringLiteral("GenWizFil"));
            break;
        }
    }
    return out;
}

QString ExpandedAnswers(const QString& text)
{
    return ExpandedAnswers(text, wizardTable(), wizardTable().count());
}

bool Qst_AnsIsChoice(int question, int choice)
{
    return Qst_AnsIsChoice(wizardTable(), question, choice);
}

bool GenWizFil(int questionCount, QString& problem)
{
    problem.clear();
    const WizardRunParams& run = wizardRun();
    return guarded(QStringLiteral("GenWizFil"), false, [&] {
        const QString script = Wizard_ReadText(run.ScriptFile);
        // Wizard_ReadText gives an empty text both for a file it cannot open and for an empty one,
        // so both end here.
        if (script.isEmpty())
            throw AppError(53, QStringLiteral("The wizard script could not be read again: ") + run.ScriptFile);
        QString output;
        try {
            output = WizardOutput_Build(script, wizardTable(), questionCount);
        } catch (const AppError& e) {
            // The message is copied out for the caller before the exception goes on to the guard,
            // which makes the result false.
            problem = e.text();
            throw;
        }
        QString writeError;
        const int error = Wizard_WriteText(run.OutputFile, output, &writeError);
        if (error != 0) {
            problem = writeError;
            throw AppError(error, writeError);
        }
        return true;
    });
}

QString Wizard_ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Win1252::decode(file.readAll());
}

int Wizard_WriteText(const QString& path, const QString& text, QString* errorText)
{
    try {
        // QSaveFile writes to a temporary file and renames it on commit, so an existing file keeps
        // its old contents if anything fails before that.
        QSaveFile file(path);
        // Cleared so that a failure is not explained by an error number left over from an earlier
        // call; the same is done again before the commit.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(path, true, errno);
        // Unbuffered, so a write that stops part-way (a full disk) is seen here and the
        // temporary file is discarded instead of renamed.
        FileErrors::writeAll(file, Win1252::encode(text));
        errno = 0;
        if (!commitWhole(file))
            throw FileErrors::ioError(errno, 75);
        return 0;
    } catch (const AppError& e) {
        // Callers that need only the number may pass null.
        if (errorText)
            *errorText = e.text();
        return e.number();
    }
}
