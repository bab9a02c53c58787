/*
 * Builds the handheld survey as one text in memory, then copies the pictures and writes the file.
 * GenFieldtally sets the order: the glossary is loaded first because the page elements use it, and
 * the elements then add their keys to one shared collection. Positions in that collection replace
 * the keys in destinations and skip rules, so the index is built only after the last element has
 * run. Glossary and elements also share one picture list, whose new names are put into the
 * finished text. Limits throw AppError to the caller, while other refusals show a message and
 * return false.
 */
#include "handheld/Fieldtally.h"

#include "answers/Glossary.h"
#include "answers/InputType.h"
#include "answers/QuestionHtml.h"
#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "host/xml/TextDictionary.h"
#include "model/Branch.h"
#include "model/HandheldFormIndex.h"
#include "model/HandheldHarvest.h"
#include "model/IDataView.h"
#include "model/IPageElement.h"
#include "model/QuestionFinder.h"
#include "model/Questionnaire.h"
#include "textlib/MiscHelpers.h"
#include "textlib/String_Escape.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

namespace {

const QLatin1String kLineEnd("\r\n");
// Stands for the key of a block not yet written, in a destination that leads to whichever block
// comes next.
const QLatin1String kNextBlock("%NQ%");
// The most pictures or written skip rules one survey may hold; one more throws AppError 6.
constexpr int kMostOfAny = 32767;

QString escaped(const QString& value)
{
    return EscapeQueryString(value);
}

// The value of "WH:": the pairs the response handler reads, one "&" between pairs.
QString submitQuery(Questionnaire& questionnaire)
{
    const WebProperties& props = *questionnaire.Properties();
    QStringList pairs;
    pairs << QLatin1String("VlmProjectID=") + escaped(props.ProjectID);
    pairs << QLatin1String("VlmAppVer=") + escaped(appData().FormattedVersion());
    // Base64 text can hold "+", "/" and "=", so the values are encoded first and escaped
    // afterwards; the other order would let those characters into the query raw.
    if (props.ResponseHandling() == 0) {
        pairs << QLatin1String("VlmAdminEmlAdr=") + escaped(Base64EncodeString(props.AdminEmail));
        if (props.SendEmailResponse && !props.EmailAddress.isEmpty())
            pairs << QLatin1String("VlmEmailAddress=") + escaped(Base64EncodeString(props.EmailAddress));
    }
    if (props.StoreToTable) {
        if (props.ResponseHandling() == 0) {
            pairs << QLatin1String("VlmObject=") + escaped(Base64EncodeString(props.TableName()));
            pairs << QLatin1String("VlmConfigID=") + escaped(props.ConfigId());
        }
        // Each field adds "key|type;". An entry Q2 without an item adds "Q2|;", so the field is
        // still listed.
        QString fields;
        if (const std::shared_ptr<FieldCatalogue> data = questionnaire.FieldData()) {
            for (const auto& entry : *data)
                fields += entry.key + u'|' + (entry.item ? entry.item->FieldType() : QString()) + u';';
        }
        pairs << QLatin1String("VlmPageData001=") + escaped(fields);
    }
    pairs << QLatin1String("VlmSurveyName=")
            + escaped(props.PublishPrefix() + WebFileName(questionnaire.QueFilepath, QString()));
    return pairs.join(u'&');
}

QString fileNameOf(const QString& path)
{
    // Either separator may occur in a path. With none, both searches give -1 and the whole text is
    // the name.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// Line ends of every kind inside a glossary definition, as the two characters "\n".
QString oneLine(QString text)
{
    // The pair has to go first: after the single replacements, one CR LF would count as two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(u'\r', QLatin1String("\\n"));
    text.replace(u'\n', QLatin1String("\\n"));
    return text;
}

// The glossary lines; the writers' glossary and the glossary pictures are filled on the way.
void writeGlossary(Prompter& prompter, Questionnaire& questionnaire, CoreStringBuilder& file, Glossary& glossary,
    CoreCollection& images)
{
    const WebProperties& props = *questionnaire.Properties();
    // Without a glossary, or when it fails to load, no "GC:" line is written and the elements get
    // an empty one.
    if (!props.UseGlossary)
        return;
    // Loaded aside, so that a failed load leaves the caller's glossary untouched.
    Glossary loaded;
    if (!loaded.XmlLoad(prompter, props.GlossaryPath))
        return;
    glossary = loaded;
    file.AppendLine(QLatin1String("GC:") + QString::number(glossary.Items().Count()));
    for (const auto& entry : glossary.Items()) {
        const GlossaryItem& item = *entry.item;
        file.AppendLine(QLatin1String("GW:") + item.Term);
        file.AppendLine(QLatin1String("GD:") + oneLine(item.Definition));
        if (item.Images.isEmpty())
            continue;
        QStringList names;
        for (const QString& path : item.Images) {
            if (images.Count() >= kMostOfAny)
                throw AppError(6, QStringLiteral("The handheld survey shows more than 32767 pictures."));
            images.Add(path);
            names << fileNameOf(path);
        }
        file.AppendLine(QLatin1String("GI:") + names.join(u'|'));
    }
}

// Runs every page element's writer. Each element is handed only the text still waiting for the
// next block (lines ending in "%NQ%"); what an element has passed on to its own first block is
// finished and no element reads it again.
QString writeElements(Questionnaire& questionnaire, Glossary& glossary, CoreCollection& images, CoreCollection& keys)
{
    QString finished;
    CoreStringBuilder open;
    int textBlocks = 0;
    for (const auto& entry : *questionnaire.PageElements()) {
        if (!entry.item)
            continue;
        const int keysBefore = keys.Count();
        const qsizetype openLength = open.Length();
        // Each waiting marker changes from 4 characters to the length of the new key. With 100
        // characters open, two markers and the key "Q12", the older text ends at 100 + 2 * (3 - 4)
        // = 98, and all before that is finished.
        const qsizetype waiting = open.Text().count(kNextBlock);
        entry.item->GenerateDuduviDuzir(open, glossary, images, keys, textBlocks);
        // No new key means no new block, so the text and its markers stay open for the next
        // element.
        if (keys.Count() == keysBefore)
            continue;
        // The element put its first key in place of every waiting "%NQ%" before its own lines.
        const qsizetype boundary = openLength + waiting * (keys.Item(keysBefore + 1).toString().size() - 4);
        // When the boundary falls outside the text, nothing is split off; the text just stays open
        // and is not lost.
        if (boundary < 0 || boundary > open.Length())
            continue;
        finished += QStringView(open.Text()).left(boundary);
        open.SetText(open.Text().mid(boundary));
    }
    // Markers left after the last element have no next block; resolveKeys turns them into -1.
    finished += open.Text();
    return finished;
}

// Destination keys of "QD:" and "CD:" lines as positions ("End" and a last "%NQ%" as -1); a key
// that is not in the index stays as text.
QString resolveKeys(const QString& text, const HandheldFormIndex& index)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(kLineEnd, start);
        // A last line without CR LF is copied as it stands, its key included.
        const bool complete = end >= 0;
        if (!complete)
            end = text.size();
        const QStringView line = QStringView(text).mid(start, end - start);
        if (complete && (line.startsWith(QLatin1String("QD:")) || line.startsWith(QLatin1String("CD:")))) {
            const QString key = line.mid(3).toString();
            result += line.left(3);
            if (key == QLatin1String("End") || key == kNextBlock) {
                result += QLatin1String("-1");
            } else {
                // When the index gives 3 for "Q5", "QD:Q5" becomes "QD:3"; a result of 0 or less
                // counts as not found.
                const int position = index.IndexOf(key);
                result += position > 0 ? QString::number(position) : key;
            }
        } else {
            result += line;
        }
        if (complete)
            result += kLineEnd;
        start = end + (complete ? 2 : 0);
    }
    // "%NQ%" left anywhere else (a destination of the next issue's writers) ends the survey too.
    result.replace(kNextBlock, QLatin1String("-1"));
    return result;
}

