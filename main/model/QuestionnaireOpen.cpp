#include "model/QuestionnaireOpen.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Win1252.h"
#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QLatin1String kCrLf("\r\n");
// The first line is read up to this many bytes: enough for any declaration.
constexpr qint64 kFirstLineLimit = 4096;

// The file's first line as text: a UTF-8 or UTF-16 byte-order mark selects that encoding,
// anything else reads as Windows-1252. Throws AppError(62) for an empty file.
QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75, QLatin1String("The file ") + path + QLatin1String(" cannot be read: ") + file.errorString());
    const QByteArray head = file.read(kFirstLineLimit);
    if (head.isEmpty())
        throw AppError(62, QStringLiteral("The file is empty."));
    QString text;
    if (head.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(head.mid(3));
    else if (head.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(head.mid(2));
    else if (head.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(head.mid(2));
    else
        text = Win1252::decode(head);
    // Blanks and empty lines before the declaration do not make a file of another format.
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const qsizetype end = text.indexOf(u'\n', start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

const QLatin1String kCannotOpenTitle("Cannot Open File");

void Questionnaire_TellCannotOpen(Prompter& prompts, const QString& path, const QString& why)
{
    const QString file = path.isEmpty() ? QStringLiteral("The questionnaire")
                                        : QLatin1String("The file ") + QDir::toNativeSeparators(path);
    prompts.message(
        { file + QLatin1String(" cannot be opened.") + kCrLf + kCrLf + why, kCannotOpenTitle, PromptIcon::Warning });
}

QString Questionnaire_ParseProblem(const XmlParseError& e)
{
    const QString where
        = e.line > 0 ? QStringLiteral(" (at line %1, character %2)").arg(e.line).arg(e.column) : QString();
    switch (e.code) {
    case XmlParseError::FileUnreadable:
        return e.reason + u'.';
    case XmlParseError::UnsupportedEncoding:
        return QStringLiteral("It is written in a character set the program cannot read.");
    case XmlParseError::BadEncodedByte:
        return QLatin1String("Some of its characters do not belong to the character set it names") + where
            + QLatin1String(". It may have been changed by a program that wrote it in another character set.");
    case XmlParseError::NestedTooDeep:
        return QStringLiteral("Its parts are nested far deeper than any questionnaire's: it is not a questionnaire.");
    default:
        break;
    }
    if (e.code == 16 && e.line <= 1 && e.column <= 1) // the parser's "no document element"
        return QStringLiteral("The file is empty.");
    if (e.endOfInput)
        return QStringLiteral("The file ends before the questionnaire does: it was cut short, probably while it was "
                              "being copied, downloaded or saved. A copy made before, or a saved version of the "
                              "questionnaire, may still be whole.");
    return QLatin1String("The file is damaged: its questionnaire format is broken") + where
        + QLatin1String(". It may have been changed outside the program.");
}

bool SelectQuestionnaire(
    Prompter& prompts, const QuestionnaireOpening& opening, std::shared_ptr<Questionnaire>& questionnaire)
{
    QString path = opening.chooseRecent(
        QStringLiteral("questionnaire"), QStringLiteral("que"), QStringLiteral("Select a Questionnaire"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isFile()) {
        if (!OpenQuestionnaire(prompts, opening, questionnaire, path))
            return false;
        // A converted older file may have been saved under a new name (or under none).
        if (!path.isEmpty())
            opening.addToRecent(path);
        return true;
    }
    Questionnaire_TellCannotOpen(prompts, path,
        QStringLiteral("It is no longer there: it was moved, renamed or deleted. Choose 'Open other file...' to find "
                       "it where it is now."));
    return false;
}

bool OpenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening,
    std::shared_ptr<Questionnaire>& questionnaire, QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        const QString line = firstLine(path);
        if (!line.startsWith(QLatin1String("<?xml version=")))
            return OpenOlderQuestionnaire(prompts, opening, questionnaire, path);
        // Read into a new questionnaire: a file that fails half-way leaves the caller's whole.
        std::shared_ptr<Questionnaire> opened = Questionnaire::New(prompts, opening.services);
        if (!opened->XmlLoad(prompts, path)) {
            // The reader tells the user about files it cannot take; an error that ended the
            // reading is told here.
            if (!opened->LoadErrorText().isEmpty())
                Questionnaire_TellCannotOpen(prompts, path,
                    QLatin1String("Part of the questionnaire cannot be read: ") + opened->LoadErrorText());
            return false;
        }
        opened->QueFilepath = path;
        questionnaire = std::move(opened);
        return true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("OpenQuestionnaire"));
        Questionnaire_TellCannotOpen(prompts, path, e.text());
        return false;
    }
}
