// The fixture of the handheld dialogs' tests: the scanner fixture (scanner services over a fixed
// clock, a scripted progress window, a scripted prompter, a folder of the test root), file
// dialogs answered from a script, and the grid driven as the user drives it.
#pragma once

#include "handheld/tests/ScannerTestSupport.h"

#include "handheld/ListBuilderDefinition.h"
#include "handhelddialogs/ListFileDialogs.h"
#include "host/gui/Grid.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <deque>
#include <memory>

namespace HandheldDialogsTest {

inline QString fixture(const QString& name)
{
    return ScannerTest::listFixture(name);
}

// File dialogs that answer from a script ("" when it runs out, as Cancel) and note every request.
struct ScriptedDialogs {
    struct Request {
        QString kind; // "save" or "open"
        QString title;
        QString extensions;
        QString defaultExtension;
        QString start;
    };
    std::shared_ptr<std::deque<QString>> answers = std::make_shared<std::deque<QString>>();
    std::shared_ptr<QList<Request>> requests = std::make_shared<QList<Request>>();

    void queue(const QString& name) { answers->push_back(name); }

    ListFileDialogs dialogs() const
    {
        const auto next = [answers = answers] {
            if (answers->empty())
                return QString();
            QString name = answers->front();
            answers->pop_front();
            return name;
        };
        return ListFileDialogs {
            .save =
                [next, requests = requests](const QString& title, const QString& extensions,
                    const QString& defaultExtension, const QString& start) {
                    requests->append({ QStringLiteral("save"), title, extensions, defaultExtension, start });
                    return next();
                },
            .open =
                [next, requests = requests](const QString& title, const QString& extensions, const QString& start) {
                    requests->append({ QStringLiteral("open"), title, extensions, QString(), start });
                    return next();
                },
        };
    }
};

class DialogFixture : public ScannerTest::ScannerFixture {
protected:
    // A copy of the fixture list in the test's folder, under the name.
    QString copied(const QString& fixtureName, const QString& name)
    {
        const QString target = path(name);
        TestEnv::writeBytes(target, FileTest::fixtureBytes(QStringLiteral("lists/") + fixtureName));
        return target;
    }

    // Types the text into the cell's in-place editor and ends the edit; false when the edit was
    // refused. The checks after the edit have run when it returns.
    static bool type(Grid& grid, int row, int col, const QString& text)
    {
        grid.select(row, col, row, col);
        grid.editing().editCell();
        QApplication::processEvents();
        auto* line = grid.view()->viewport()->findChild<QLineEdit*>();
        if (!line)
            return false;
        line->setText(text);
        QAbstractItemDelegate* delegate = grid.view()->itemDelegate();
        emit delegate->commitData(line);
        emit delegate->closeEditor(line, QAbstractItemDelegate::NoHint);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // The grid's data rows, columns 1 on.
    static QList<QStringList> rows(const Grid& grid)
    {
        QList<QStringList> result;
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid.Cols(); ++c)
                row.append(grid.TextMatrix(r, c));
            result.append(row);
        }
        return result;
    }

    ScriptedDialogs mDialogs;
};

} // namespace HandheldDialogsTest