// The skip rules: "BC:" and the lines of every rule that is written.
void writeRules(Questionnaire& questionnaire, CoreStringBuilder& file, const HandheldFormIndex& index)
{
    const std::shared_ptr<BranchList>& rules = questionnaire.Branches();
    // A survey without rules gets no "BC:" line at all, but one whose rules all decline gets
    // "BC:0".
    if (!rules || rules->Count() == 0)
        return;
    // The count stands before the rules but is known only after each has been tried, so their
    // lines wait here.
    CoreStringBuilder lines;
    int written = 0;
    for (const auto& entry : *rules) {
        if (entry.item && entry.item->GenerateDuduviDuzir(questionnaire, index, lines)) {
            if (++written > kMostOfAny)
                throw AppError(6, QStringLiteral("The handheld survey holds more than 32767 skip rules."));
        }
    }
    file.AppendLine(QLatin1String("BC:") + QString::number(written));
    file.Append(lines.Text());
}

QString inputTypeMessage(Questionnaire& questionnaire, const QString& type)
{
    const std::shared_ptr<InputTypeManager>& types = questionnaire.InputTypes();
    if (!types)
        return QString();
    for (const auto& category : types->CategoryList()) {
        for (const auto& input : category.item->TypeCollection()) {
            // The first match over all categories wins; an unknown type gives an empty message.
            if (input.item && input.item->XMLType == type)
                return input.item->Message;
        }
    }
    return QString();
}

