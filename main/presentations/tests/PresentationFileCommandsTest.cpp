// The presentation window's file commands: Save As by extension, Cancel, Save of a presentation
// never saved, and opening with the recent files.
#include "presentations/PresentationFileCommands.h"
#include "mainwindow/RecentFiles.h"
#include "platform/tests/DialogTestSupport.h"
#include "reports/PresentationFileSave.h"
#include "reports/tests/PresentationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

using PresentationFileCommandsTest = PresentationTest::Fixture;

// Answers the next file dialog with the name in the folder.
void answerDialog(const QString& folder, const QString& name, QStringList* filters = nullptr)
{
    DialogTest::whenModal([=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (filters)
            *filters = dialog->nameFilters();
        dialog->setDirectory(folder);
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST_F(PresentationFileCommandsTest, SaveAsWritesByExtensionAndOnlyAPreFileBecomesThePath)
{
    newPresentation();
    addSlide(SlideKind::Table, QStringLiteral("Ages"));
    const PresentationContext p = context();
    const QString folder = TestEnv::freshDir(QStringLiteral("Saved"));
    QStringList written;
    PresentationOutputs outputs;
    outputs.slideShow = [&](const PresentationContext&, const QString& path) {
        written.append(QStringLiteral("show ") + QFileInfo(path).fileName());
        TestEnv::writeBytes(path, "show");
        return true;
    };
    outputs.wordDocument = [&](const PresentationContext&, const QString& path) {
        written.append(QStringLiteral("word ") + QFileInfo(path).fileName());
        return false;
    };

    // "x.txt": a presentation file under that name, Path unchanged.
    QStringList filters;
    answerDialog(folder, QStringLiteral("x.txt"), &filters);
    EXPECT_TRUE(Preso_FileSaveAs(p, outputs));
    EXPECT_TRUE(TestEnv::readBytes(folder + QStringLiteral("/x.txt")).startsWith("VELMORA PRE5 FILEFORMAT"));
    EXPECT_EQ(state().Path, QString());
    EXPECT_EQ(RecentFiles::entries().value(0), folder + QStringLiteral("/x.txt"));
    EXPECT_EQ(filters.value(0), QStringLiteral("Presentation Files (*.pre)"));
    EXPECT_EQ(filters.value(1), QStringLiteral("PowerPoint Presentation Files (*.pptx)"));

    // "X.PRE": sets Path.
    answerDialog(folder, QStringLiteral("X.PRE"));
    EXPECT_TRUE(Preso_FileSaveAs(p, outputs));
    EXPECT_EQ(state().Path, folder + QStringLiteral("/X.PRE"));

    // ".ppt" is written as ".pptx" by the slide show; exports, written or not, are no recent
    // files: the presentation stays first on the list.
    EXPECT_TRUE(Preso_FileSaveAsPath(p, outputs, folder + QStringLiteral("/show.ppt")));
    EXPECT_FALSE(Preso_FileSaveAsPath(p, outputs, folder + QStringLiteral("/report.doc")));
    EXPECT_EQ(written, QStringList({ "show show.pptx", "word report.docx" }));
    EXPECT_EQ(RecentFiles::entries().value(0), folder + QStringLiteral("/X.PRE"));
    EXPECT_EQ(state().Path, folder + QStringLiteral("/X.PRE"));

    // An output nobody built is told, nothing written.
    prompter.clear();
    EXPECT_FALSE(Preso_FileSaveAsPath(p, outputs, folder + QStringLiteral("/page.htm")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/page.htm")));
}

TEST_F(PresentationFileCommandsTest, SaveOfANeverSavedPresentationAsksAndCancelWritesNothing)
{
    newPresentation();
    addSlide(SlideKind::Chart, QStringLiteral("Colours"));
    const PresentationContext p = context();
    const QString folder = TestEnv::freshDir(QStringLiteral("Cancelled"));
    const QStringList recentBefore = RecentFiles::entries();
    bool asked = false;
    DialogTest::whenModal([&](QWidget* w) {
        asked = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Save As"));
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(Preso_FileSaveWindow(p, {}));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(RecentFiles::entries(), recentBefore);
    EXPECT_EQ(state().Path, QString());

    // Saved once as ".pre" (the file holds the path it had before: none), Save writes there
    // without asking with the path, and again the same bytes; the file opens again.
    answerDialog(folder, QStringLiteral("colours.pre"));
    ASSERT_TRUE(Preso_FileSaveWindow(p, {}));
    const QString path = folder + QStringLiteral("/colours.pre");
    ASSERT_TRUE(Preso_FileSaveWindow(p, {}));
    const QByteArray saved = TestEnv::readBytes(path);
    EXPECT_TRUE(saved.contains(QFile::encodeName(path)));
    ASSERT_TRUE(Preso_FileSaveWindow(p, {}));
    EXPECT_TRUE(TestEnv::readBytes(path) == saved);

    const int16_t before = view.index;
    ASSERT_TRUE(Preso_OpenSavedPresentation(context(), path));
    EXPECT_NE(view.index, before);
    EXPECT_EQ(titles(), QStringList({ "Colours" }));
    EXPECT_EQ(RecentFiles::entries().value(0), path);
}

} // namespace
