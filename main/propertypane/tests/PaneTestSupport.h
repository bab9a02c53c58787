// Shared by the property pane's tests: a designer that records what the pane calls on it, a
// fixture with the real question classes and a pane bound to nothing yet (made with recording
// services), and the pane as a user sees it (its pictures compared with what each view must show, and saved to
// QUORVEX_SCREENSHOT_DIR).
#pragma once

#include "matrix/tests/MatrixTestSupport.h"

#include "panerules/IDesignerHost.h"
#include "propertypane/QuestionPropertyPane.h"
#include "richtext/RichText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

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
    // The top of the Question Properties view as shownControls() reads it: the task bar (Back
    // greyed in the first view), the filter with a picture button for each question type, and the
    // question list.
    const QStringList kQuestionViewTop = { "Back~", "Foward", "Question Properties", "Close", "Filter",
        "Show Choose One Questions", "Show Choose Many Questions", "Show Fill In Questions", "Show Essay Questions",
        "Show Matrix Questions", "Refresh", "list" };

    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        pane = std::make_unique<QuestionPropertyPane>(recordingServices());
        pane->resize(260, 620);
    }
    // The pane's services: the test's prompter, the recording designer, no main window, the Options
    // dialog and the style-sheet editor noted in `events` (the arguments of each program started in
    // `started`).
    PropertyPaneServices recordingServices()
    {
        return PropertyPaneServices {
            .prompter = &prompts(),
            .helpViewer = nullptr,
            .designerHost = [this] { return &host; },
            .mainBar = [] { return nullptr; },
            .options = [this](int tab) { events << QStringLiteral("options %1").arg(tab); },
            .styleEditor = {
                .start =
                    [this](const QString& program, const QStringList& arguments) {
                        events << QStringLiteral("start ") + program;
                        started << arguments;
                        return true;
                    },
                .editFile =
                    [this](const QString& file) {
                        events << QStringLiteral("edit ") + file;
                        return true;
                    },
            },
        };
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
    // The pane as a user reads it in its picture: a line for each control shown, top to bottom
    // and left to right within a line: a caption as it stands, "[x] caption" or "[ ] caption" for
    // a box, "(o) caption" or "( ) caption" for an option, "<text>" for a list box or a text box
    // (a box the user cannot change in grey: "<text>~"), a tab bar's tabs with the current one
    // in brackets, "[tip]" for a picture button; a list of rows is "list" (its rows are
    // shownRows()). What the picture shows is checked with it, as a user would see it go
    // wrong: every control lies whole inside the pane and inside the panel that holds it, no two
    // controls cover each other, every caption fits its control, and the picture has ink (the
    // caption's text) where each caption is.
    QStringList shownControls(const QImage& shot)
    {
        struct Shown {
            QWidget* widget;
            QRect at;
            QString line;
        };
        QList<Shown> shown;
        for (QWidget* w : pane->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(pane.get()) || partOfAControl(w))
                continue;
            const QString line = describe(w);
            if (!line.isEmpty())
                shown.append({ w, QRect(w->mapTo(pane.get(), QPoint(0, 0)), w->size()), line });
        }
        std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
            const bool sameLine = a.at.center().y() > b.at.top() && a.at.center().y() < b.at.bottom();
            return sameLine ? a.at.left() < b.at.left() : a.at.top() < b.at.top();
        });
        QStringList lines;
        for (const Shown& s : shown) {
            const std::string what = s.line.toStdString() + " (" + s.widget->objectName().toStdString() + ")";
            // Whole inside every panel that holds it, up to the pane.
            for (QWidget* holder = s.widget->parentWidget(); holder; holder = holder->parentWidget()) {
                const QRect inside(holder->mapTo(pane.get(), QPoint(0, 0)), holder->size());
                EXPECT_TRUE(inside.contains(s.at)) << what << " is cut off by " << holder->objectName().toStdString();
                if (holder == pane.get())
                    break;
            }
            for (const Shown& other : shown) {
                if (&other == &s || other.widget->isAncestorOf(s.widget) || s.widget->isAncestorOf(other.widget))
                    continue;
                EXPECT_FALSE(s.at.intersects(other.at))
                    << what << " and " << other.line.toStdString() << " cover each other";
            }
            const QString caption = captionOf(s.widget);
            if (!caption.isEmpty()) {
                EXPECT_GE(s.widget->width(), s.widget->minimumSizeHint().width()) << what << " is cut off";
                EXPECT_TRUE(inked(shot, s.at)) << what << " shows no text in the picture";
            }
            lines << s.line;
        }
        return lines;
    }
    // Shows the pane, compares what it shows with what the view must show (shownControls) and
    // saves its picture to QUORVEX_SCREENSHOT_DIR.
    void picture(const QString& file, const QStringList& expected)
    {
        SCOPED_TRACE(file.toStdString());
        pane->show();
        QApplication::processEvents();
        const QImage shot = pane->grab().toImage();
        ASSERT_EQ(shot.size(), pane->size());
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty())
            shot.save(out + u'/' + file);
        EXPECT_EQ(shownControls(shot), expected);
    }

    RecordingHost host;
    QStringList events;
    QList<QStringList> started;
    std::unique_ptr<QuestionPropertyPane> pane;

private:
    // The controls' own parts (a list box's text box, a list's scroll bars) are not controls of
    // their own.
    bool partOfAControl(QWidget* w) const
    {
        for (QWidget* p = w->parentWidget(); p && p != pane.get(); p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p)
                || qobject_cast<QPlainTextEdit*>(p))
                return true;
        return false;
    }
    static QString captionOf(QWidget* w)
    {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->wordWrap() ? QString() : label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return {};
    }
    static QString describe(QWidget* w)
    {
        const QString grey = w->isEnabled() ? QString() : QStringLiteral("~");
        if (auto* box = qobject_cast<QCheckBox*>(w))
            return (box->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + box->text() + grey;
        if (auto* option = qobject_cast<QRadioButton*>(w))
            return (option->isChecked() ? QStringLiteral("(o) ") : QStringLiteral("( ) ")) + option->text() + grey;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return (button->text().isEmpty() ? u'[' + button->toolTip() + u']' : button->text()) + grey;
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text().isEmpty() ? QString() : label->text() + grey;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return u'<' + combo->currentText() + u'>' + grey;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return u'<' + edit->text() + u'>' + grey;
        if (auto* area = qobject_cast<QPlainTextEdit*>(w))
            return u'<' + area->toPlainText().replace(u'\n', QStringLiteral("|")) + u'>' + grey;
        if (auto* bar = qobject_cast<QTabBar*>(w)) {
            QStringList tabs;
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    tabs << (i == bar->currentIndex() ? u'[' + bar->tabText(i) + u']' : bar->tabText(i));
            return tabs.join(QStringLiteral(" | "));
        }
        if (qobject_cast<QAbstractItemView*>(w))
            return QStringLiteral("list") + grey;
        return {};
    }
    // Whether the picture shows text in the rectangle: pixels that stand out from its most
    // common colour.
    static bool inked(const QImage& shot, const QRect& r)
    {
        QHash<QRgb, int> counts;
        const QRect inside = r.intersected(shot.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb ground = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                ground = it.key();
            }
        int ink = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (qAbs(qGray(it.key()) - qGray(ground)) > 60)
                ink += it.value();
        return ink >= 6;
    }
};

} // namespace PaneTest
