// The mail source of the record import: the inbox's messages offered in a wizard by four views,
// the chosen ones added one record each. The messages added are remembered by their serial
// header in ADDEDTOD.VLM (Windows-1252, CR LF), one line each, appended as soon as the message's
// record is stored, so a run stopped part-way offers only the rest next time. Subjects are
// written on one line: a line break in one would split the header or the wizard's choice.
#include "datastores/DBImport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "model/FieldDictionary.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace {

const QString kAddedFile = QStringLiteral("ADDEDTOD.VLM");
const QString kScriptFile = QStringLiteral("MAPIEML.WZU");

// The file of the user's reserved folder: the wizard's script and the list are written at run
// time, never into the installation.
QString ownReservedFile(const QString& name)
{
    return HostPaths::userPathFor(appData().ReservedFile(name));
}
// Must stay in capitals, because hasProjectId turns the subject into capitals before it searches
// for this text.
const QString kProjectId = QStringLiteral("PROJECT ID");
const QString kIntro = QStringLiteral("I:This wizard will walk you through the steps necessary to incorporate mail "
                                      "messages from your mailbox into the results database.");
const QString kChoose = QStringLiteral(":^p^pPlease choose one or more items from the following list.");

// A view has two keys. The question names the view's page in the script and is what its answer is
// asked by; the text is the choice shown to the user, and it comes back as the answer that
// WizardProcess compares.
struct View {
    const char* question;
    const char* text;
};
// The order is shared by position: offered[] and the page calls in CreateWizard, and the branches
// of WizardProcess, all use the indexes 0 to 3. Moving an entry means changing all of them
// together.
const View kViews[] = {
    { "GROUPEDUNADDED", "View messages not yet added to database, grouped by subject containing ProjectID" },
    { "INDIVIDUALUNADDED", "View all messages not yet added to database, with subject containing ProjectID" },
    { "GROUPEDALL", "View messages, grouped by subject containing ProjectID" },
    { "INDIVIDUALALL", "View all messages in Inbox" },
};

// The text with every line break (CR LF, CR or LF) turned into one blank.
QString oneLine(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The CR of a CR LF pair is dropped and the LF after it gives the blank, so "a\r\nb"
        // becomes "a b" with one blank. A CR standing alone gives a blank of its own.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        out.append(c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
    return out;
}

// The text as it reads back from a Windows-1252 file.
QString asWritten(const QString& text)
{
    // A character that Windows-1252 lacks does not survive the encoding. A header built in memory
    // has to go through the same loss before it can equal the line read from the list.
    return Win1252::decode(Win1252::encode(text));
}

// Case does not matter: "Project Id 12" counts as well as "PROJECT ID 12", and the words may stand
// anywhere in the subject.
bool hasProjectId(const QString& subject)
{
    return subject.toUpper().contains(kProjectId);
}

// Repeated subjects are kept, unlike in Mail_Subjects, because the counter loaded from this list
// needs one entry per message.
QStringList subjectsOf(const QList<InboxMessage>& messages)
{
    QStringList subjects;
    subjects.reserve(messages.size());
    for (const InboxMessage& m : messages)
        subjects.append(m.Subject);
    return subjects;
}

QString messageChoice(const InboxMessage& m)
{
    return QStringLiteral("C:<") + oneLine(m.Subject) + QStringLiteral(">(") + oneLine(m.DateReceived)
        + QStringLiteral("), From ") + oneLine(m.Sender);
}

// Writes the script's lines, each ended by CR LF, in Windows-1252, whole or not at all.
void writeScript(const QString& path, const QStringList& lines)
{
    // QSaveFile replaces the target only when it is committed, so an exception thrown before that
    // leaves an earlier script as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(75, QStringLiteral("The wizard cannot be written: ") + path);
    QString text;
    for (const QString& line : lines) {
        text.append(line);
        text.append(QLatin1String("\r\n"));
    }
    file.write(Win1252::encode(text));
    if (!commitWhole(file))
        throw AppError(75, QStringLiteral("The wizard cannot be written: ") + path);
}

// The 1-based positions of a "|"-ended series of 0-based positions, those inside 1..count.
QList<int> chosenPositions(const QString& series, qsizetype count)
{
    // With a count of 3, "0|2|" gives 1 and 3, while "3|" gives nothing because position 4 is past
    // the end. The order of the series is kept.
    QList<int> out;
    for (const QString& item : series.split(u'|', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = item.trimmed().toInt(&ok) + 1;
        // The ok test is needed besides the range: toInt returns 0 for text that is no number,
        // which would become position 1 and choose the first item.
        if (ok && k >= 1 && k <= count)
            out.append(k);
    }
    return out;
}

} // namespace

