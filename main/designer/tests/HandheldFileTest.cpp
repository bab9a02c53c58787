// The handheld survey file as the designer writes it with the program's own writer: Save As with
// the handheld type, and Send To a handheld user with the mail program's new message recorded.
#include "designer/tests/DesignerTestSupport.h"

#include "handheld/Fieldtally.h"
#include "host/Win1252.h"

#include <QImage>

using namespace DesignerTest;

namespace {

// A new message as the mail program was handed it.
struct SentMail {
    QString address;
    QString subject;
    QString body;
    QStringList attachments;
};

class HandheldFile : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        mTempBefore = appData().TempDir;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("temp")) + QLatin1Char('/');
        // The fixture puts the designer's services back after the test.
        DesignerServices& s = services();
        s.askSaveName = [this](const QString&) { return saveName; };
        s.writeHandheldFile = [this](Questionnaire& questionnaire, const QString& path) {
            return GenFieldtally(questionnaire, path, prompts());
        };
        s.sendMail = [this](const QString& address, const QString& subject, const QString& body,
                         const QStringList& attachments) {
            mails.append({ address, subject, body, attachments });
        };
    }
    void TearDown() override
    {
        appData().TempDir = mTempBefore;
        DesignerFixture::TearDown();
    }

    // A path in the test's root.
    static QString at(const QString& name) { return TestEnv::root() + QLatin1Char('/') + name; }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A designer whose Normal view holds a question, parsed, with the survey properties the
    // handheld file needs and a glossary whose term shows the picture, saved as a questionnaire file.
    QuestionnaireDesigner* typedWithGlossary(const QString& glossary)
    {
        QuestionnaireDesigner* w = newDesigner();
        EXPECT_TRUE(w->Af_OpenFile(QString()));
        w->TXNormal().setSelText(QStringLiteral("1. Age\n\tm Under 18\n\tm 18 or over"));
        w->QD_Parse();
        EXPECT_TRUE(w->questionnaire());
        WebProperties& p = *w->questionnaire()->Properties();
        p.AdminEmail = QStringLiteral("admin@example.org");
        p.ProjectID = QStringLiteral("P1");
        p.SurveyTitle = QStringLiteral("Our Survey");
        p.UseGlossary = true;
        p.GlossaryPath = glossary;
        EXPECT_TRUE(w->QD_FileSave(at(QStringLiteral("My Survey.que"))));
        prompts().clear();
        return w;
    }

    QString saveName;
    QList<SentMail> mails;

private:
    QString mTempBefore;
};

// Both ways write the whole file, its picture copied beside it under the project id's name; the
// message carries the file it wrote.
TEST_F(HandheldFile, SaveAsAndSendToWriteTheFileBesideItsPicture)
{
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("pictures"))));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("out"))));
    const QString picture = at(QStringLiteral("pictures/logo.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const QString glossary = at(QStringLiteral("terms.gls"));
    TestEnv::writeBytes(glossary,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Glossary><GlossaryItem term=\"Age\">Years of life"
        "<Image>"
            + picture.toUtf8() + "</Image></GlossaryItem></Glossary>");

    struct Case {
        const char* name;
        // Writes the file the designer's way and gives its path ("" when there is none).
        std::function<QString(QuestionnaireDesigner&)> write;
    };
    const QList<Case> cases = {
        { "Save As with the handheld type",
            [this](QuestionnaireDesigner& w) {
                saveName = at(QStringLiteral("out/survey.pml"));
                EXPECT_TRUE(w.QD_FileSave(QString()));
                EXPECT_TRUE(mails.isEmpty());
                return saveName;
            } },
        { "Send To a handheld user",
            [this](QuestionnaireDesigner& w) {
                prompts().queueChoice(6);
                w.QD_FileSend();
                EXPECT_EQ(prompts().lists().size(), 1);
                if (mails.size() != 1 || mails[0].attachments.size() != 1) {
                    ADD_FAILURE() << "one message with the file attached; messages: " << mails.size()
                                  << ", attachments: " << (mails.isEmpty() ? 0 : mails[0].attachments.size());
                    return QString();
                }
                const QString file = mails[0].attachments[0];
                EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("P1.PML"));
                EXPECT_TRUE(QFileInfo(file).absolutePath().startsWith(appData().TempDir));
                EXPECT_TRUE(mails[0].body.startsWith(QLatin1String("From your Pocket PC:")));
                return file;
            } },
    };
    ASSERT_TRUE(emailInstructions(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireDesigner* w = typedWithGlossary(glossary);
        mails.clear();
        TestEnv::clearDiagnostics();
        const QString file = c.write(*w);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(prompts().messages().size(), 0) << TestEnv::diagnostics().toStdString();

        const QByteArray written = bytes(file);
        ASSERT_TRUE(written.endsWith("\r\n")) << written.toStdString();
        const QStringList lines = Win1252::decode(written.chopped(2)).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 3) << written.toStdString();
        EXPECT_EQ(lines.mid(0, 3), QStringList({ "SV:6.0", "SI:P1", "ST:Our Survey" }));
        // The glossary with its picture under the new name, and the question that uses it.
        const qsizetype glossaryAt = lines.indexOf(QStringLiteral("GC:1"));
        ASSERT_GE(glossaryAt, 3) << written.toStdString();
        EXPECT_EQ(lines.mid(glossaryAt, 17),
            QStringList({ "GC:1", "GW:Age", "GD:Years of life", "GI:P1001.png", "QC:1", "QH:Q1", "QX:single", "QB:Age",
                "QN:(Click here to choose)", "QA:radio", "QL:0", "CC:2", "CL:Under 18", "CB:1", "CL:18 or over", "CB:2",
                "QG:1" }))
            << written.toStdString();
        const QString folder = QFileInfo(file).absolutePath();
        EXPECT_EQ(bytes(folder + QStringLiteral("/P1001.png")), bytes(picture)) << "the picture beside the file";
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/logo.png")));
    }
}

// The whole survey of the handheld writer's golden file, opened from its questionnaire file and
// saved with the handheld type, gives the golden file's bytes.
TEST_F(HandheldFile, SavesAWholeSurveyAsTheGoldenFile)
{
    const QString data = QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../handheld/tests/data")) + '/';
    const QString que = at(QStringLiteral("whole-survey.que"));
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("whole-survey.que"), que));
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(que));
    ASSERT_TRUE(w->questionnaire());
    w->questionnaire()->Properties()->GlossaryPath = data + QStringLiteral("whole-survey.gls");
    saveName = at(QStringLiteral("whole.pml"));
    ASSERT_TRUE(w->QD_FileSave(QString()));
    EXPECT_EQ(prompts().messages().size(), 0) << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(
        QString::fromLatin1(bytes(saveName)), QString::fromLatin1(bytes(data + QStringLiteral("whole-survey.pml"))));
}

} // namespace
