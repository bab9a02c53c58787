// The pages of the project's rich questionnaire, published as a survey, validated by the Nu HTML
// Checker (vnu.jar from the npm package vnu-jar, installed by scripts/install-web-checkers.sh into
// the build tree, run with Java). Two kinds of message are expected and left out: those about the
// pages' legacy encoding (Windows-1252, which the surveys declare), and the anchors named by "name"
// that the survey form's links and scripts jump to. Skips when the checker or Java is missing.
#include "../AnswerClassesGuard.h"
#include "../PageTestSupport.h"

#include "matrix/MatrixClasses.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kChecker = QStringLiteral(QUORVEX_WEB_CHECKERS_DIR "/node_modules/vnu-jar/build/dist/vnu.jar");

// The checker's messages of type "error" about the files, as "file:line: message".
QStringList validate(const QStringList& files, QString& failure)
{
    QProcess java;
    // No performance data file in the system's temporary folder, and Java's own temporary files
    // inside the test's root.
    const QString temp = TestEnv::freshDir(QStringLiteral("java-tmp"));
    java.start(QStringLiteral("java"),
        QStringList { QStringLiteral("-XX:-UsePerfData"), QLatin1String("-Djava.io.tmpdir=") + temp,
            QStringLiteral("-jar"), kChecker, QStringLiteral("--format"), QStringLiteral("json"),
            QStringLiteral("--errors-only") }
            + files);
    if (!java.waitForFinished(180000)) {
        failure = QStringLiteral("the checker did not finish: ") + java.errorString();
        java.kill();
        java.waitForFinished();
        return {};
    }
    // The report goes to standard error.
    const QJsonDocument report = QJsonDocument::fromJson(java.readAllStandardError());
    if (!report.isObject()) {
        failure = QStringLiteral("no report from the checker");
        return {};
    }
    QStringList errors;
    for (const QJsonValue& value : report.object().value(QStringLiteral("messages")).toArray()) {
        const QJsonObject m = value.toObject();
        const QString text = m.value(QStringLiteral("message")).toString();
        const QString extract = m.value(QStringLiteral("extract")).toString();
        const bool encoding = text.contains(QLatin1String("encoding"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("windows-1252")) || text.contains(QLatin1String("charset="))
            || text.startsWith(QLatin1String("Malformed byte sequence"));
        const bool nameAnchor = (text == QStringLiteral("Element “a” is missing required attribute “href”.")
                                    || text.startsWith(QStringLiteral("The “name” attribute is obsolete.")))
            && extract.contains(QLatin1String("<a ")) && extract.contains(QLatin1String("name="));
        if (encoding || nameAnchor)
            continue;
        errors.append(QFileInfo(QUrl(m.value(QStringLiteral("url")).toString()).path()).fileName() + u':'
            + QString::number(m.value(QStringLiteral("lastLine")).toInt()) + QLatin1String(": ") + text
            + QLatin1String("  [") + extract.simplified() + u']');
    }
    return errors;
}

class PublishedRich : public WebGenTest::RealClassesPageFixture { };

TEST_F(PublishedRich, PagesValidate)
{
    if (!QFileInfo(kChecker).isFile())
        GTEST_SKIP() << "The Nu HTML Checker is not installed (bash scripts/install-web-checkers.sh).";
    if (QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())
        GTEST_SKIP() << "No Java runtime for the Nu HTML Checker (openjdk-17-jre-headless).";
    ASSERT_TRUE(doc().XmlLoad(prompter(), QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../model/tests/data/rich.que")));
    QStringList files;
    for (const bool accessible : { false, true }) {
        doc().Properties()->AccessibleHtml = accessible;
        doc().Properties()->setTemplatePath(QString()); // the installation's page template
        const QString out = TestEnv::freshDir(accessible ? QStringLiteral("accessible") : QStringLiteral("plain"));
        const MultiPageOutput result
            = GenHtml_MultiPage(prompts(), doc(), out + QLatin1String("/Rich Survey.htm"), false, false);
        ASSERT_TRUE(result.Pages);
        for (const QString& name : QDir(out).entryList({ QStringLiteral("*.htm") }, QDir::Files, QDir::Name))
            files.append(out + u'/' + name);
    }
    ASSERT_GE(files.size(), 4);
    QString failure;
    const QStringList errors = validate(files, failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

} // namespace
