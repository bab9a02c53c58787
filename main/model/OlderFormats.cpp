// Reading of older questionnaire file sets into a questionnaire.
//
// The QML file: Windows-1252 text, a line ending at CR, CR LF or LF. A line is split at single
// blanks into words; a line without words is skipped. The first word decides:
//   ^QUESTION heading     opens a question block (headings hold no blank)
//   ^GET type [items]     closes the block with its answer type and items ("a", "b", ...);
//                         ^GET OK makes the block's text a text block
//   ^FORMAT keyword "..." a format command of the block; the first of a keyword counts
//   ^SECTION n, "title"   a section heading, numbered by the questionnaire
//   any other ^ line      ignored (^TITLE, ^HTML, ^GOTO, ^^ comments ...)
//   anything else         a line of the block's body text
// A block headed ...Specified gives the previous question's choices specify fields; a block
// headed ...SideBySide (or a ^FORMAT SIDEBYSIDE END line) adds its ^GET to the previous
// question, a matrix, as a further column group. Reserved server fields make no question.
//
// The older XML file: QUESTION elements anywhere, named by heading, with the question settings
// the QML lacks, CHOICE children ("2. No", destination) and TOPIC children of fill-ins.
#include "model/Questionnaire.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Win1252.h"
#include "host/xml/XML_Extensions.h"
#include "model/IChoiceQuestion.h"
#include "model/IFillInQuestion.h"
#include "model/IMatrixQuestion.h"
#include "model/ITableElement.h"
#include "model/PageBreak.h"
#include "model/QuestionBase.h"
#include "model/QuestionProperties.h"
#include "model/QuestionX.h"
#include "model/QuestionnaireOpening.h"
#include "model/QuestionnaireReading.h"
#include "model/TextBlock.h"
#include "textlib/String_Pieces.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QLatin1String kCrLf("\r\n");

// The file beside the path with the same base name and the extension, the name compared without
// regard to case (an exact match first); the path with the upper-case extension when there is
// none.
QString siblingFile(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString wanted = info.completeBaseName() + u'.' + extension;
    const QDir folder = info.absoluteDir();
    if (QFileInfo(folder.filePath(wanted)).isFile())
        return folder.filePath(wanted);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return folder.filePath(wanted);
}

// The lines of the text: each ends at CR LF, CR or LF.
QStringList textLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The words of a line split at single blanks: two blanks in a row give an empty word, a final
// blank none, an empty line no word.
QStringList lineWords(const QString& line)
{
    if (line.isEmpty())
        return {};
    QStringList words = line.split(u' ', Qt::KeepEmptyParts);
    if (line.endsWith(u' '))
        words.removeLast();
    return words;
}

bool isChoiceType(const QString& type)
{
    return type == QLatin1String("single") || type == QLatin1String("multiple");
}

// The second half of a side-by-side matrix: the question before parses the line as a further
// column group. The matrix makes every group it parses its first column; the new one is put in
// the column after the last, as the current-format file numbers them when it is read back, so
// that two halves without headings of their own get fields of their own (Q6_A and Q6_B, not Q6_A
// twice) and the fields keep their names once the questionnaire is saved.
// Another kind of question would take the scale and the rows as choices of its own: the half
// is left out, reported, and the reading goes on.
void addSideBySideHalf(IQuestion& question, const QString& line, const TextDictionary& formats)
{
    auto* matrix = dynamic_cast<IMatrixQuestion*>(&question);
    if (!matrix) {
        Debug_Log(5,
            QLatin1String("The side-by-side half \"") + line + QLatin1String("\" is left out: the question ")
                + question.Heading() + QLatin1String(" before it is no matrix."),
            QStringLiteral("Questionnaire.ReadQml"));
        return;
    }
    const std::shared_ptr<ITableElement> before = matrix->LastTableElement();
    question.ParseCommandString(line, QStringLiteral(", "));
    const std::shared_ptr<ITableElement> added = matrix->LastTableElement();
    if (before && added && added != before)
        added->setTableIndex(before->TableIndex() + 1);
    question.ParseFormatCommands(formats);
}

} // namespace

