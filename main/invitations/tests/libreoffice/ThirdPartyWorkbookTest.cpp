// The workbook of respondents exported for another mail program, opened by LibreOffice Calc as a
// user's mail program would read it.
#include "../InvitationTestSupport.h"

#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"
#include "testsupport/OfficeConvert.h"
#include "testsupport/TestHelpers.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardScript.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

using namespace InvitationTest;

namespace {

class ThirdPartyWorkbook : public InvitationFixture { };

TEST_F(ThirdPartyWorkbook, LibreOfficeReadsTheDueRows)
{
    // The conversion needs LibreOffice on the machine, so without it the test is skipped and not
    // failed.
    if (TestEnv::sofficePath().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    // Stands in for the wizard: it checks that the script handed over parses to at least one
    // question, then stores the two answers the export reads and reports the wizard as finished.
    services.runWizard = [](const QString& script, const QString&) {
        EXPECT_GT(WizardScript_Parse(Wizard_ReadText(script), wizardTable()).questionCount, 0);
        Wizard_SetAns(QStringLiteral("InviteType"), 2, QStringLiteral("1"));
        Wizard_SetAns(QStringLiteral("FileFormat"), 2, QStringLiteral("2"));
        return true;
    };
    InvitationManager* w = ownList();
    ASSERT_NE(w, nullptr);
    // The first cell is the invite status, and the two rows with "1" are the ones expected in the
    // workbook. Their values are awkward on purpose: "008" would lose its zeros as a number, one
    // name holds a comma and another has accents.
    const QList<QStringList> rows = {
        { "0", "007", "a@x.org", "Ann" },
        { "1", "008", "b@x.org", "Smith, Bo" },
        { "2", "009", "c@x.org", "Cy" },
        { "1", "010", "d@x.org", "D\u00e9sir\u00e9e" },
    };
    w->list().grid().setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        w->list().grid().setRowTexts(r + 1, rows.at(r));
    // Arranged before SendThirdParty, which opens the save dialog and waits in it.
    DialogTest::whenModal([this](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->setDirectory(folder);
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("reminder.xlsx"));
        // QFileDialog declares accept as protected, so it is called through the QDialog base,
        // where it is public and virtual.
        static_cast<QDialog*>(files)->accept();
    });
    w->SendThirdParty();
    const QString dir = folder;
    QString log;
    // Flat ODS is one plain XML file, so the cells can be looked for as text without unpacking
    // anything.
    const QString flat = TestEnv::convertWithOffice(
        QDir(folder).filePath(QStringLiteral("reminder.xlsx")), QStringLiteral("fods"), dir, &log);
    ASSERT_FALSE(flat.isEmpty()) << log.toStdString();
    const QString text = QString::fromUtf8(TestEnv::readBytes(flat));
    // The paragraph tags around the value make it match a whole cell, so "008" inside a longer
    // text does not count.
    for (const char* cell : { "Invite Status", "Invite Sent", "008", "Smith, Bo", "010", "D\u00e9sir\u00e9e" })
        EXPECT_TRUE(text.contains(QStringLiteral("<text:p>") + QString::fromUtf8(cell) + QStringLiteral("</text:p>")))
            << cell;
    // Values of the rows with status "0" and "2" must be absent, and so must the status text "Not
    // Sent".
    for (const char* cell : { "007", "009", "a@x.org", "c@x.org", "Not Sent" })
        EXPECT_FALSE(text.contains(QStringLiteral("<text:p>") + QString::fromUtf8(cell) + QStringLiteral("</text:p>")))
            << cell;
}

} // namespace
