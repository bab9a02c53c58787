/*
 * Builds a fixed questionnaire of 27 questions giving 75 response columns, and makes repeatable
 * random records for it. The constructor fills parallel lists of names, PSPP formats and kinds; a
 * column's kind then picks the pool of values its cells are drawn from. The writers put the same
 * records into a tab-separated file, or into a CSV file with a PSPP script and a second CSV of the
 * values the export should give. The CSV reader undoes the quoting used there, and the last
 * functions supply a questionnaire with callbacks and services that need no user.
 */
#include "SpssBenchSurvey.h"

#include "answers/ChoiceList.h"
#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpening.h"
#include "model/ScannerServices.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "websettings/WebEnvironment.h"

#include <QFile>
#include <QStringList>
#include <random>
#include <vector>

namespace {
enum class Kind { Code, Tick, Essay, Whole, Number, Text };
} // namespace

// fields, psppFormats and kinds run in step: index i means the same column in all three, so
// whatever adds a column must append to each of them.
struct SpssBenchSurvey::Data {
    std::shared_ptr<Questionnaire> questionnaire = std::make_shared<Questionnaire>(benchServices());
    QStringList fields;
    QStringList psppFormats; // the input format of each column for PSPP
    std::vector<Kind> kinds; // the kind of each column
    // The fixed seed gives every new survey the same sequence of draws, which lets separate
    // surveys produce identical records.
    std::mt19937 random { 36 };
};

namespace {

// The values of each kind, shared by the records.
const QStringList& pool(Kind kind)
{
    // An empty string stands for an unanswered field. Draws are spread evenly over a list, so
    // about one code in six and one tick in three is blank.
    static const QStringList codes = { "1", "2", "3", "4", "5", "" };
    static const QStringList ticks = { "0", "1", "" };
    // The commas, quotes and non-ASCII letters put the CSV quoting and the UTF-8 encoding to use.
    // No value in these pools may hold a tab or a line break, because writeTsv joins cells without
    // quoting.
    static const QStringList essays
        = { "", "Fine, thanks.", QStringLiteral("It was \"great\", really; I'd come again."), QString(120, u'x'),
              QStringLiteral("Gut — danke schön") };
    static const QStringList wholes = { "", "0", "17", "250", "-3", "100000" };
    static const QStringList numbers = { "", "1.5", "1250.75", "-0.25", "99" };
    static const QStringList texts = { "", "Smith", "London", "n/a", "Ünïcode ✓" };
    switch (kind) {
    case Kind::Code:
        return codes;
    case Kind::Tick:
        return ticks;
    case Kind::Essay:
        return essays;
    case Kind::Whole:
        return wholes;
    case Kind::Number:
        return numbers;
    case Kind::Text:
        break;
    }
    return texts;
}

// The value as the export writes it with the default settings: an empty answer becomes the
// missing value, an unticked choice 0.
QString asExported(Kind kind, const QString& value)
{
    // An empty code, number or text becomes 99999999, an empty tick becomes 0, and an answer such
    // as "1.5" passes through unchanged.
    if (!value.isEmpty())
        return value;
    return kind == Kind::Tick ? QStringLiteral("0") : QStringLiteral("99999999");
}

QByteArray csvLine(const QStringList& cells)
{
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        // Quoting every cell keeps commas inside a value from splitting it; inner quotes are
        // doubled, so "great" within an answer is written as ""great"". An empty cell becomes a
        // bare pair of quotes.
        line += '"' + cells.at(i).toUtf8().replace('"', "\"\"") + '"';
    }
    return line + '\n';
}

} // namespace