// Gives each different subject once, sorted. The subjects are returned exactly as received, line
// breaks included, because WizardProcess later finds their messages by comparing with the raw
// Subject.
QStringList MailInbox::Mail_Subjects(const QList<InboxMessage>& Messages)
{
    QStringList subjects;
    QSet<QString> seen;
    for (const InboxMessage& m : Messages)
        if (!seen.contains(m.Subject)) {
            seen.insert(m.Subject);
            subjects.append(m.Subject);
        }
    // Being stable, the sort leaves subjects that textCompare ranks as equal in the order in which
    // they first appeared.
    std::stable_sort(
        subjects.begin(), subjects.end(), [](const QString& a, const QString& b) { return Rt::textCompare(a, b) < 0; });
    return subjects;
}

// The line by which a message is recognised in later runs. Subject "S", sender "A", id "9" and
// date "D" give "S||A9D|". A change to this form would stop lines already in the list from
// matching, and their messages would be offered again.
QString DBImport::MailManagement_SerialHeader(const InboxMessage& Message)
{
    return oneLine(Message.Subject + QStringLiteral("||") + Message.Sender + Message.MsgID + Message.DateReceived
        + QStringLiteral("|"));
}

QList<InboxMessage> DBImport::MailManagement_MessagesUnAdded(const QList<InboxMessage>& Inbox)
{
    QFile file(ownReservedFile(kAddedFile));
    // Without a list nothing has been remembered yet, so the whole inbox counts as not added. A
    // list that exists but cannot be opened is an error instead, since taking it as empty would
    // offer added messages a second time.
    if (!file.exists())
        return Inbox;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("The list of added messages cannot be read: ") + file.fileName());
    const QString text = Win1252::decode(file.readAll());
    QSet<QString> added;
    // The CR LF after the last line leaves an empty entry in the set. It matches no message,
    // because a serial header holds at least its three bars.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        added.insert(line);
    QList<InboxMessage> out;
    for (const InboxMessage& m : Inbox)
        if (!added.contains(asWritten(MailManagement_SerialHeader(m))))
            out.append(m);
    return out;
}

