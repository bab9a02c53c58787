#include "model/QuestionnaireOpen.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Win1252.h"
#include "model/OlderFormatServices.h"
#include "model/Questionnaire.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QLatin1String kCrLf("\r\n");
// The first line is read up to this many bytes: enough for any declaration.
constexpr qint64 kFirstLineLimit = 4096;

RecentFilesOpenDialog& openDialog()
{
    static RecentFilesOpenDialog dialog;
    return dialog;
}

QString productName()
{
    return appBranding().ProductNameShort.isEmpty() ? QStringLiteral("Quorvex") : appBranding().ProductNameShort;
}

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

RecentFilesOpenDialog setRecentFilesOpenDlg(RecentFilesOpenDialog dialog)
{
    RecentFilesOpenDialog before = std::move(openDialog());
    openDialog() = std::move(dialog);
    return before;
}

bool SelectQuestionnaire(std::shared_ptr<Questionnaire>& questionnaire)
{
    const RecentFilesOpenDialog& dialog = openDialog();
    QString path = dialog
        ? dialog(QStringLiteral("questionnaire"), QStringLiteral("que"), QStringLiteral("Select a Questionnaire"))
        : QString();
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isFile())
        return OpenQuestionnaire(questionnaire, path);
    Prompt_Message(QLatin1String("Can not locate the file. Please select 'Open other file...' and choose another file.")
            + kCrLf + kCrLf + path,
        QStringLiteral("File Not Found"), PromptIcon::Warning);
    return false;
}

bool OpenQuestionnaire(std::shared_ptr<Questionnaire>& questionnaire, QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        const QString line = firstLine(path);
        if (!line.startsWith(QLatin1String("<?xml version=")))
            return OpenOlderQuestionnaire(questionnaire, path);
        // Read into a new questionnaire: a file that fails half-way leaves the caller's whole.
        std::shared_ptr<Questionnaire> opened = Questionnaire::New();
        if (!opened->XmlLoad(path)) {
            // The reader tells the user about files it cannot take; an error that ended the
            // reading is told here.
            if (!opened->LoadErrorText().isEmpty())
                Prompt_Message(QLatin1String("The questionnaire could not be read.") + kCrLf + kCrLf
                        + opened->LoadErrorText() + kCrLf + kCrLf + path,
                    QStringLiteral("Questionnaire Error"), PromptIcon::Warning);
            return false;
        }
        opened->QueFilepath = path;
        questionnaire = std::move(opened);
        return true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("OpenQuestionnaire"));
        Prompt_Message(QLatin1String("This file is not a valid ") + productName() + QLatin1String(" questionnaire.")
                + kCrLf + kCrLf + e.text() + kCrLf + kCrLf + path,
            QStringLiteral("File Error"), PromptIcon::Warning);
        return false;
    }
}