SpssBenchSurvey::SpssBenchSurvey()
    : d(std::make_unique<Data>())
{
    Questionnaire& questionnaire = *d->questionnaire;
    QStringList& fields = d->fields;
    QStringList& psppFormats = d->psppFormats;
    std::vector<Kind>& kinds = d->kinds;
    // The two input types are shared by the fill-in fields below, so changing one here changes
    // every field that points to it.
    auto numberType = std::make_shared<InputType>();
    numberType->XMLType = QStringLiteral("int");
    numberType->FieldCode = QStringLiteral("N");
    auto floatType = std::make_shared<InputType>();
    floatType->XMLType = QStringLiteral("float");
    floatType->FieldCode = QStringLiteral("F");

    // The number runs on through the four loops: choose-one questions get 1 to 10, choose-many 11
    // to 15, essays 16 to 20 and fill-ins 21 to 27.
    int heading = 0;
    for (int i = 0; i < 10; ++i) {
        auto q = QChooseOne::create();
        q->setHeading(QString::number(++heading));
        q->setBody(QStringLiteral("Choose <b>one</b> of these, question ") + QString::number(heading));
        for (int c = 1; c <= 5; ++c)
            q->ChoiceList()->AddChoice(QStringLiteral("Choice ") + QString::number(c), int16_t(c));
        questionnaire.AddQuestion(q);
        fields << q->XmlHeading();
        psppFormats << QStringLiteral("F8.0");
        kinds.push_back(Kind::Code);
    }
    for (int i = 0; i < 5; ++i) {
        auto q = QChooseMany::create();
        q->setHeading(QString::number(++heading));
        q->setBody(QStringLiteral("Choose any"));
        for (int c = 1; c <= 5; ++c) {
            q->ChoiceList()->AddChoice(QStringLiteral("Option ") + QString::number(c), int16_t(c));
            // A choose-many question takes one column for each choice, its heading followed by _1
            // to _5, so these five questions give 25 columns.
            fields << q->XmlHeading() + u'_' + QString::number(c);
            psppFormats << QStringLiteral("F8.0");
            kinds.push_back(Kind::Tick);
        }
        questionnaire.AddQuestion(q);
    }
    for (int i = 0; i < 5; ++i) {
        auto q = QEssay::create();
        q->setHeading(QString::number(++heading));
        q->setBody(QStringLiteral("Tell us more"));
        questionnaire.AddQuestion(q);
        fields << q->XmlHeading();
        psppFormats << QStringLiteral("A255");
        kinds.push_back(Kind::Essay);
    }
    for (int i = 0; i < 7; ++i) {
        auto q = QFillIn::create();
        q->setHeading(QString::number(++heading));
        q->setBody(QStringLiteral("About you"));
        auto topics = std::make_shared<CoreCollection>();
        for (int f = 1; f <= 5; ++f) {
            auto field = std::make_shared<TextResponse>();
            field->Label = QStringLiteral("Field ") + QString::number(f);
            // Fields 1 and 2 are whole numbers, 3 is a number with decimals, and 4 and 5 are text,
            // which get no input type set.
            const Kind kind = f <= 2 ? Kind::Whole : f == 3 ? Kind::Number : Kind::Text;
            if (kind == Kind::Whole)
                field->setInputType(numberType);
            else if (kind == Kind::Number)
                field->setInputType(floatType);
            topics->Add(QVariant::fromValue(field));
            fields << q->XmlHeading() + u'_' + QString::number(f);
            psppFormats << (kind == Kind::Text ? QStringLiteral("A255") : QStringLiteral("F12.2"));
            kinds.push_back(kind);
        }
        q->setTopics(topics);
        questionnaire.AddQuestion(q);
    }
}

// The move and the destructor are defined here, where Data is complete. A moved-from survey has no
// Data left, so its methods must not be called.
SpssBenchSurvey::SpssBenchSurvey(SpssBenchSurvey&&) noexcept = default;
SpssBenchSurvey::~SpssBenchSurvey() = default;

// The survey keeps ownership; a caller that wraps this reference in a pointer of its own must not
// delete it and must not outlive the survey.
Questionnaire& SpssBenchSurvey::questionnaire() const
{
    return *d->questionnaire;
}

const QList<QString>& SpssBenchSurvey::fields() const
{
    return d->fields;
}

QList<QString> SpssBenchSurvey::columnValues(int column) const
{
    // A column outside 0 to 74 makes at() throw; a negative one turns into a huge index and throws
    // too.
    return pool(d->kinds.at(size_t(column)));
}

bool SpssBenchSurvey::numericColumn(int column) const
{
    const Kind kind = d->kinds.at(size_t(column));
    return kind != Kind::Essay && kind != Kind::Text;
}

// Takes one draw per column, in column order, and moves the generator on, so a record's content
// depends on how many were made before it.
void SpssBenchSurvey::nextRecord(QList<QString>& row)
{
    row.clear();
    row.reserve(qsizetype(d->kinds.size()));
    for (Kind kind : d->kinds) {
        const QStringList& values = pool(kind);
        // The remainder keeps the index within the list: a draw of 38 for a code gives 38 % 6 = 2,
        // the value "3".
        row << values.at(int(d->random() % uint32_t(values.size())));
    }
}

