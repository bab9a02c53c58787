// The saved versions of a questionnaire: what the backup file lists, what the user is told when
// there is nothing to list, and a version loaded as a document of its own.
#include "FileTestSupport.h"

#include "host/AppEnvironment.h"
#include "model/QuestionnaireVersions.h"

#include <QFile>

using namespace FileTest;

namespace {

class QuestionnaireVersionsTest : public FileFixture {
protected:
    // The rich fixture saved three times with a kept version, its header "first", "second" and
    // "third"; the bytes of each save are kept.
    std::shared_ptr<Questionnaire> savedThrice()
    {
        auto q = blank();
        EXPECT_TRUE(q->XmlLoad(prompts(), fixturePath("rich.que")));
        for (const char* header : { "first", "second", "third" }) {
            q->Header = QString::fromLatin1(header);
            EXPECT_TRUE(q->XmlSave(prompts(), survey(), true));
            q->QueFilepath = survey(); // as the designer keeps it
            mSaves.append(fileBytes(survey()));
        }
        return q;
    }
    QString survey() const { return path("Survey.que"); }
    QString backup() const { return Questionnaire::BackupFile(survey()); }
    // The backup file rewritten with the element's markup inserted before the root's n-th child
    // (0-based; past the end appends).
    void insertIntoBackup(int before, const QString& markup)
    {
        XmlDocument file;
        ASSERT_TRUE(file.load(backup()));
        XmlDocument part;
        ASSERT_TRUE(part.loadBytes(markup.toUtf8()));
        XmlNode root = file.documentElement();
        const QList<XmlNode> children = root.childNodes();
        const XmlNode added = copied(file, part.documentElement());
        if (before < children.size())
            root.insertBefore(added, children.at(before));
        else
            root.appendChild(added);
        file.save(backup());
    }
    static XmlNode copied(XmlDocument& into, const XmlNode& element)
    {
        XmlNode copy = into.createElement(element.name());
        for (const QString& name : element.attributeNames())
            copy.setAttribute(name, *element.attribute(name));
        for (const XmlNode& child : element.childElements())
            copy.appendChild(copied(into, child));
        return copy;
    }
    QStringList messages()
    {
        QStringList out;
        for (const PromptMessage& m : prompts().messages())
            out << m.title + QLatin1String(": ") + m.text;
        return out;
    }
    QList<QByteArray> mSaves;
};

TEST_F(QuestionnaireVersionsTest, NothingToListTellsTheUserWhy)
{
    const QString productTitle = appEnv().productNameLong();
    struct Case {
        const char* what;
        QByteArray backupBytes; // empty: no backup file
        bool withPath;
        QString message;
    };
    const Case cases[] = {
        { "never saved with versions", {}, true, productTitle + ": No previous versions found." },
        { "no file path", {}, false, productTitle + ": No previous versions found." },
        { "another root", "<Versions><Version date=\"x\"/></Versions>", true,
            "File Error: This file is not a valid Quorvex backup file.\r\n\r\nMissing root Backup element." },
        { "not XML", "<Backup><Version>", true, "File Error: " },
    };
    for (const Case& c : cases) {
        QFile::remove(backup());
        if (!c.backupBytes.isEmpty()) {
            QDir().mkpath(QFileInfo(backup()).absolutePath());
            TestEnv::writeBytes(backup(), c.backupBytes);
        }
        prompts().clear();
        QuestionnaireVersions versions(prompts());
        EXPECT_FALSE(versions.Read(c.withPath ? survey() : QString())) << c.what;
        EXPECT_EQ(versions.count(), 0) << c.what;
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << c.what << " " << shown.join('|').toStdString();
        EXPECT_TRUE(shown.at(0).startsWith(c.message)) << c.what << " " << shown.at(0).toStdString();
    }
}

TEST_F(QuestionnaireVersionsTest, SavedVersionsListInOrderAndOneOpensAsADocumentOfItsOwn)
{
    auto q = savedThrice();
    // Children of other names are neither listed nor counted.
    insertIntoBackup(0, "<Note date=\"2001-01-01 00:00:00\"><Questionnaire/></Note>");
    insertIntoBackup(3, "<version date=\"2002-02-02 00:00:00\"/>");
    insertIntoBackup(99, "<Comment/>");
    XmlDocument file;
    ASSERT_TRUE(file.load(backup()));
    QStringList dates;
    for (const XmlNode& v : file.documentElement().childElements("Version"))
        dates << *v.attribute("date");

    QuestionnaireVersions versions(prompts());
    ASSERT_TRUE(versions.Read(survey()));
    EXPECT_EQ(versions.backupFile(), backup());
    ASSERT_EQ(versions.count(), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(versions.versions().at(n - 1).number, n);
        EXPECT_EQ(versions.versions().at(n - 1).date, dates.at(n - 1));
    }

    const std::shared_ptr<Questionnaire> second = versions.Load(2, ModelTest::testServices());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, q);
    EXPECT_EQ(second->Header, "second");
    EXPECT_TRUE(second->QueFilepath.isEmpty());
    EXPECT_FALSE(second->IsDirty);
    EXPECT_EQ(q->Header, "third");
    EXPECT_EQ(q->QueFilepath, survey());
    // The whole document, not only its header: written out it is the second save.
    EXPECT_TRUE(second->XmlSave(prompts(), path("Again.que"), false));
    EXPECT_EQ(fileBytes(path("Again.que")), mSaves.at(1));
    EXPECT_TRUE(prompts().messages().isEmpty()) << messages().join('|').toStdString();

    // Numbers outside the list open nothing, silently.
    for (int n : { 0, -1, 4 })
        EXPECT_EQ(versions.Load(n, ModelTest::testServices()), nullptr) << n;
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(QuestionnaireVersionsTest, AVersionWithoutAQuestionnaireOpensNothing)
{
    savedThrice();
    insertIntoBackup(1, "<Version date=\"empty\"/>");
    insertIntoBackup(2, "<Version date=\"other\"><Survey/></Version>");
    insertIntoBackup(3, "<Version date=\"newer\"><Questionnaire version=\"9\"/></Version>");
    QuestionnaireVersions versions(prompts());
    ASSERT_TRUE(versions.Read(survey()));
    ASSERT_EQ(versions.count(), 6);
    struct Case {
        int number;
        const char* message;
    };
    const Case cases[] = {
        { 2, "Version 2 holds no questionnaire, so it cannot be opened." },
        { 3, "Version 3 holds no questionnaire, so it cannot be opened." },
        { 4, nullptr }, // the loader's own message about the newer file
    };
    for (const Case& c : cases) {
        prompts().clear();
        EXPECT_EQ(versions.Load(c.number, ModelTest::testServices()), nullptr) << c.number;
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << c.number << " " << shown.join('|').toStdString();
        if (c.message) {
            EXPECT_TRUE(shown.at(0).endsWith(QString::fromLatin1(c.message))) << shown.at(0).toStdString();
        }
    }
    prompts().clear();
    const std::shared_ptr<Questionnaire> fifth
        = versions.Load(5, ModelTest::testServices()); // the second save, after the inserted ones
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->Header, "second");
    EXPECT_TRUE(prompts().messages().isEmpty());
}

} // namespace
