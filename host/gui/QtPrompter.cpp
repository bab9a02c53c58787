/*
 * Shows the program's prompts as Qt dialogs and turns their results into the prompter's own answer
 * types. Message boxes are always built here; the other prompts first look for an installed form,
 * and only without one use a plain Qt dialog. The forms are one static set shared by all
 * prompters, so setForms affects each of them at once. Most calls block until the user answers,
 * but messageNoShow's own box is not modal and reports through its callback.
 */
#include "host/gui/QtPrompter.h"

#include "host/AppEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A local static is made on first use, so the set exists however early setForms is called.
QtPromptForms& installedForms()
{
    static QtPromptForms forms;
    return forms;
}

QMessageBox::StandardButton standardButton(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::Abort:
        return QMessageBox::Abort;
    case PromptAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

// Room a title bar keeps for its buttons and margins.
constexpr int kTitleBarButtonsWidth = 110;

QString displayText(QString text)
{
    // Pairs go first: replacing single returns before them would turn one "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A short message under a long title: the box is made as wide as its title bar needs (the title
// with the program's name the window system adds, in a bold face, and room for the title bar's
// buttons), so the window manager does not cut the title.
void keepTitleWhole(QMessageBox& box)
{
    QString shown = box.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    // The name is not added when the title already is the program's name.
    if (!program.isEmpty() && shown != program)
        shown += QStringLiteral(" \u2014 ") + program;
    QFont font = box.font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(shown) + kTitleBarButtonsWidth;
    // An empty item of no height, in a new row across all columns, forces the minimum width
    // through the box's own grid layout. With another kind of layout the box keeps its usual
    // width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
}

} // namespace

PromptAnswer QtPrompter::message(const PromptMessage& m)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(m.title);
    // Messages carry file names and users' texts: shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(m.text));
    switch (m.icon) {
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::None:
        break;
    }
    switch (m.buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case PromptButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case PromptButtons::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    }
    // An answer whose button is not in the box finds no button, and Qt's own choice of default
    // stands.
    if (m.defaultAnswer)
        if (QAbstractButton* b = box.button(standardButton(*m.defaultAnswer)))
            box.setDefaultButton(qobject_cast<QPushButton*>(b));
    // Needs the window title already set, as the width is measured from it.
    keepTitleWhole(box);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Abort:
        return PromptAnswer::Abort;
    case QMessageBox::Ignore:
        return PromptAnswer::Ignore;
    // Ok, and any result not listed above.
    default:
        return PromptAnswer::Ok;
    }
}

QWidget* QtPrompter::parentWindow()
{
    // The hook may be unset or give something that is not a widget; both fall through to the
    // active window, which can be null, and then the prompt has no parent.
    if (installedAppUi().mainWindow)
        if (auto* w = qobject_cast<QWidget*>(installedAppUi().mainWindow()))
            return w;
    return QApplication::activeWindow();
}

void QtPrompter::setForms(QtPromptForms forms)
{
    // Replaces the whole set: a member left empty here also removes the form installed before.
    installedForms() = std::move(forms);
}

const QtPromptForms& QtPrompter::forms()
{
    return installedForms();
}

std::optional<QString> QtPrompter::input(const PromptInput& in)
{
    if (forms().input)
        return forms().input(in, parentWindow());
    bool ok = false;
    const QString text = QInputDialog::getText(
        parentWindow(), in.title, displayText(in.prompt), QLineEdit::Normal, in.defaultText, &ok);
    // Cancel gives no value, unlike an accepted empty text, which is returned as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

PromptChoice QtPrompter::choose(const PromptList& list)
{
    if (forms().choose)
        return forms().choose(list, parentWindow());
    bool ok = false;
    const QString text
        = QInputDialog::getItem(parentWindow(), list.title, QString(), list.choices, list.current, false, &ok);
    if (!ok || text.isEmpty())
        return {};
    // Counted from 1: picking the third choice returns 3 with its text. Cancel returns a default
    // PromptChoice instead.
    return { int(list.choices.indexOf(text)) + 1, text };
}

std::optional<QString> QtPrompter::editText(const PromptText& text)
{
    if (forms().editText)
        return forms().editText(text, parentWindow());
    bool ok = false;
    const QString edited = QInputDialog::getMultiLineText(parentWindow(), text.title, QString(), text.text, &ok);
    if (!ok)
        return std::nullopt;
    return edited;
}

void QtPrompter::messageNoShow(const PromptNoShow& m, std::function<void(const PromptNoShowResult&)> done)
{
    if (forms().messageNoShow) {
        forms().messageNoShow(m, parentWindow(), std::move(done));
        return;
    }
    // On the heap because show() returns at once and the box outlives this call; WA_DeleteOnClose
    // then frees it.
    auto* box = new QMessageBox(
        QMessageBox::Information, m.title, displayText(m.text), QMessageBox::Ok | QMessageBox::Cancel, parentWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setCheckBox(new QCheckBox(QStringLiteral("Do not show this message again."), box));
    // Runs when the box is closed; its deletion is deferred, so the check box can still be read.
    // Anything but Ok counts as Cancel, and the tick is reported either way.
    QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(done)](int result) {
        if (done)
            done(PromptNoShowResult {
                result == QMessageBox::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel, box->checkBox()->isChecked() });
    });
    box->setModal(false);
    box->show();
}
