/*
 * Brings survey responses from files into the survey's open store, either as rows of delimited
 * text or as messages of an archive. AddRecords keeps the survey that the later steps work on and
 * passes control to the reader for the chosen source; AddFromFiles picks the reader by extension
 * and, for plain text, by content. Rows are put together by RecordBuilder, messages by one of two
 * parsers behind AddMessage, and both end in addRecord, while some TSV files take a separate path
 * by position. The files of one run share the progress box, the cancel flag and the running
 * totals.
 */
#include "datastores/DBImport.h"

#include "datastores/DBImportRecords.h"

#include "datastores/DeepJetConnection.h"
#include "datastores/JetDataConnection.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "files/AppProperties.h"
#include "files/DelimitedText.h"
#include "files/FileKind.h"
#include "files/FileName.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "model/IDataConnection.h"
#include "model/IMatrixQuestion.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Pieces.h"
#include "websettings/WebProperties.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>
#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

const QString kImportTitle = QStringLiteral("Import to Database");
const QString kFourBlanks = QStringLiteral("    ");
const QString kEndMarker = QStringLiteral("-- End --");
// Closes a message just as the end marker does. The byte FF cannot occur in valid UTF-8, so a file
// holding it raw is decoded as Windows-1252, where it is this character.
const QChar kChar255 = QChar(0x00FF);

