// The questionnaire file, the user's defaults "user.xml", the dated backup file and the
// construction of a new questionnaire from the defaults.
//
// Backup file: root "Backup" with one "Version" child per kept version in the order of saving;
// each carries the attribute date (local date and time of the save, "yyyy-MM-dd HH:mm:ss") and
// holds one "Questionnaire" element. It lives in the backup folder under the saved file's base
// name and ".xml", so questionnaires named alike in different folders share one backup file.
#include "model/Questionnaire.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/QuestionBase.h"
#include "model/QuestionRegistry.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireReading.h"
#include "model/ScannerServices.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QLatin1String kCrLf("\r\n");
// The newest file version this program reads and the one it writes.
constexpr int kFileVersion = 6;
// Files of this version carried an empty text block after every question implicitly.
constexpr int kTextBlockVersion = 5;

QString productName()
{
    return appBranding().ProductNameShort.isEmpty() ? QStringLiteral("Quorvex") : appBranding().ProductNameShort;
}

// Appends what a writer made; a writer that failed has reported itself and gives null, which
// fails the whole document.
void appendWritten(::XmlNode parent, const ::XmlNode& child, const QString& what)
{
    if (child.isNull())
        throw AppError(91, what + QLatin1String(" could not be written."));
    parent.appendChild(child);
}

// The questionnaire's validation messages, one per "Message" child: its name attribute as key,
// its text as the message. A message without a name, a second message of one name, or a child
// that is not an element is reported and skipped; the others are kept, so one damaged entry
// cannot lose the user's own texts (the whole list would be gone, the defaults back at the next
// opening).
TextDictionary readValidationMessages(const ::XmlNode& element)
{
    TextDictionary messages;
    for (const ::XmlNode& child : element.childNodes()) {
        QString problem;
        if (!child.isElement()) {
            problem = QStringLiteral("The validation messages hold a node that is not an element.");
        } else if (child.name() == QLatin1String("Message")) {
            const std::optional<QString> name = child.attribute(QStringLiteral("name"));
            if (!name)
                problem = QStringLiteral("A validation message has no name attribute.");
            else if (messages.Exists(*name))
                problem = QLatin1String("The validation message \"") + *name + QLatin1String("\" is given twice.");
            else
                messages.Add(*name, XML_GetText(child, QString()));
        }
        if (!problem.isEmpty())
            Debug_Log(94, problem + QLatin1String(" It is skipped."), QStringLiteral("XmlLoadDocument"));
    }
    return messages;
}

const AnswerParts& answerParts()
{
    const AnswerParts& parts = QuestionRegistry::answerParts();
    if (!parts.readInputTypes || !parts.writeInputTypes || !parts.readImage || !parts.writeImage)
        throw AppError(91, QStringLiteral("The answer classes are not registered."));
    return parts;
}

// The whole leading number of the version attribute; the current version when the attribute is
// missing or empty. A version that starts with no digit is not a questionnaire's.
int fileVersion(const ::XmlNode& root)
{
    const QString text = root.attribute(QStringLiteral("version")).value_or(QString());
    if (text.isEmpty())
        return kFileVersion;
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        throw AppError(13, QLatin1String("The questionnaire's version \"") + text + QLatin1String("\" is no number."));
    // Any number of more than nine digits is newer than every version there is.
    return digits > 9 ? std::numeric_limits<int>::max() : text.left(digits).toInt();
}

// Whether the file lies in a templates folder (the user's, or the installation's that it
// mirrors); the paths compared canonical, so that links and ".." do not hide a template.
bool isTemplatePath(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString& templates :
        { appData().TemplatesDir, HostPaths::installDataDir() + QLatin1String("/Templates") }) {
        const QString folder = QFileInfo(templates).canonicalFilePath();
        if (!folder.isEmpty() && file.startsWith(folder + u'/'))
            return true;
    }
    return false;
}