void DBImport::MailManagement_MessagesAdded(const QList<InboxMessage>& Messages)
{
    QFile file(ownReservedFile(kAddedFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppError(75, QStringLiteral("The list of added messages cannot be written: ") + file.fileName());
    QByteArray lines;
    for (const InboxMessage& m : Messages) {
        lines.append(Win1252::encode(MailManagement_SerialHeader(m)));
        lines.append("\r\n");
    }
    // A short write or a failed flush is raised as an error, which ends the import loop in
    // AddFromMail before it stores further records.
    if (file.write(lines) != lines.size() || !file.flush())
        throw AppError(75, QStringLiteral("The list of added messages cannot be written: ") + file.fileName());
}

// Writes the script in three parts: the question that picks a view, one page for each view, and
// the closing page. The choices must be written in the order of the lists passed in, because
// WizardProcess gets positions back and looks them up in the same lists.
void DBImport::MailManagement_CreateWizard(const QList<InboxMessage>& Inbox, const QStringList& GroupedAll,
    const QList<InboxMessage>& Unadded, const QStringList& GroupedUnadded)
{
    // In the order of kViews. A view whose list is empty is left out of the first question.
    const bool offered[] = { !GroupedUnadded.isEmpty(), !Unadded.isEmpty(), !GroupedAll.isEmpty(), !Inbox.isEmpty() };
    QStringList lines { QStringLiteral("N:Insert New Records From Mail"), kIntro, QStringLiteral("Q:CHOGROUP"),
        QStringLiteral("E:How would you like to view the messages in your Inbox?") };
    for (int v = 0; v < 4; ++v)
        if (offered[v])
            lines.append(QStringLiteral("C:") + QLatin1String(kViews[v].text));
    lines.append(QString());
    lines.append(QStringLiteral("A:CHOOSEONE"));
    // Counts only the views offered, so the J lines keep step with the C lines above. If only the
    // last two views have messages, they are written as J1:GROUPEDALL and J2:INDIVIDUALALL.
    int i = 0;
    for (int v = 0; v < 4; ++v)
        if (offered[v])
            lines.append(QStringLiteral("J%1:").arg(++i) + QLatin1String(kViews[v].question));
    lines.append(QString());

    auto page = [&](int v) {
        lines.append(QStringLiteral("Q:") + QLatin1String(kViews[v].question));
        lines.append(QStringLiteral("E:") + QLatin1String(kViews[v].text) + kChoose);
    };
    // Every page names AddDone as its next question, so the user who has chosen from one view is
    // not led through the pages of the others.
    auto endPage = [&] {
        lines.append(QStringLiteral("A:CHOOSEALL"));
        lines.append(QStringLiteral("J:AddDone"));
    };
    // The list passed as over must be the one the subjects were taken from, otherwise the number
    // shown would differ from the messages that bySubject later picks. Counting uses the raw
    // subject; only the text shown is put on one line.
    auto grouped = [&](const QStringList& subjects, const QList<InboxMessage>& over) {
        ValueCounter counter;
        counter.Load(subjectsOf(over));
        for (const QString& subject : subjects)
            lines.append(QLatin1String("C:") + CountedText(counter.Count(subject), u"message: ", u"messages: ")
                + oneLine(subject));
    };
    // All four pages are written whether offered or not. A page without messages has no choices,
    // and no J line of the first question names it.
    page(0);
    grouped(GroupedUnadded, Unadded);
    endPage();
    page(1);
    for (const InboxMessage& m : Unadded)
        lines.append(messageChoice(m));
    endPage();
    page(2);
    grouped(GroupedAll, Inbox);
    endPage();
    page(3);
    for (const InboxMessage& m : Inbox)
        lines.append(messageChoice(m));
    endPage();
    lines.append(QStringLiteral("Q:AddDone"));
    lines.append(QStringLiteral(
        "E:That is all there is to adding survey responses to the database. To change any of your answers, click "
        "Back now, otherwise click Finish.^p^pAfterwards, you will want to move these messages from your Inbox "
        "into a folder in your mail system, as a backup in case you ever need to build the database again."));
    lines.append(QStringLiteral("A:"));
    writeScript(ownReservedFile(kScriptFile), lines);
}

// Writes over the same script file as CreateWizard, with a notice in place of the choices. No
// answers are read afterwards.
void DBImport::MailManagement_WizardTooMany()
{
    guarded(QStringLiteral("MailManagement_WizardTooMany"), [&] {
        const QString script = ownReservedFile(kScriptFile);
        writeScript(script,
            { QStringLiteral("N:Insert New Records From Mail"), kIntro, QStringLiteral("Q:CHOGROUP"),
                QStringLiteral("E:There are too many messages in your Inbox for ") + appBranding().ProductNameBase
                    + QStringLiteral(" to display. Please try moving some of the messages in your inbox into a "
                                     "different folder, and run the mail manager again."),
                QStringLiteral("Q:AddDone"),
                QStringLiteral("E:Please try moving some of the messages in your inbox into a different folder, "
                               "and run the mail manager again."),
                QStringLiteral("A:"), QStringLiteral("X:") });
        if (hooks().showWizard)
            hooks().showWizard(script);
    });
}

// Turns the wizard's answers back into messages. It must get the same four lists, unchanged, that
// CreateWizard wrote the script from, since the answers are positions in them.
QList<InboxMessage> DBImport::MailManagement_WizardProcess(const QList<InboxMessage>& Inbox,
    const QStringList& GroupedAll, const QList<InboxMessage>& Unadded, const QStringList& GroupedUnadded)
{
    if (!hooks().wizardAnswer)
        throw AppError(91, QStringLiteral("No wizard is installed."));
    // This answer is compared as the text of a choice, whereas the answers fetched by series below
    // are read as 0-based positions.
    const QString view = hooks().wizardAnswer(QStringLiteral("CHOGROUP"), 1);
    auto series = [&](int v, qsizetype count) {
        return chosenPositions(hooks().wizardAnswer(QLatin1String(kViews[v].question), 2), count);
    };
    QList<InboxMessage> chosen;
    // One chosen subject stands for every message that bears it: if positions 1 and 3 are chosen
    // and their subjects have 2 and 4 messages, 6 are added. The comparison is exact, including
    // case.
    auto bySubject = [&](const QStringList& subjects, const QList<InboxMessage>& over, int v) {
        for (int k : series(v, subjects.size()))
            for (const InboxMessage& m : over)
                if (m.Subject == subjects.at(k - 1))
                    chosen.append(m);
    };
    if (view == QLatin1String(kViews[0].text))
        bySubject(GroupedUnadded, Unadded, 0);
    else if (view == QLatin1String(kViews[1].text))
        for (int k : series(1, Unadded.size()))
            chosen.append(Unadded.at(k - 1));
    else if (view == QLatin1String(kViews[2].text))
        bySubject(GroupedAll, Inbox, 2);
    else if (view == QLatin1String(kViews[3].text))
        for (int k : series(3, Inbox.size()))
            chosen.append(Inbox.at(k - 1));
    else
        Debug_IllegalCase(view, QStringLiteral("MailManagement_WizardProcess"));
    return chosen;
}

// Reads the inbox, works out the lists for the four views, shows the wizard and stores the chosen
// messages one by one. Each stage returns early when it has no result, so nothing is stored unless
// the script was written and showWizard returned true.
void DBImport::AddFromMail()
{
    guarded(QStringLiteral("DBImport.AddFromMail"), [&] {
        if (!hooks().mailInbox || !hooks().showWizard)
            throw AppError(91, QStringLiteral("Mail is not available in this installation."));
        std::unique_ptr<MailInbox> mail = hooks().mailInbox();
        if (!mail)
            return;
        std::optional<QList<InboxMessage>> inbox;
        {
            // The inner block takes this progress display away before the too-many notice or the
            // next display appears.
            AppProgress reading(QStringLiteral("Mail Management"), QStringLiteral("Reading the Inbox."), false);
            inbox = mail->GetMessages(true, false);
        }
        if (!inbox)
            return;
        if (inbox->size() > kMostMessages) {
            MailManagement_WizardTooMany();
            return;
        }
        QList<InboxMessage> unadded;
        QStringList groupedAll;
        QStringList groupedUnadded;
        {
            AppProgress progress(QStringLiteral("Mail Management"), QStringLiteral("Processing messages."), true);
            progress.step(1, 8);
            // The optional tells a failure from a good but empty result. An empty list means that
            // all messages were added before, and the run goes on, as the views of the whole inbox
            // can still be offered.
            const std::optional<QList<InboxMessage>> notAdded
                = guarded(QStringLiteral("MailManagement_MessagesUnAdded"), std::optional<QList<InboxMessage>>(),
                    [&] { return std::optional(MailManagement_MessagesUnAdded(*inbox)); });
            if (!notAdded)
                return;
            unadded = *notAdded;
            progress.step(2, 8);
            // Only the unadded list loses messages without the project id. The inbox itself stays
            // whole, because the last view offers all of it.
            unadded.removeIf([](const InboxMessage& m) { return !hasProjectId(m.Subject); });
            progress.step(3, 8);
            groupedAll = mail->Mail_Subjects(*inbox);
            progress.step(4, 8);
            groupedAll.removeIf([](const QString& s) { return !hasProjectId(s); });
            progress.step(5, 8);
            groupedUnadded = mail->Mail_Subjects(unadded);
            progress.step(6, 8);
            groupedUnadded.removeIf([](const QString& s) { return !hasProjectId(s); });
            progress.step(7, 8);
            const bool written = guarded(QStringLiteral("MailManagement_CreateWizard"), false, [&] {
                MailManagement_CreateWizard(*inbox, groupedAll, unadded, groupedUnadded);
                return true;
            });
            if (!written)
                return; // reported; the answers of another wizard must not be read
            progress.step(1, 1);
        }
        if (!hooks().showWizard(ownReservedFile(kScriptFile)))
            return;

        AppProgress progress(
            QStringLiteral("Mail Management"), QStringLiteral("Adding Messages to the Database"), true);
        const QList<InboxMessage> chosen = MailManagement_WizardProcess(*inbox, groupedAll, unadded, groupedUnadded);
        progress.step(1, 4);
        const qsizetype n = chosen.size();
        for (qsizetype k = 1; k <= n; ++k) {
            // The share runs from just above 1/4 up to 3/4: with 4 messages the first gives 6/16
            // and the last 12/16. With none chosen the loop is not entered, so the divisor is
            // never 0.
            progress.step(n + 2 * k, 4 * n); // k / n / 2 + 1/4
            const InboxMessage& message = chosen.at(k - 1);
            FieldDictionary record;
            if (!AddMessage(message.Body, record)) {
                Debug_Log(0,
                    QStringLiteral("The answers of the message \"") + oneLine(message.Subject)
                        + QStringLiteral("\" were not stored, so the import of mail stopped there. The messages "
                                         "added before it will not be offered again."),
                    QStringLiteral("DBImport.AddFromMail"));
                return;
            }
            // Comes after the record is stored, and for one message at a time. Written earlier, it
            // would hide a message whose record was then refused; written once at the end, a stop
            // part-way would leave the stored ones to be offered again.
            MailManagement_MessagesAdded({ message });
        }
        progress.step(1, 1);
    });
}
