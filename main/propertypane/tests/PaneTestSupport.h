// Shared by the property pane's tests: a designer that records what the pane calls on it, and a
// fixture with the real question classes, a pane bound to nothing yet, and its pictures saved to
// QUORVEX_SCREENSHOT_DIR.
#pragma once

#include "matrix/tests/MatrixTestSupport.h"

#include "designer/IDesignerHost.h"
#include "propertypane/QuestionPropertyPane.h"
#include "richtext/RichText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTreeWidget>

namespace PaneTest {

class RecordingHost : public IDesignerHost {
public:
    void UpdateFileMenu() override { calls << QStringLiteral("UpdateFileMenu"); }
    void QD_Parse() override { calls << QStringLiteral("QD_Parse"); }
    void QD_Refresh() override { calls << QStringLiteral("QD_Refresh"); }
    void GotoHeading(const QString& Heading) override { calls << QStringLiteral("GotoHeading ") + Heading; }
    QString QD_PromptPipedPanelField() override
    {
        calls << QStringLiteral("QD_PromptPipedPanelField");
        return panelField;
    }
    RichText& TXNormal() override { return mNormal; }
    RichText& TXTemp() override { return mTemp; }

    QStringList calls;
    // What the panel-field prompt answers.
    QString panelField;

private:
    RichText mNormal;
    RichText mTemp;
};

class PaneFixture : public MatrixTest::MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        pane = std::make_unique<QuestionPropertyPane>();
        pane->designerHost = [this] { return &host; };
        pane->mainBar = [] { return nullptr; };
        pane->resize(260, 620);
    }
    void TearDown() override
    {
        pane.reset();
        MatrixTest::MatrixFixture::TearDown();
    }

    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    template <class W> W& the(const char* name)
    {
        W* w = pane->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "the pane has no " << name;
        return *w;
    }
    // The list's shown rows, indented by their depth, "+" before an opened node's children.
    QStringList shownRows()
    {
        QStringList out;
        auto& list = the<QTreeWidget>("HeadingList");
        for (QTreeWidgetItemIterator it(&list); *it; ++it) {
            int depth = 0;
            bool shown = true;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) {
                ++depth;
                shown = shown && p->isExpanded();
            }
            out << QString(depth * 2, u' ') + (*it)->text(3) + (shown ? QString() : QStringLiteral(" (folded)"));
        }
        return out;
    }
    void click(const char* toolName) { pane->tool(QString::fromLatin1(toolName))->trigger(); }
    bool tabShown(const char* name) { return !the<QWidget>(name).isHidden(); }
    void picture(const QString& file)
    {
        pane->show();
        QApplication::processEvents();
        const QImage shot = pane->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty())
            shot.save(out + u'/' + file);
    }

    RecordingHost host;
    std::unique_ptr<QuestionPropertyPane> pane;
};

} // namespace PaneTest