// A backup file that cannot be read is moved aside under a name of its own, so that neither
// this save nor any later one fails on it and its versions are not lost.
QString setAside(const QString& backupPath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = backupPath + QLatin1String(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = backupPath + QLatin1String(".unreadable-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(backupPath, aside))
        throw AppError(Rt::ErrPathFileAccess,
            QLatin1String("The backup file ") + backupPath
                + QLatin1String(" cannot be read and cannot be moved aside."));
    return aside;
}

// Appends the saved document's Questionnaire element as a dated Version to the backup file.
void appendVersion(Prompter& prompts, const QString& savedPath, XmlDocument& saved, const QString& charset)
{
    const QString folder = appData().BackupDir;
    if (!QDir().mkpath(folder))
        throw AppError(
            Rt::ErrPathFileAccess, QLatin1String("The backup folder ") + folder + QLatin1String(" cannot be made."));
    const QString backupPath = Questionnaire::BackupFile(savedPath);

    XmlDocument backup;
    ::XmlNode root;
    if (QFileInfo::exists(backupPath)) {
        if (backup.load(backupPath) && backup.documentElement().name() == QLatin1String("Backup")) {
            root = backup.documentElement();
        } else {
            const QString aside = setAside(backupPath);
            Debug_Log(Rt::ErrPathFileAccess,
                QLatin1String("The backup file could not be read and was moved to ") + aside,
                QStringLiteral("XmlSave"));
            prompts.message({ QLatin1String("The questionnaire was saved, but its backup file could not be read.")
                    + kCrLf + kCrLf + QLatin1String("The old backup file was moved to:") + kCrLf + aside + kCrLf + kCrLf
                    + QLatin1String("A new backup file was started."),
                QStringLiteral("Questionnaire Backup"), PromptIcon::Warning });
        }
    }
    if (root.isNull()) {
        backup = XML_NewDocument(charset);
        root = backup.appendChild(backup.createElement(QStringLiteral("Backup")));
    }
    ::XmlNode version = backup.createElement(QStringLiteral("Version"));
    version.setAttribute(
        QStringLiteral("date"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    version.appendChild(saved.documentElement());
    root.appendChild(version);
    backup.save(backupPath);
}

QString failureText(const std::exception& e)
{
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return app->text();
    return QString::fromLocal8Bit(e.what());
}

// Empty when the element, written into a questionnaire file, keeps every name; else why not.
QString unwritableNameProblem(const ::XmlNode& element)
{
    XmlDocument document = XML_NewDocument(QString());
    document.appendChild(element);
    try {
        document.toBytes();
    } catch (const std::exception& e) {
        return failureText(e);
    }
    return QString();
}

} // namespace

QString Questionnaire::BackupFile(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const QString whole = canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QDir(appData().BackupDir)
        .filePath(QFileInfo(whole).completeBaseName() + u'-' + QString::fromLatin1(hash) + QLatin1String(".xml"));
}

std::shared_ptr<Questionnaire> Questionnaire::New(Prompter& prompts, const QuestionnaireServices& services)
{
    auto questionnaire = std::make_shared<Questionnaire>(services);
    questionnaire->applyUserDefaults(prompts);
    return questionnaire;
}

namespace {

// Reads the user's defaults "user.xml", else the installation's defaults and their language.
void loadUserDefaults(Prompter& prompts, Questionnaire& q)
{
    const QString user = appData().UserFile(QStringLiteral("user.xml"));
    if (QFileInfo(user).isFile()) {
        q.XmlLoad(prompts, user);
        return;
    }
    const QString defaults = appData().SettingsFile(QStringLiteral("default.xml"));
    if (QFileInfo(defaults).isFile()) {
        q.XmlLoad(prompts, defaults);
        q.LoadLanguageSettings(prompts, q.Properties()->Language);
        return;
    }
    prompts.message({ QLatin1String("The default questionnaire settings file is missing.") + kCrLf
            + QLatin1String("Please verify that ") + productName() + QLatin1String(" was installed correctly."),
        QStringLiteral("Questionnaire Error"), PromptIcon::Warning });
}

} // namespace

void Questionnaire::applyUserDefaults(Prompter& prompts)
{
    // In the scanner variant a new questionnaire is a new scanner survey: new settings with a
    // new survey id, whose response table is named after it. The user's defaults replace the
    // settings with their own, which get an id of their own, so the table is named last.
    const ScannerServices& scanner = *mServices.scanner;
    const bool scannerSurvey = appData().IsDOZedorid && scanner.NewScannerProperties;
    if (scannerSurvey)
        mScannerProperties = scanner.NewScannerProperties();
    loadUserDefaults(prompts, *this);
    if (scannerSurvey && mScannerProperties && scanner.SurveyID)
        Properties()->setTableName(QLatin1String("T") + scanner.SurveyID(*this));
}

void Questionnaire::LoadLanguageSettings(Prompter& prompts, const QString& language)
{
    QString file = appData().Language(language + QLatin1String(".xml"));
    if (language.isEmpty() || !QFileInfo(file).isFile())
        file = appData().Language(QStringLiteral("English (U.S.).xml"));
    if (!QFileInfo(file).isFile()) {
        prompts.message({ QLatin1String("The default questionnaire language file is missing.") + kCrLf
                + QLatin1String("Please verify that ") + productName() + QLatin1String(" was installed correctly."),
            QStringLiteral("Questionnaire Error"), PromptIcon::Warning });
        return;
    }
    XmlLoad(prompts, file);
    // A fill-in question handed itself only binds its text fields to the input types now held.
    for (const auto& entry : *Questions())
        if (entry.item->XMLType() == QLatin1String("text"))
            entry.item->AddProperties(*entry.item);
}

::XmlNode Questionnaire::XmlCreateRootElement(XmlDocument& document, bool all)
{
    return guarded(QStringLiteral("XmlCreateRootElement"), ::XmlNode(), [&] {
        ::XmlNode root = document.createElement(QStringLiteral("Questionnaire"));
        root.setAttribute(QStringLiteral("version"), QString::number(kFileVersion));
        if (!Header.isEmpty())
            root.appendChild(XML_NewTextElement(document, QStringLiteral("Header"), Header));
        if (!Footer.isEmpty())
            root.appendChild(XML_NewTextElement(document, QStringLiteral("Footer"), Footer));
        appendWritten(root, Properties()->XmlNode(document, all), QStringLiteral("The web properties"));
        appendWritten(root, Labels()->XmlNode(document), QStringLiteral("The web labels"));
        // In the scanner variant the settings are written from their object, the survey's own
        // values (id, dates, lists) only into questionnaire files, not into the user's defaults.
        // Elsewhere the element a file held is written back as read, and the defaults file never
        // gets it.
        const ScannerServices& scanner = *mServices.scanner;
        if (appData().IsDOZedorid && mScannerProperties && scanner.ScannerPropertiesNode)
            appendWritten(root, scanner.ScannerPropertiesNode(*mScannerProperties, document, all),
                QStringLiteral("The scanner survey settings"));
        else if (!mScannerElement.isNull() && (all || appData().IsDOZedorid))
            root.appendChild(mScannerElement);
        if (mValidationMessages) {
            ::XmlNode messages = root.appendElement(QStringLiteral("ValidationMessages"));
            XML_SaveDictionary(document, messages, QStringLiteral("Message"), *mValidationMessages);
        }
        if (mInputTypes)
            appendWritten(
                root, answerParts().writeInputTypes(*mInputTypes, document), QStringLiteral("The input types"));
        return root;
    });
}

std::optional<XmlDocument> Questionnaire::XmlSaveDocument()
{
    return guarded(
        QStringLiteral("XmlSaveDocument"), std::optional<XmlDocument>(), [&]() -> std::optional<XmlDocument> {
            XmlDocument document = XML_NewDocument(Labels()->Charset);
            ::XmlNode root = XmlCreateRootElement(document, true);
            if (root.isNull())
                throw AppError(91, QStringLiteral("The questionnaire's settings could not be written."));
            for (const auto& entry : *Branches())
                appendWritten(root, entry.item->XmlNode(document), QStringLiteral("A skip-logic rule"));
            for (const auto& entry : *Triggers())
                appendWritten(root, entry.item->XmlNode(document), QStringLiteral("A trigger"));
            for (const auto& entry : *PageElements())
                appendWritten(root, entry.item->XmlNode(document), QStringLiteral("A page element"));
            if (!Images()->isEmpty()) {
                const AnswerParts& parts = answerParts();
                for (const auto& entry : *Images())
                    appendWritten(root, parts.writeImage(*entry.item, document), QStringLiteral("An image"));
            }
            document.appendChild(root);
            return document;
        });
}

bool Questionnaire::XmlSave(Prompter& prompts, const QString& path, bool keepVersion)
{
    std::optional<XmlDocument> document;
    try {
        document = XmlSaveDocument();
        if (!document)
            throw AppError(91, QStringLiteral("The questionnaire could not be written."));
        // Written to a temporary file and renamed over the old one: a failure leaves it whole.
        document->save(path);
    } catch (const std::exception& e) {
        // The box is the report: the user learns that the file was not saved and why.
        prompts.message({ QLatin1String("Error saving the questionnaire: ") + kCrLf + failureText(e),
            QStringLiteral("Questionnaire Error"), PromptIcon::Critical });
        return false;
    }
    if (keepVersion) {
        // The questionnaire is saved: a backup that fails is told on its own and does not undo
        // that, nor keep the defaults from being written.
        try {
            appendVersion(prompts, path, *document, Labels()->Charset);
        } catch (const std::exception& e) {
            const QString text = failureText(e);
            Debug_Log(Rt::ErrPathFileAccess, text, QStringLiteral("XmlSave"));
            prompts.message({ QLatin1String("The questionnaire was saved, but its dated version could not be kept: ")
                    + kCrLf + text,
                QStringLiteral("Questionnaire Backup"), PromptIcon::Warning });
        }
    }
    XmlSaveUserSettings();
    return true;
}

void Questionnaire::XmlSaveUserSettings()
{
    guarded(QStringLiteral("XmlSaveUserSettings"), [&] {
        XmlDocument document = XML_NewDocument(Labels()->Charset);
        const ::XmlNode root = XmlCreateRootElement(document, false);
        if (root.isNull())
            throw AppError(91, QStringLiteral("The questionnaire's settings could not be written."));
        document.appendChild(root);
        document.save(appData().UserFile(QStringLiteral("user.xml")));
    });
}

bool Questionnaire::XmlLoad(Prompter& prompts, const QString& path)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        XmlDocument document;
        // A missing or unreadable file arrives as a document without a root element, whose
        // parse error says why.
        document.load(path);
        return XmlLoadDocument(prompts, document, isTemplatePath(path));
    });
}