bool Questionnaire::ReadQue(Prompter& prompts, const QuestionnaireOpening& opening, const QString& path)
{
    return guarded(QStringLiteral("Questionnaire.ReadQue"), false, [&] {
        QueFilepath = path;
        const QString qmlPath = siblingFile(path, QStringLiteral("QML"));
        if (!QFileInfo(qmlPath).isFile()) {
            if (!QFileInfo(path).isFile()) {
                prompts.message({ QLatin1String("Error initializing the questionnaire from file: ") + path,
                    QStringLiteral("File Error"), PromptIcon::Warning });
                return false;
            }
            if (!opening.convertQueToQml(path, qmlPath))
                throw AppError(53, QLatin1String("The QML file could not be made from ") + path);
        }
        if (!ReadQml(prompts, qmlPath)) {
            prompts.message({ QLatin1String("Error reading the QML for the questionnaire.") + kCrLf
                    + QLatin1String("Please check that the file exists:") + kCrLf + kCrLf + qmlPath,
                QStringLiteral("Questionnaire Error"), PromptIcon::Warning });
        }
        const QString xmlPath = siblingFile(path, QStringLiteral("XML"));
        if (QFileInfo(xmlPath).isFile())
            ReadXML(xmlPath);
        const QString quwPath = siblingFile(path, QStringLiteral("QUW"));
        if (QFileInfo(quwPath).isFile())
            Properties()->ReadQuw(quwPath);
        return true;
    });
}

bool Questionnaire::ReadQml(Prompter& prompts, const QString& path)
{
    const QuestionnaireReading reading(*this);
    QFile file(path);
    if (!file.exists())
        return false;
    // The questions AddQuestion renamed, told once at the end, also when an error ends the
    // reading, as the current-format reader tells them.
    QStringList renamed;
    const bool read = guarded(QStringLiteral("Questionnaire.ReadQml"), false, [&] {
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(75, QLatin1String("The file cannot be read: ") + file.errorString());
        // A NUL byte is dropped: no current-format file can hold one, and a heading that kept it
        // would no longer be unique once saved.
        const QStringList lines = textLines(Win1252::decode(file.readAll()).remove(QChar(0)));
        file.close();

        QString body; // the block's text lines, each followed by CR LF
        QString pendingHeading;
        std::shared_ptr<IQuestion> current;
        std::unique_ptr<TextDictionary> formats; // none before the first ^QUESTION
        bool specified = false;
        bool sideBySide = false;

        for (const QString& line : lines) {
            const QStringList words = lineWords(line);
            if (words.isEmpty())
                continue;
            const QString& first = words.at(0);
            if (first == QLatin1String("^QUESTION")) {
                pendingHeading = words.value(1);
                const QString text = CleanQMLBodyText(body);
                if (!text.isEmpty()) {
                    auto block = std::make_shared<TextBlock>();
                    block->Body = text;
                    PageElements()->Add(block);
                }
                formats = std::make_unique<TextDictionary>();
                body.clear();
                if (pendingHeading.contains(QLatin1String("SideBySide")))
                    sideBySide = true;
                if (pendingHeading.contains(QLatin1String("Specified")))
                    specified = true;
            } else if (first == QLatin1String("^GET")) {
                const TextDictionary noFormats;
                const TextDictionary& blockFormats = formats ? *formats : noFormats;
                if (line.startsWith(QLatin1String("^GET OK"))) {
                    auto block = std::make_shared<TextBlock>();
                    block->Body = CleanQMLBodyText(body);
                    PageElements()->Add(block);
                } else if (specified || sideBySide) {
                    if (!current)
                        throw AppError(91, QLatin1String("A continuation block stands before any question: ") + line);
                    if (specified) {
                        current->AddSpecified(line);
                        specified = false;
                    } else {
                        addSideBySideHalf(*current, line, blockFormats);
                        sideBySide = false;
                    }
                } else if (!IgnoredQuestion(pendingHeading)) {
                    const std::shared_ptr<QuestionBase> question = QuestionFactory(words.value(1));
                    if (!question)
                        throw AppError(13, QLatin1String("Unknown answer type: ") + line);
                    question->setHeading(pendingHeading);
                    question->setBody(CleanQMLBodyText(body));
                    if (words.size() > 2)
                        question->ParseCommandString(line, QStringLiteral(", "));
                    question->ParseFormatCommands(blockFormats);
                    AddQuestion(question);
                    if (question->Heading() != pendingHeading)
                        renamed.append((pendingHeading.isEmpty() ? QStringLiteral("(no heading)") : pendingHeading)
                            + QLatin1String(" -> ") + question->Heading());
                    current = question;
                }
                body.clear();
            } else if (first == QLatin1String("^FORMAT")) {
                if (!formats)
                    throw AppError(91, QLatin1String("A format command stands before any question: ") + line);
                const qsizetype quote = line.indexOf(u'"');
                const QString value = quote < 0 ? line : line.mid(quote);
                const QString keyword = words.value(1);
                if (!formats->Exists(keyword))
                    formats->Add(keyword, value);
                if (keyword == QLatin1String("SIDEBYSIDE") && words.value(2) == QLatin1String("END"))
                    sideBySide = true;
            } else if (first == QLatin1String("^SECTION")) {
                const qsizetype quote = line.indexOf(u'"');
                QString title = quote < 0 ? line : line.mid(quote + 1);
                AddSection(title.remove(u'"'));
            } else if (!first.startsWith(u'^')) {
                body += line + kCrLf;
            }
        }
        return true;
    });
    if (!renamed.isEmpty())
        prompts.message(
            { QLatin1String("These questions repeat the heading of an earlier question, or have an empty or "
                            "overlong heading, and were renamed:")
                    + kCrLf + kCrLf + renamed.join(kCrLf),
                QStringLiteral("Questionnaire Warning"), PromptIcon::Warning });
    return read;
}