bool SpssBenchSurvey::writeTsv(int count, const QString& path) const
{
    // A survey of its own, whose records start from the first.
    SpssBenchSurvey survey;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = out.write(QStringList(d->fields).join(u'\t').toUtf8() + '\n') > 0;
    QStringList row;
    for (int r = 0; ok && r < count; ++r) {
        survey.nextRecord(row);
        // Even a row of blanks has its tabs and line end, so a result of 0 or less can only mean a
        // failed write.
        ok = out.write(row.join(u'\t').toUtf8() + '\n') > 0;
    }
    return ok;
}

bool SpssBenchSurvey::writeFiles(int count, const QString& csvPath, const QString& syntaxPath,
    const QString& psppSavPath, const QString& expectedPath) const
{
    // A survey of its own, whose records start from the first.
    SpssBenchSurvey survey;
    QFile csv(csvPath);
    QFile expected(expectedPath);
    if (!csv.open(QIODevice::WriteOnly) || !expected.open(QIODevice::WriteOnly))
        return false;
    bool ok = csv.write(csvLine(d->fields)) > 0 && expected.write(csvLine(d->fields)) > 0;
    QStringList row;
    for (int r = 0; ok && r < count; ++r) {
        survey.nextRecord(row);
        // The raw record has to be written before the loop below replaces its cells in place with
        // their exported form.
        ok = csv.write(csvLine(row)) > 0;
        for (qsizetype c = 0; c < row.size(); ++c)
            row[c] = asExported(d->kinds[size_t(c)], row.at(c));
        ok = ok && expected.write(csvLine(row)) > 0;
    }
    QStringList variables;
    for (qsizetype i = 0; i < d->fields.size(); ++i)
        variables << d->fields.at(i) + u' ' + d->psppFormats.at(i);
    // FIRSTCASE=2 skips the header line of names. The three texts are filled in by a single arg
    // call, so a percent sign and digit inside a path is not taken for a placeholder.
    const QString syntax = QStringLiteral("GET DATA /TYPE=TXT /FILE='%1' /ENCODING='UTF-8' /ARRANGEMENT=DELIMITED "
                                          "/FIRSTCASE=2 /DELIMITERS=\",\" /QUALIFIER='\"'\n /VARIABLES=%2.\n"
                                          "SAVE OUTFILE='%3'.\n")
                               .arg(csvPath, variables.join(u' '), psppSavPath);
    QFile script(syntaxPath);
    // Flushing brings out write errors still held in the buffers, and the script is only created
    // once both record files are complete.
    return ok && csv.flush() && expected.flush() && script.open(QIODevice::WriteOnly)
        && script.write(syntax.toUtf8()) > 0;
}

// Expects one record without its line feed, which would otherwise end up in the last cell.
// Carriage returns are dropped outside quotes and kept inside them.
void parseSpssBenchCsvLine(const QByteArray& line, QList<QString>& row)
{
    row.clear();
    QByteArray cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one and the second is skipped; a single
            // quote ends the quoted part. So "a ""b""" reads as a "b".
            if (c != '"')
                cell += c;
            else if (i + 1 < line.size() && line.at(i + 1) == '"')
                cell += line.at(++i);
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << QString::fromUtf8(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added here; an empty line therefore gives one empty
    // cell.
    row << QString::fromUtf8(cell);
}

std::shared_ptr<const QuestionnaireOpening> benchOpening()
{
    // The callbacks do no work and answer false or an empty string, so opening, saving or choosing
    // a file through them has no effect.
    return std::make_shared<const QuestionnaireOpening>(QuestionnaireOpening {
        .convertQueToQml = [](const QString&, const QString&) { return false; },
        .backupOldVersionFiles = [](const QString&) { return false; },
        .fileSave = [](const QString&, const QString&, const QString&, const QString&) { return QString(); },
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .addToRecent = [](const QString&) {},
        .services = benchServices(),
    });
}

QuestionnaireServices benchServices()
{
    return benchServices(ScannerServices {});
}

QuestionnaireServices benchServices(ScannerServices scanner)
{
    ScriptedPrompter quiet; // no user: what the reading tells goes nowhere
    auto environments = std::make_shared<WebEnvironmentManager>();
    // The environments are set up before the pointer is moved into the result, after which the
    // local one is empty. Each call makes a manager of its own.
    environments->ReInit(quiet);
    return QuestionnaireServices {
        .scanner = std::make_shared<const ScannerServices>(std::move(scanner)),
        .webEnvironments = std::move(environments),
    };
}