void Questionnaire::addLoadedQuestion(const std::shared_ptr<QuestionBase>& question, QStringList& renamed)
{
    const QString heading = question->Heading();
    if (!heading.isEmpty() && Questions()->ExistsKey(heading)) {
        AddQuestion(question);
        renamed.append(heading + QLatin1String(" -> ") + question->Heading());
        return;
    }
    // Read as the file has it: a long or empty heading stays as it is.
    question->setParent(weak_from_this().lock());
    Questions()->Add(question, heading);
    PageElements()->Add(question);
}

bool Questionnaire::XmlLoadDocument(Prompter& prompts, const XmlDocument& document, bool isTemplate)
{
    const QuestionnaireReading reading(*this);
    mLoadError.clear();
    // The file's path, for the messages that refuse it.
    const QString path
        = document.parseError().url.isEmpty() ? QString() : QUrl(document.parseError().url).toLocalFile();
    try {
        const ::XmlNode root = document.documentElement();
        if (root.isNull()) {
            Questionnaire_TellCannotOpen(prompts, path, Questionnaire_ParseProblem(document.parseError()));
            return false;
        }
        if (root.name() != QLatin1String("Questionnaire")) {
            Questionnaire_TellCannotOpen(prompts, path,
                QLatin1String("It is not a questionnaire: it holds a document of another kind (\"") + root.name()
                    + QLatin1String("\")."));
            return false;
        }
        const int version = fileVersion(root);
        if (version > kFileVersion) {
            Questionnaire_TellCannotOpen(prompts, path,
                QLatin1String("It was made with a newer version of ") + productName() + QLatin1String(".") + kCrLf
                    + kCrLf + QLatin1String("Please contact ") + appBranding().CompanyNameShort
                    + QLatin1String(" for information about upgrading your software."));
            return false;
        }

        // The scanner settings are written back as the file has them, and a questionnaire file is
        // always written in windows-1252: a name that set cannot hold would make every save fail,
        // so such a file is refused before anything of it is taken over.
        for (const ::XmlNode& scanner : root.childElements(QStringLiteral("ScannerProperties"))) {
            const QString problem = unwritableNameProblem(scanner);
            if (!problem.isEmpty()) {
                Questionnaire_TellCannotOpen(prompts, path,
                    QLatin1String("Its scanner settings use a name that a questionnaire file cannot hold, so it "
                                  "could never be saved again.")
                        + kCrLf + kCrLf + problem);
                return false;
            }
        }

        QStringList renamed;
        // Renamed questions are told also when a later element ends the reading.
        struct RenamedTold {
            Prompter& prompts;
            QStringList& list;
            ~RenamedTold()
            {
                if (list.isEmpty())
                    return;
                prompts.message(
                    { QLatin1String("These questions repeat the heading of an earlier question and were renamed:")
                            + kCrLf + kCrLf + list.join(kCrLf),
                        QStringLiteral("Questionnaire Warning"), PromptIcon::Warning });
            }
        } told { prompts, renamed };

        for (::XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                throw AppError(13, QStringLiteral("The questionnaire holds a node that is not an element."));
            const QString name = child.name();
            if (name == QLatin1String("WebProperties")) {
                if (!isTemplate)
                    Properties()->XmlLoad(child, *mServices.webEnvironments);
            } else if (name == QLatin1String("WebLabels")) {
                if (!isTemplate)
                    Labels()->XmlLoad(child);
            } else if (name == QLatin1String("Question")) {
                const QString type = child.attribute(QStringLiteral("type")).value_or(QString());
                const std::shared_ptr<QuestionBase> question = QuestionFactory(type);
                if (!question)
                    throw AppError(
                        13, QLatin1String("The question type \"") + type + QLatin1String("\" is not known."));
                question->XmlLoad(child);
                addLoadedQuestion(question, renamed);
                if (version == kTextBlockVersion)
                    AddTextBlock();
            } else if (name == QLatin1String("Section")) {
                auto section = std::make_shared<SectionHeading>();
                section->XmlLoad(child);
                PageElements()->Add(section);
            } else if (name == QLatin1String("TextBlock")) {
                auto block = std::make_shared<TextBlock>();
                block->XmlLoad(child);
                PageElements()->Add(block);
            } else if (name == QLatin1String("PageBreak")) {
                AddPageBreak();
            } else if (name == QLatin1String("Comment")) {
                auto comment = std::make_shared<Comment>();
                comment->XmlLoad(child);
                PageElements()->Add(comment);
            } else if (name == QLatin1String("Branch")) {
                auto branch = std::make_shared<Branch>();
                branch->XmlLoad(child);
                Branches()->Add(branch);
            } else if (name == QLatin1String("Trigger")) {
                auto trigger = std::make_shared<Trigger>();
                trigger->XmlLoad(child);
                Triggers()->Add(trigger);
            } else if (name == QLatin1String("Image")) {
                const QuestionRegistry::ImageMaker make = QuestionRegistry::imageMaker();
                if (!make)
                    throw AppError(91, QStringLiteral("No image class is registered."));
                const std::shared_ptr<ISurveyImage> image = make(QString());
                answerParts().readImage(*image, child);
                Images()->Add(image);
            } else if (name == QLatin1String("Header")) {
                Header = XML_GetText(child, QString());
            } else if (name == QLatin1String("Footer")) {
                Footer = XML_GetText(child, QString());
            } else if (name == QLatin1String("ScannerProperties")) {
                // Kept as read (a copy in a document of its own) and written back on save where
                // the settings are not read; in the scanner variant new settings read it.
                XmlDocument own;
                mScannerElement = own.appendChild(child);
                const ScannerServices& scanner = *mServices.scanner;
                if (appData().IsDOZedorid && scanner.ReadScannerProperties)
                    mScannerProperties = scanner.ReadScannerProperties(child);
            } else if (name == QLatin1String("ValidationMessages")) {
                if (!isTemplate) {
                    mValidationMessages = std::make_shared<TextDictionary>(readValidationMessages(child));
                }
            } else if (name == QLatin1String("Types")) {
                if (!isTemplate)
                    mInputTypes = answerParts().readInputTypes(child);
            } else {
                prompts.message(
                    { QLatin1String("Invalid node in the ") + productName() + QLatin1String(" questionnaire file.")
                            + kCrLf + kCrLf + name + kCrLf + document.parseError().url,
                        QStringLiteral("Questionnaire Error"), PromptIcon::Warning });
            }
        }
        // In the scanner variant every questionnaire is a scanner survey: one read from a file
        // that holds no settings gets new ones.
        const ScannerServices& scanner = *mServices.scanner;
        if (appData().IsDOZedorid && !mScannerProperties && scanner.NewScannerProperties)
            mScannerProperties = scanner.NewScannerProperties();
        return true;
    } catch (const std::exception& e) {
        mLoadError = failureText(e);
        if (mLoadError.isEmpty())
            mLoadError = Rt::errorText(13);
        Debug_Log(dynamic_cast<const AppError*>(&e) ? static_cast<const AppError&>(e).number() : 51, mLoadError,
            QStringLiteral("XmlLoadDocument"));
        return false;
    }
}