QString Questionnaire::CleanQMLBodyText(const QString& text)
{
    return guarded(QStringLiteral("CleanQMLBodyText"), QString(), [&] {
        QString t = text;
        if (t.startsWith(QLatin1String("<div"))) {
            t.remove(0, t.indexOf(u'>') + 1);
            t.remove(QLatin1String("</div>"));
        }
        t.replace(u'\t', u' ');
        t.remove(QLatin1String("<br>\r\n"));
        t.remove(QLatin1String("<p>"));
        t.remove(QLatin1String("</body>"));
        t.remove(QLatin1String("</html>"));
        qsizetype start = 0;
        while (start < t.size() && t.at(start) == u' ')
            ++start;
        qsizetype end = t.size();
        while (end > start && t.at(end - 1) == u' ')
            --end;
        t = String_RTrimCR(String_LTrimCR(t.mid(start, end - start)));
        t.replace(u'<', QLatin1String("&lt;"));
        t.replace(u'>', QLatin1String("&gt;"));
        return t;
    });
}

bool Questionnaire::ReadXML(const QString& path)
{
    const QuestionnaireReading reading(*this);
    return guarded(QStringLiteral("Questionnaire.ReadXML"), false, [&] {
        XmlDocument document;
        if (!document.load(path)) {
            const XmlParseError& e = document.parseError();
            throw AppError(31,
                QLatin1String("The older XML file ") + path + QLatin1String(" cannot be read: ") + e.reason
                    + QLatin1String(" (") + e.positionText() + u')');
        }
        // Every QUESTION element in document order, walked without recursion.
        QList<XmlNode> stack;
        if (const XmlNode root = document.documentElement(); !root.isNull())
            stack << root;
        while (!stack.isEmpty()) {
            const XmlNode element = stack.takeLast();
            const QList<XmlNode> children = element.childElements();
            for (qsizetype i = children.size(); i > 0; --i)
                stack << children.at(i - 1);
            if (element.name() != QLatin1String("QUESTION"))
                continue;

            const QString heading = XML_GetStrAttribute(element, QStringLiteral("name"), QString());
            if (XML_GetBoolAttribute(element, QStringLiteral("newpage"), false))
                InsertPageBreak(heading);
            if (!IsDisplayedQuestion(heading) || !Questions()->ExistsKey(heading))
                continue;
            const std::shared_ptr<IQuestion> question = Questions()->Item(heading);
            const std::shared_ptr<QuestionProperties> properties = question->Properties();
            if (properties)
                properties->GetLegacyAttributes(element);
            if (isChoiceType(question->XMLType())) {
                if (properties && !properties->Preselection.isEmpty()
                    && properties->Preselection != QLatin1String("None"))
                    question->SetPreselection(properties->Preselection, 0);
                auto* choices = dynamic_cast<IChoiceQuestion*>(question.get());
                QList<XmlNode> pending = element.childElements();
                while (!pending.isEmpty()) {
                    const XmlNode choice = pending.takeFirst();
                    pending << choice.childElements();
                    if (choice.name() != QLatin1String("CHOICE"))
                        continue;
                    const QString destination = XML_GetStrAttribute(choice, QStringLiteral("destination"), QString());
                    if (destination.isEmpty())
                        continue;
                    QString label = XML_GetText(choice, QString());
                    const qsizetype point = label.indexOf(QLatin1String(". "));
                    if (point >= 0)
                        label = label.mid(point + 2);
                    const int index = question->GetItemIndex(label);
                    if (index != 0 && choices)
                        choices->SetChoiceDestination(index, destination);
                }
            } else if (auto* fillIn = dynamic_cast<IFillInQuestion*>(question.get())) {
                fillIn->SetLegacyValidation(element);
            }
        }
        return true;
    });
}

void Questionnaire::InsertPageBreak(const QString& heading)
{
    guarded(QStringLiteral("Questionnaire.InsertPageBreak"), [&] {
        auto elements = std::make_shared<PageElementList>();
        for (const std::shared_ptr<IPageElement>& element : PageElements()->items()) {
            elements->Add(element);
            if (auto* question = dynamic_cast<IQuestion*>(element.get()); question && question->Heading() == heading)
                elements->Add(std::make_shared<PageBreak>());
        }
        setPageElements(elements);
    });
}