// The lines of a text, each ended by CR, LF or CR LF; a last line without an end counts too.
class Lines {
public:
    // The text is held by reference, so it must outlive the reader and a temporary must not be
    // passed.
    explicit Lines(const QString& text)
        : mText(text)
    {
    }
    // Hands out the next line without its line end and returns false once the text is used up.
    // "a", CR LF, CR LF, "b" gives "a", an empty line and "b"; a line end at the very end of the
    // text gives no extra empty line.
    bool next(QString& line)
    {
        const qsizetype n = mText.size();
        if (mPos >= n)
            return false;
        const QChar* data = mText.constData();
        qsizetype end = mPos;
        while (end < n && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        line = mText.mid(mPos, end - mPos);
        mPos = end;
        if (mPos < n) {
            // CR LF is stepped over as one line end; taken singly, the two characters would
            // produce an empty line between any two lines.
            if (data[mPos] == u'\r' && mPos + 1 < n && data[mPos + 1] == u'\n')
                mPos += 2;
            else
                ++mPos;
        }
        return true;
    }

private:
    const QString& mText;
    qsizetype mPos = 0;
};

// Turns a missing survey or store into error 91 before anything is dereferenced. The store still
// belongs to the survey.
IDataConnection& storeOf(VlmSurvey* survey)
{
    if (!survey || !survey->DataConnection())
        throw AppError(91, QStringLiteral("The import has no survey with an open store."));
    return *survey->DataConnection();
}

// "Q. " + heading followed directly by the line separator becomes "QUESTION-HEADING" + heading
// + "|" + separator; one pass over the text.
QString markQuestionHeadings(const QString& text, const QString& separator)
{
    // With CR LF as separator, "Q. Age" and its line end become "QUESTION-HEADINGAge|" and the
    // same line end. The variable copied marks how far the source has been taken over, so text
    // between headings is appended in one piece.
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    qsizetype copied = 0;
    while (true) {
        const qsizetype at = text.indexOf(QLatin1String("Q. "), pos);
        if (at < 0)
            break;
        qsizetype end = at + 3;
        // The heading runs to the first white space. "Q. Age group" therefore stops after "Age",
        // where a blank stands instead of the separator, and is left as ordinary text.
        while (end < n && !text.at(end).isSpace())
            ++end;
        // The length test drops a "Q. " with nothing behind it, which would otherwise give an
        // empty heading.
        if (end > at + 3 && QStringView(text).mid(end).startsWith(separator)) {
            out.append(QStringView(text).mid(copied, at - copied));
            out.append(QLatin1String("QUESTION-HEADING"));
            out.append(QStringView(text).mid(at + 3, end - at - 3));
            out.append(u'|');
            copied = end;
        }
        pos = std::max(end, at + 1);
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

QByteArray readImportBytes(const QString& path)
{
    QFile file(path);
    DBImportFiles::open(file);
    QByteArray bytes = file.readAll();
    // readAll returns whatever it could get and cannot report a failure itself, so a broken read
    // shows only in the file's error state.
    if (file.error() != QFileDevice::NoError)
        DBImportFiles::unreadable(file);
    return bytes;
}

QString decodeImportText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Bytes that are not valid UTF-8 are taken as Windows-1252. A lone E9 for an accented e, for
    // example, fails the check above and sends the whole file here, not just that character.
    return Win1252::decode(bytes);
}

} // namespace

DBImport::DBImport(Prompter& prompter, Hooks hooks)
    : mPrompter(prompter)
    , mHooks(std::move(hooks))
{
}

DBImport::~DBImport() = default;

QString DBImport::ReadImportText(const QString& path)
{
    return decodeImportText(readImportBytes(path));
}

void DBImport::AddRecords(VlmSurvey& aSurvey, int RecordSource)
{
    guarded(QStringLiteral("DBImport.AddRecords"), [&] {
        // The methods below reach the store and the questionnaire through this pointer, so the
        // survey must stay alive while the import runs.
        Survey = &aSurvey;
        const std::shared_ptr<Questionnaire>& questionnaire = aSurvey.GetQuestionnaire();
        if (questionnaire) {
            const std::shared_ptr<WebProperties>& properties = questionnaire->Properties();
            // A master panel survey that stores to a table is turned away here, before a source is
            // opened or a file dialog is shown.
            if (properties && properties->SurveyType == WebProperties::SurveyMasterPanel && properties->StoreToTable) {
                mPrompter.message({ QStringLiteral("Can not insert records into a table restricted to panel users."),
                    appEnv().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
                return;
            }
        }
        switch (RecordSource) {
        case FromFiles:
            AddFromFiles(false);
            break;
        case FromMail:
            // An installed hook replaces the built-in mail import; the two do not both run.
            if (hooks().fromMail)
                hooks().fromMail(*this);
            else
                AddFromMail();
            break;
        case FromHandheld: {
            const int platform
                = hooks().choosePlatform ? hooks().choosePlatform(QStringLiteral("Import From Handheld")) : 0;
            // Platform 1 takes the results from files and platform 2 from a Pocket PC, where a
            // hook goes first. Any other answer, including the 0 used when no chooser is
            // installed, imports nothing.
            if (platform == 1)
                AddFromFiles(true);
            else if (platform == 2 && hooks().fromPocketPC)
                hooks().fromPocketPC(*this);
            else if (platform == 2)
                AddFromPPC();
            break;
        }
        case FromInterviews:
            if (hooks().fromInterviews)
                hooks().fromInterviews(*this);
            break;
        default:
            Debug_IllegalCase(RecordSource, QStringLiteral("DBImport.AddRecords"));
        }
    });
}

void DBImport::AddFromFiles(bool Handheld)
{
    guarded(QStringLiteral("DBImport.AddFromFiles"), [&] {
        if (!hooks().multiFileOpen)
            throw AppError(91, QStringLiteral("No file dialog is installed."));
        const QString folder = Handheld && hooks().handheldResultsFolder ? hooks().handheldResultsFolder() : QString();
        const std::optional<CoreCollection> chosen = Handheld
            ? hooks().multiFileOpen(QStringLiteral("Select Handheld Responses"), QStringLiteral("tsv"), folder)
            : hooks().multiFileOpen(
                QStringLiteral("Insert New Records from File"), QStringLiteral("tsv|fpd|csv|eml|3ma|txt"), QString());
        // A dismissed dialog and an empty choice both end here, before a progress box appears.
        if (!chosen || chosen->Count() == 0)
            return;
        QStringList paths;
        // The collection counts from 1, so the last index is Count() itself.
        for (int i = 1; i <= chosen->Count(); ++i)
            paths.append(chosen->Item(i).toString());

        AppProgress progress(QStringLiteral("Database"), QStringLiteral("Adding files to the Database."), true);
        mProgress = &progress;
        // The progress box is local to this call while mProgress outlives it. Forget is declared
        // after the box and so destroyed before it, which clears the pointer on a normal return
        // and on an exception alike.
        struct Forget {
            AppProgress*& p;
            ~Forget() { p = nullptr; }
        } forget { mProgress };

        // The sizes are added up before the first file is read, so that progress is measured
        // against the whole selection and not one file at a time.
        for (const QString& path : std::as_const(paths))
            if (QFileInfo(path).isFile())
                mTotalSize += QFileInfo(path).size();

        for (const QString& path : std::as_const(paths)) {
            if (!QFileInfo(path).isFile())
                continue;
            if (pollCancel())
                break;
            progress.setMessage(
                QStringLiteral("Adding ") + QFileInfo(path).fileName() + QStringLiteral(" to the Database."));
            // Upper case lets "tsv" and "TSV" match the same branch.
            const QString ext = FileName_Ext(path).toUpper();
            bool unrecognized = false;
            // These extensions say little about the layout, so the content decides: tabs first,
            // then commas, then message markers. A file matching none is still tried as messages,
            // and counts as unrecognized if a message could not be added.
            if (ext == QLatin1String("ASC") || ext == QLatin1String("TXT") || ext == QLatin1String("UTX")) {
                if (File_IsTsv(path))
                    AddFileSeperated(path, true);
                else if (File_IsCsv(path))
                    AddFileSeperated(path, false);
                else if (File_Is3MA(path))
                    AddFile3MA(path);
                else
                    unrecognized = !AddFile3MA(path);
            } else if (ext == QLatin1String("TSV")) {
                AddFileSeperated(path, true);
            } else if (ext == QLatin1String("CSV")) {
                AddFileSeperated(path, false);
            } else if (ext == QLatin1String("3MA")) {
                AddFile3MA(path);
            } else {
                unrecognized = true;
            }
            // A cancelled import asks no further question. Otherwise anything but Yes ends the
            // run, and the remaining files are not read.
            if (unrecognized && !mCancelled) {
                const PromptAnswer answer = mPrompter.message({ QStringLiteral("Unrecognized File Format ") + path
                        + QStringLiteral("\r\nContinue Processing Files?"),
                    kImportTitle, PromptIcon::Warning, PromptButtons::YesNo });
                if (answer != PromptAnswer::Yes)
                    break;
            }
        }
    });
}

void DBImport::AddFileSeperated(const QString& FileName, bool IsTSV)
{
    // Called directly, with no box from AddFromFiles, the method makes one of its own for the
    // length of this call.
    std::optional<AppProgress> own;
    if (!mProgress) {
        own.emplace(QStringLiteral("Database"), QStringLiteral("Adding files to the Database."), true);
        mProgress = &*own;
    }
    guarded(QStringLiteral("DBImport.AddFileSeperated"), [&] {
        IDataConnection& store = storeOf(Survey);
        // Zero means that no caller has added up sizes, so this file alone is the total.
        if (mTotalSize == 0)
            mTotalSize = QFileInfo(FileName).size();
        // The wide stores and the one-row-per-answer file store themselves (a store made from one
        // might add records its own way).
        IRecordsByPosition* byPosition = nullptr;
        if (typeid(store) == typeid(JetDataConnection))
            byPosition = static_cast<JetDataConnection*>(&store);
        else if (typeid(store) == typeid(SQLDataConnection))
            byPosition = static_cast<SQLDataConnection*>(&store);
        else if (typeid(store) == typeid(DeepJetConnection))
            byPosition = static_cast<DeepJetConnection*>(&store);
        // A return of true means the file has been dealt with by position. On false the general
        // reading below starts from the beginning of the file.
        if (IsTSV && byPosition && ByPosition && addTsvByPosition(FileName, store, *byPosition))
            return;
        const QString text = decodeImportText(readImportBytes(FileName));
        // Read by RFC 4180 or by the older rules, as the file shows (files/DelimitedText.h).
        DelimitedReader lines(text, IsTSV ? QChar(u'\t') : QChar(u','));
        DBImportFiles::StoreBatch batch(store);
        QStringList names;
        if (!lines.next(names))
            return;
        // The reader reports its position in this file, whereas mCharactersRead runs on over
        // several files, so just the difference is added. If the reader stands at 40 after the
        // header and at 95 after the next row, 55 is added.
        qsizetype counted = lines.charactersRead();
        mCharactersRead += counted;
        for (QString& name : names)
            name = lines.headerName(name);
        RecordBuilder records(*this, FileName, std::move(names));
        QStringList line;
        while (lines.next(line)) {
            mCharactersRead += lines.charactersRead() - counted;
            counted = lines.charactersRead();
            const RecordBuilder::Fit fit = records.join(std::move(line));
            step(mCharactersRead);
            // Cancel is checked before the row is stored, so the row just read is not added any
            // more.
            if (pollCancel())
                return;
            if (fit == RecordBuilder::Fit::TooMany) {
                records.tooMany();
                return;
            }
            // A row that gives neither a full record nor too many fields adds nothing yet, and the
            // loop goes on to the next row.
            if (fit == RecordBuilder::Fit::Record) {
                FieldDictionary record = records.table(records.fields());
                if (!addRecord(record))
                    return;
            }
        }
        // Reached when the rows have run out, not after a cancel, a refused record or a row with
        // too many fields.
        records.end();
    });
    if (own)
        mProgress = nullptr;
}

// Gathers lines until one holds a marker and passes them on as one message, marker line included.
// False means that a message could not be added; reading stops there.
bool DBImport::AddFile3MA(const QString& Path)
{
    bool result = true;
    guarded(QStringLiteral("DBImport.AddFile3MA"), [&] {
        IDataConnection& store = storeOf(Survey);
        const QString text = ReadImportText(Path);
        Lines lines(text);
        DBImportFiles::StoreBatch batch(store);
        FieldDictionary record(FieldDictionary::CompareMode::Text);
        QString message;
        QString line;
        while (lines.next(line)) {
            mCharactersRead += line.size();
            // Line ends are put back as CR LF whatever the file used, so the parsers see one form.
            message += line;
            message += QLatin1String("\r\n");
            if (line.contains(kEndMarker) || line.contains(kChar255)) {
                if (!AddMessage(message, record)) {
                    result = false;
                    return;
                }
                // A fresh table for the next message keeps answers of the previous respondent out
                // of it.
                record = FieldDictionary(FieldDictionary::CompareMode::Text);
                message.clear();
                step(mCharactersRead);
                // The result stays true on a cancel, so the caller does not mistake the file for
                // an unrecognized one.
                if (pollCancel())
                    return;
            }
        }
        // The last message may lack a marker. If only blank lines follow the last marker, they
        // yield no fields, and AddMessage accepts that without adding a record.
        if (!message.isEmpty() && !AddMessage(message, record))
            result = false;
    });
    return result;
}

// Goes through the lines until the first marker, which is enough to decide; a file without one is
// read to its end.
bool DBImport::File_Is3MA(const QString& Path)
{
    return guarded(QStringLiteral("DBImport.File_Is3MA"), false, [&] {
        const QString text = ReadImportText(Path);
        Lines lines(text);
        QString line;
        while (lines.next(line))
            if (line.contains(kEndMarker) || line.contains(kChar255))
                return true;
        return false;
    });
}

bool DBImport::AddMessage(const QString& Text, FieldDictionary& RecordTable)
{
    return guarded(QStringLiteral("DBImport.AddMessage"), false, [&] {
        const qsizetype brackets = Text.count(u']');
        const qsizetype parens = Text.count(u')');
        const qsizetype equals = Text.count(u'=');
        // Guesses the layout from punctuation. "Q1=3" and "Q2=(none)" have one closing bracket
        // against two equals signs and are read as name and value; a tie goes the same way. More
        // closing brackets than equals signs means a text survey.
        if (brackets + parens > equals)
            AddTextSurvey(Text, RecordTable);
        else
            AddNameValuePair(Text, RecordTable);
        // A message without any usable field is no failure: returning false would stop the rest of
        // the file.
        if (RecordTable.Count() == 0)
            return true;
        return addRecord(RecordTable);
    });
}

void DBImport::AddNameValuePair(const QString& Text, FieldDictionary& RecordTable)
{
    guarded(QStringLiteral("DBImport.AddNameValuePair"), [&] {
        QStringList lines = Text.split(QLatin1String("\r\n"));
        // One piece means that no CR LF was found, so the text is split again at bare line feeds.
        if (lines.size() == 1)
            lines = Text.split(u'\n');
        // A value goes on over the lines without "=" after it, four blanks standing for each
        // line break, and is converted and checked as the field's value once it is whole: a
        // continuation never slips past the check of a numeric field.
        QString current;
        QString value;
        // Stores the field gathered so far and clears the name. With no name pending it does
        // nothing, so text ahead of the first field is dropped.
        const auto add = [&] {
            if (!current.isEmpty())
                AddToRecord(RecordTable, current, value);
            current.clear();
        };
        for (const QString& line : std::as_const(lines)) {
            const qsizetype eq = line.indexOf(u'=');
            // The first equals sign divides the line: "Q1=a=b" gives the name Q1 and the value
            // "a=b".
            if (eq >= 0) {
                add();
                current = String_LTrimReplyMarkers(line.left(eq)).trimmed();
                value = line.mid(eq + 1).trimmed();
            } else if (line.contains(kEndMarker) || line.contains(kChar255)) {
                // The separator closing a message in an archive is no part of the last answer.
                continue;
            } else if (!line.isEmpty() && !current.isEmpty()) {
                // "Q3=good" followed by the line "very" gives "good", four blanks and "very".
                value += kFourBlanks + line;
            }
        }
        // The last field has no later line with an equals sign to complete it, so it is stored
        // here.
        add();
    });
}

void DBImport::AddTextSurvey(const QString& Text, FieldDictionary& RecordTable)
{
    guarded(QStringLiteral("DBImport.AddTextSurvey"), [&] {
        const QString separator = Text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QString text = markQuestionHeadings(Text, separator);
        // Line ends may go only after the headings are marked, since a heading is recognized by
        // the line end directly behind it.
        text.remove(QLatin1String("\r\n"));
        text.remove(u'\n');
        // The nullptr branch makes this expression a temporary shared_ptr, which the const
        // reference keeps alive to the end of the block.
        const std::shared_ptr<Questionnaire>& questionnaire = Survey ? Survey->GetQuestionnaire() : nullptr;
        if (!questionnaire)
            throw AppError(91, QStringLiteral("The survey has no questionnaire."));
        const QStringList parts = text.split(QLatin1String("QUESTION-HEADING"));
        for (const QString& part : parts) {
            const qsizetype bar = part.indexOf(u'|');
            // Skips parts with no bar or with nothing before it, such as an introduction ahead of
            // the first heading.
            if (bar < 1)
                continue;
            std::shared_ptr<IQuestion> question = questionnaire->GetQuestion(part.left(bar));
            if (question)
                question->ParseTextEmail(part, RecordTable);
        }
    });
}

namespace {

// A number followed by " '" and a label ("4 'Often") is the number alone.
QString withoutLabel(const QString& value)
{
    const qsizetype mark = value.indexOf(QLatin1String(" '"));
    if (mark >= 0) {
        const QString number = value.left(mark).trimmed();
        // The text before the mark must be numeric. "4 'Often" becomes "4", while "see 'Other" is
        // returned whole.
        if (Rt::isNumeric(number))
            return number;
    }
    return value;
}

} // namespace

bool DBImport::importTimeSubmitted()
{
    // The setting is read once and then kept, so a later change to it does not reach this object.
    // Without an entry the answer is no.
    if (!mImportTimeSubmitted)
        mImportTimeSubmitted
            = appProperties()
                  .GetValue(QStringLiteral("Enterprise"), QStringLiteral("Import time_submitted"), QStringLiteral("NO"))
                  .toUpper()
            == QLatin1String("YES");
    return *mImportTimeSubmitted;
}

// Brings the name into the questionnaire's form, so that "3-1" is looked up as "Q3_1", and adds
// the converted value. FieldName also serves as output: if a question is found, the caller gets
// back the name the value was stored under.
void DBImport::AddToRecord(FieldDictionary& RecordTable, QString& FieldName, const QString& Value)
{
    guarded(QStringLiteral("AddToRecord"), [&] {
        QString name = FieldName;
        name.replace(u'-', u'_');
        // The submission time belongs to no question, so it goes in under its own name, without
        // the Q and without conversion. With the setting off it is treated like any other field.
        if (importTimeSubmitted() && name == QLatin1String("time_submitted")) {
            RecordTable.Add(name, withoutLabel(Value));
            return;
        }
        if (!name.startsWith(u'Q'))
            name.prepend(u'Q');
        FieldTarget& target = targetOf(name);
        addConverted(RecordTable, target, Value);
        if (target.question)
            FieldName = target.name;
    });
}

void DBImport::addConverted(FieldDictionary& RecordTable, FieldTarget& target, const QString& value)
{
    // A field the questionnaire does not know is left out without an error.
    if (!target.question)
        return;
    RecordTable.Add(target.name, target.folded, convertedValue(target, value));
}

QString DBImport::convertedValue(FieldTarget& target, const QString& value)
{
    // The label goes before the lookup, so "4 'Often" and "4" share one cache entry.
    const QString plain = withoutLabel(value);
    const auto known = target.stored.constFind(plain);
    if (known != target.stored.constEnd())
        return *known;
    QString stored = target.question->FieldValue(target.name, plain);
    // Once the cache holds kCachedValues entries it stops growing; further values are still
    // converted, just not remembered. This bounds the memory for fields with free text, where
    // values seldom repeat.
    if (target.stored.size() < kCachedValues)
        target.stored.insert(plain, stored);
    return stored;
}

// Resolves a whole column ahead of its values. The name must be treated exactly as in AddToRecord,
// or the two would reach different fields. A null result marks a column without a target, whereas
// a target may still have a null question.
DBImport::FieldTarget* DBImport::columnTarget(const QString& name)
{
    try {
        QString field = name;
        field.replace(u'-', u'_');
        if (importTimeSubmitted() && field == QLatin1String("time_submitted"))
            return nullptr;
        if (!field.startsWith(u'Q'))
            field.prepend(u'Q');
        return &targetOf(field);
    } catch (const AppError&) {
        return nullptr; // AddToRecord reports it for every value, as it always does
    }
}

// Looks a name up in the questionnaire once and keeps the outcome, including that no question was
// found, so unknown columns are not searched for again with each record. A missing questionnaire
// throws before anything is kept.
DBImport::FieldTarget& DBImport::targetOf(const QString& name)
{
    auto found = mTargets.find(name);
    if (found != mTargets.end())
        return found->second;
    FieldTarget target;
    target.name = name;
    const std::shared_ptr<Questionnaire>& questionnaire = Survey ? Survey->GetQuestionnaire() : nullptr;
    if (!questionnaire)
        throw AppError(91, QStringLiteral("The survey has no questionnaire."));
    target.question = questionnaire->GetQuestion(name);
    if (target.question && target.question->XMLType() == QLatin1String("matrix")) {
        auto* matrix = dynamic_cast<IMatrixQuestion*>(target.question.get());
        // A matrix question supplies its own field name for the part that was asked for. The map
        // is still keyed by the name passed in, so the same spelling finds it again.
        if (matrix)
            target.name = matrix->FieldName(name);
    }
    // Folded after the name is final, and once per target, so that addConverted can pass it along
    // with each value.
    target.folded = target.name.toCaseFolded();
    return mTargets.emplace(name, std::move(target)).first->second;
}

bool DBImport::addRecord(FieldDictionary& RecordTable)
{
    // storeOf throws if there is no survey, which is why Survey can be used on the next line
    // without a test.
    IDataConnection& store = storeOf(Survey);
    const std::shared_ptr<Questionnaire>& questionnaire = Survey->GetQuestionnaire();
    const bool added = store.AddRecord(RecordTable, QString(), questionnaire.get());
    // Refused records are not counted.
    if (added)
        ++mAdded;
    return added;
}

bool DBImport::pollCancel()
{
    // The flag stays set once a cancel has been seen, so the loops over rows, messages and files
    // all stop, even after the progress box is gone.
    if (!mCancelled && mProgress && mProgress->cancelled())
        mCancelled = true;
    return mCancelled;
}

void DBImport::step(int64_t charactersRead)
{
    // Without a progress box there is nothing to report, and the import runs on unchanged.
    if (mProgress)
        mProgress->step(charactersRead, mTotalSize);
}
