/*
 * Shows question text in a read-only box under a centred caption and lays both out by hand,
 * without a Qt layout. ShowQuestion picks the text and passes it to setQuestionText; resize events
 * lead to Form_Resize, which fits the box to the pane.
 */
#include "dataview/DatabaseQuestionPane.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "model/IQuestion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Twips to the pane's pixels at 96 dots per inch (15 twips a pixel).
int px(int twips)
{
    // Integer division drops the remainder: 3120 twips give 208 pixels, 100 twips give 6.
    return twips / 15;
}

} // namespace

DatabaseQuestionPane::DatabaseQuestionPane(QWidget* parent)
    : QWidget(parent)
    , mLabel(new QLabel(QStringLiteral("Question"), this))
    , mText(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("DatabaseQuestionPane"));
    setWindowTitle(QStringLiteral("Question"));
    resize(px(3120), px(2055));
    mLabel->setObjectName(QStringLiteral("lblQstTxt"));
    mLabel->setAlignment(Qt::AlignCenter);
    mLabel->setForegroundRole(QPalette::WindowText);
    mLabel->setGeometry(px(1200), 0, px(855), px(255));
    mText->setObjectName(QStringLiteral("txtQstTxt"));
    mText->setReadOnly(true);
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mText->setGeometry(px(50), px(255), px(3015), px(1695));
}

DatabaseQuestionPane::~DatabaseQuestionPane() = default;

QSize DatabaseQuestionPane::sizeHint() const
{
    const QFontMetrics metrics(mText->font());
    // With an average character 7 pixels wide this gives 280 + 6 + 24 = 310, which beats the floor
    // of 208; a very small font falls back to the floor.
    const int width = 40 * metrics.averageCharWidth() + px(100) + 24;
    const int height = mLabel->height() + 5 * metrics.lineSpacing() + 16;
    return { std::max(width, px(3120)), std::max(height, px(2055)) };
}

QSize DatabaseQuestionPane::minimumSizeHint() const
{
    const QFontMetrics metrics(mText->font());
    return { 20 * metrics.averageCharWidth() + px(100) + 24, mLabel->height() + 2 * metrics.lineSpacing() + 16 };
}

void DatabaseQuestionPane::ShowQuestion(IQuestion* question, const QString& columnHeading)
{
    setQuestionText(question ? question->GetQuestionText(columnHeading)
                             : QStringLiteral("[No Question associated with this column]"));
}

void DatabaseQuestionPane::setQuestionText(const QString& text)
{
    mText->setPlainText(text);
}

QString DatabaseQuestionPane::questionText() const
{
    return mText->toPlainText();
}

void DatabaseQuestionPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DatabaseQuestionPane::Form_Resize()
{
    const QString name = QStringLiteral("DatabaseQuestionPaneForm_Resize");
    guarded(name, [&] {
        // What is left under the caption: a pane 137 pixels high with the 17 pixel caption leaves
        // 120. At zero or below the box keeps its former height.
        const int height = this->height() - mLabel->height();
        if (height > 0)
            mText->resize(mText->width(), height);
    });
    guarded(name, [&] { mLabel->move(width() / 2 - mLabel->width() / 2, mLabel->y()); });
    guarded(name, [&] {
        // Below 6 pixels the throw skips the resize, so the box never gets a negative width. This
        // step reuses the height set in the first one.
        if (width() - px(100) < 0)
            throw AppError(380, QStringLiteral("Invalid property value."));
        mText->resize(width() - px(100), mText->height());
    });
}