void writeMessages(Questionnaire& questionnaire, CoreStringBuilder& file)
{
    const std::shared_ptr<TextDictionary>& messages = questionnaire.ValidationMessages();
    // A survey without a dictionary gets empty texts, yet each code below still has its line.
    const auto message = [&](const char* key) { return messages ? messages->Item(QLatin1String(key)) : QString(); };
    file.AppendLine(QLatin1String("VR:") + message("ReqAns"));
    file.AppendLine(QLatin1String("VM:") + message("ChkMin"));
    file.AppendLine(QLatin1String("VX:") + message("ChkMax"));
    file.AppendLine(QLatin1String("VC:") + message("ChkExc"));
    file.AppendLine(QLatin1String("VS:") + message("ReqSum"));
    file.AppendLine(QLatin1String("VE:") + inputTypeMessage(questionnaire, QStringLiteral("email")));
    file.AppendLine(QLatin1String("VL:") + message("MinLen"));
    file.AppendLine(QLatin1String("VI:") + inputTypeMessage(questionnaire, QStringLiteral("int")));
    file.AppendLine(QLatin1String("VF:") + inputTypeMessage(questionnaire, QStringLiteral("float")));
    file.AppendLine(QLatin1String("VG:") + message("Range"));
    file.AppendLine(QLatin1String("VO:") + message("ReqRnk"));
}

// One copy job: `source` is the path as the survey gives it, `newName` a bare file name for the
// output folder.
struct Picture {
    QString source;
    QString newName;
};

// The new names of the pictures: the project id and a counter of at least three digits. Each
// file name, compared without regard to case, takes the new name of its first picture.
QList<Picture> namePictures(const CoreCollection& images, const QString& projectId, QHash<QString, QString>& byName)
{
    QList<Picture> pictures;
    int counter = 0;
    for (const QVariant& item : images) {
        if (counter >= kMostOfAny)
            throw AppError(6, QStringLiteral("The handheld survey shows more than 32767 pictures."));
        ++counter;
        const QString path = item.toString();
        const QString name = fileNameOf(path);
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
        // With the project id "ABC", the first picture "Logo.PNG" becomes "ABC001.PNG" and the
        // thousandth gets "ABC1000" and its extension; 3 is a least width, not a limit. A name
        // without a dot ends in a bare ".".
        const QString newName
            = projectId + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')) + u'.' + extension;
        const QString folded = name.toCaseFolded();
        // A later picture of the same name still takes a number of its own and is copied under it,
        // but the text refers to the first. If "a\logo.png" comes first and "b\LOGO.png" second,
        // both read as "ABC001.png".
        if (!byName.contains(folded))
            byName.insert(folded, newName);
        pictures.append({ path, newName });
    }
    return pictures;
}

// The new names put into the items of the "QI:" and "GI:" lines; no other text changes.
QString renamePictures(const QString& text, const QHash<QString, QString>& byName)
{
    if (byName.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(kLineEnd, start);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.startsWith(QLatin1String("QI:")) || line.startsWith(QLatin1String("GI:"))) {
            result += line.left(3);
            bool first = true;
            // Items match whole, so a picture name inside a longer one is left alone. With
            // "Logo.png" known as "ABC001.png" and "x.gif" unknown, "QI:logo.png|x.gif" becomes
            // "QI:ABC001.png|x.gif".
            for (const QStringView item : line.mid(3).split(u'|')) {
                if (!first)
                    result += u'|';
                first = false;
                const auto found = byName.constFind(item.toString().toCaseFolded());
                if (found != byName.constEnd())
                    result += found.value();
                else
                    result += item;
            }
        } else {
            result += line;
        }
        result += QStringView(text).mid(end, std::min<qsizetype>(2, text.size() - end));
        start = end + 2;
    }
    return result;
}

// Copies a picture into the folder, replacing a file of that name whole. Failures go to the
// diagnostics; the survey file is written all the same.
void copyPicture(const Picture& picture, const QString& folder)
{
    guarded(QStringLiteral("GenFieldtally"), [&] {
        QFile source(picture.source);
        // A missing picture is passed over without a diagnostic.
        if (!QFileInfo(picture.source).isFile())
            return;
        if (!source.open(QIODevice::ReadOnly))
            throw AppError(75, QLatin1String("Cannot read the picture ") + picture.source);
        // A throw before commitWhole destroys this object uncommitted, which discards the
        // temporary file and leaves an older picture in place.
        QSaveFile target(folder + u'/' + picture.newName);
        if (!target.open(QIODevice::WriteOnly))
            throw AppError(75, QLatin1String("Cannot write the picture ") + target.fileName());
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(1 << 16);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                throw AppError(57, QLatin1String("Cannot read the picture ") + picture.source);
            if (target.write(chunk) != chunk.size())
                throw AppError(61, QLatin1String("Cannot write the picture ") + target.fileName());
        }
        if (!commitWhole(target))
            throw AppError(75, QLatin1String("Cannot write the picture ") + target.fileName());
    });
}

bool encodable(const QString& text)
{
    for (const QChar c : text) {
        if (!Win1252::isEncodable(c))
            return false;
    }
    return true;
}

// Used both for a text the file cannot hold and for a failed write, so the message alone does not
// tell which.
void refuseToSave(Prompter& prompter)
{
    prompter.message({ QStringLiteral("Error Saving Fieldtally File.\r\n"
                                      "Please ensure your survey does not contain any multi-byte characters"),
        QStringLiteral("Error Saving Fieldtally"), PromptIcon::Warning });
}

} // namespace

bool HandheldProjectIdUsable(const QString& ProjectID)
{
    // The id is the start of each picture's file name in the output folder, so a separator or ".."
    // could lead a copy out of it. Spaces inside are allowed; only an id of nothing else is
    // refused.
    if (ProjectID.trimmed().isEmpty() || ProjectID.contains(QLatin1String("..")))
        return false;
    for (const QChar c : ProjectID) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

bool GenFieldtally(Questionnaire& questionnaire, const QString& FileName, Prompter& prompter)
{
    const WebProperties& props = *questionnaire.Properties();
    if (!HandheldProjectIdUsable(props.ProjectID)) {
        prompter.message(
            { QStringLiteral("Please specify a Project ID"), appEnv().productNameLong(), PromptIcon::Warning });
        return false;
    }
    // The writers look questions up by heading for every destination and rule: through one index.
    const QuestionLookupScope lookups(questionnaire);
    CoreStringBuilder file;
    file.AppendLine(QStringLiteral("SV:6.0"));
    file.AppendLine(QLatin1String("SI:") + props.ProjectID);
    file.AppendLine(
        QLatin1String("ST:") + (props.SurveyTitle.isEmpty() ? QStringLiteral("Handheld Survey") : props.SurveyTitle));
    // With none of the three set, the survey carries neither the path nor the query for sending
    // answers.
    if (props.StoreToTSV || props.StoreToTable || props.SendEmailResponse) {
        file.AppendLine(QLatin1String("WP:") + props.PerlPath());
        file.AppendLine(QLatin1String("WH:") + submitQuery(questionnaire));
    }
    const WebLabels& labels = *questionnaire.Labels();
    // The line has no value; its presence is the setting.
    if (labels.ShowJumpButton)
        file.AppendLine(QStringLiteral("SJ:"));
    Glossary glossary;
    CoreCollection images;
    // Runs before the elements, so glossary pictures take the lowest numbers and their new names
    // win where two pictures share a file name.
    writeGlossary(prompter, questionnaire, file, glossary, images);

    CoreCollection keys;
    // Kept as a separate text, because "QC:" must stand before the blocks and its count is known
    // only after them.
    const QString elements = writeElements(questionnaire, glossary, images, keys);
    if (keys.Count() == 0) {
        prompter.message({ QStringLiteral("Questionnaire contains no visible questions"), appEnv().productNameLong(),
            PromptIcon::Warning });
        return false;
    }
    const HandheldFormIndex index(keys);
    file.AppendLine(QLatin1String("QC:") + QString::number(keys.Count()));
    file.Append(resolveKeys(elements, index));
    writeRules(questionnaire, file, index);

    file.AppendLine(QLatin1String("ET:")
        + (labels.ThankYouTitle.isEmpty() ? QStringLiteral("Survey Complete.") : labels.ThankYouTitle));
    file.AppendLine(QLatin1String("EX:")
        + (labels.ThankYouText.isEmpty() ? QStringLiteral("Thank you for completing this survey.")
                                         : labels.ThankYouText));
    // The built-in closing text holds no piped answers, so only the questionnaire's own text is
    // searched.
    if (!labels.ThankYouText.isEmpty()) {
        const QString piped = DuduviDuzirHarvestPipedAnswers(labels.ThankYouText, keys);
        if (!piped.isEmpty())
            file.AppendLine(QLatin1String("EM:") + piped);
    }
    writeMessages(questionnaire, file);

    QHash<QString, QString> byName;
    // Order matters: namePictures fills `byName`, which renamePictures needs, and the text must be
    // complete so that both "GI:" and "QI:" lines are reached.
    const QList<Picture> pictures = namePictures(images, props.ProjectID, byName);
    const QString text = renamePictures(file.Text(), byName);
    // Checked before anything is copied or written: a survey the file cannot hold leaves the
    // folder as it was.
    if (!encodable(text)) {
        refuseToSave(prompter);
        return false;
    }
    // The pictures go beside the survey file, and before it, so they are in place when the new
    // survey appears.
    const QString folder = QFileInfo(FileName).absolutePath();
    for (const Picture& picture : pictures)
        copyPicture(picture, folder);
    if (!File_Output(FileName, text, true)) {
        refuseToSave(prompter);
        return false;
    }
    return true;
}
