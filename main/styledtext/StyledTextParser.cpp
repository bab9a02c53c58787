#include "styledtext/StyledTextParser.h"

#include "styledtext/StyledTextReaders.h"

#include "answers/TextResponse.h"
#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "matrix/QMatrix.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireReading.h"
#include "model/TextBlock.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Puts the control's selection and bracket switch back as they were, on every way out.
class SelectionKeeper {
public:
    explicit SelectionKeeper(RichText& tx)
        : mTx(tx)
        , mStart(tx.SelStart())
        , mLength(tx.SelLength())
        , mBracket(tx)
    {
    }
    ~SelectionKeeper() { mTx.select(mStart, mLength); }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    RichText& mTx;
    int mStart;
    int mLength;
    RichTextBracket mBracket;
};

// The wait cursor and the progress window for the length of a parse.
class ParseWindow {
public:
    ParseWindow()
    {
        App_ShowWaitCursor();
        App_ProgressOpen(QStringLiteral("Questionnaire"), QStringLiteral("Processing"), false);
    }
    ~ParseWindow()
    {
        App_RestoreCursor();
        App_ProgressHide();
    }
    ParseWindow(const ParseWindow&) = delete;
    ParseWindow& operator=(const ParseWindow&) = delete;

    // The bar moves when its whole percentage changes, so a long text does not stop for the
    // window at every paragraph.
    void show(qsizetype done, qsizetype count)
    {
        const int percent = count > 0 ? int(done * 100 / count) : 100;
        if (percent != mPercent) {
            mPercent = percent;
            App_ProgressSet(percent / 100.0);
        }
    }

private:
    int mPercent = -1;
};

struct ParserState {
    QString heading; // of the next question: set by each heading paragraph, never cleared
    int headingParagraph = -1; // the heading paragraph not yet used by a question, or -1
    int headingLast = -1; // the last paragraph of that heading's text
    QString text; // of the next question: cleared after each question, text block and comment
    int headingKind = 0;
    int groups = 0; // the choice-group paragraphs directly before this one
    bool pageBreak = false;
};

class Parser {
public:
    Parser(TxText& text, Questionnaire& questionnaire, QList<TxQuestionPlace>& places)
        : mText(text)
        , mQ(questionnaire)
        , mPlaces(places)
    {
    }

    void run(ParseWindow& window)
    {
        const QList<TxParagraph>& paras = mText.paragraphs();
        const int count = int(paras.size());
        for (int i = 0; i < count; ++i) {
            window.show(i + 1, count);
            const TxParagraph& p = paras.at(i);
            // The control always ends with a paragraph: after a page break that ends the text it
            // is empty and stands for nothing.
            if (i == count - 1 && i > 0 && p.text.isEmpty() && !p.table && !p.pageBreak && paras.at(i - 1).pageBreak)
                continue;
            // An empty paragraph ending in a page break, first in the text or right after
            // another break, is that break alone: a page the author left empty (or the break
            // that opens the questionnaire), as the views write it.
            if (p.text.isEmpty() && p.pageBreak && !p.table && !p.besideTable() && breakOpensHere()) {
                mState.groups = 0;
                mQ.AddPageBreak();
                continue;
            }
            if (p.besideTable()) {
                // The paragraphs the control keeps around every table: a page break the views
                // wrote after a matrix stands after it; they are no text blocks.
                mState.pageBreak = p.pageBreak;
                addPendingBreak();
                continue;
            }
            const int style = mText.lineStyle(i);
            const int groupsBefore = mState.groups;
            mState.groups = style == QuickStyleNo::ChoiceGroup ? mState.groups + 1 : 0;
            i = handle(style, i, groupsBefore);
            addPendingBreak();
        }
    }

private:
    // No element yet, or a page break last.
    bool breakOpensHere()
    {
        const PageElementList& elements = *mQ.PageElements();
        return elements.Count() == 0 || std::dynamic_pointer_cast<PageBreak>(elements.Item(elements.Count()));
    }

    void addPendingBreak()
    {
        if (mState.pageBreak) {
            mQ.AddPageBreak();
            mState.pageBreak = false;
        }
    }

    // Gives the question the pending heading and text, adds it and records where it stands.
    void addQuestion(const std::shared_ptr<QuestionBase>& question, int answerParagraph)
    {
        question->setHeading(mState.heading);
        question->setBody(mState.text);
        mQ.AddQuestion(question);
        const int named = mState.headingParagraph >= 0 ? mState.headingParagraph : answerParagraph;
        mPlaces.append({ question->Heading(), mText.paragraphs().at(named).start });
        mState.headingParagraph = -1;
        mState.text.clear();
    }

    // A page break after a question: the views write it as a form feed in place of the
    // question's last line end. A form feed that ends any other paragraph of the question (its
    // heading, its text, a choice inside the list) cannot split the question: its break stands
    // after the question too, where the next writing of the view puts it, so the author's break
    // is kept through every parse.
    // The question's own paragraphs: those of its heading and text, when a heading named it,
    // and those of its answer; what stands between them (a section heading, a comment) keeps its
    // own break.
    struct QuestionParagraphs {
        int headingFirst = -1;
        int headingLast = -1;
        int answerFirst = 0;
    };
    QuestionParagraphs questionParagraphs(int answerFirst) const
    {
        return { mState.headingParagraph, mState.headingParagraph >= 0 ? mState.headingLast : -1, answerFirst };
    }
    void breakAfter(const QuestionParagraphs& own, int answerLast)
    {
        const QList<TxParagraph>& paras = mText.paragraphs();
        const auto anyBreak = [&](int from, int to) {
            for (int i = std::max(from, 0); i <= to && i < paras.size(); ++i)
                if (paras.at(i).pageBreak)
                    return true;
            return false;
        };
        if (anyBreak(own.headingFirst, own.headingLast) || anyBreak(own.answerFirst, answerLast))
            mState.pageBreak = true;
    }

    // Handles paragraph i of the style; returns the last paragraph it took.
    int handle(int style, int i, int groupsBefore)
    {
        const TxParagraph& p = mText.paragraphs().at(i);
        switch (style) {
        case QuickStyleNo::Plain:
            return i;
        case QuickStyleNo::SectionHeading:
            mQ.AddSection(GetSectionHeading(mText, i));
            mState.pageBreak = p.pageBreak;
            return i;
        case QuickStyleNo::QuestionHeading: {
            mState.heading = GetQuestionHeading(mText, i, mState.headingKind);
            mState.headingParagraph = i;
            int last = i;
            mState.text = GetQuestionText(mText, last, mState.headingKind);
            mState.headingLast = std::max(last, i);
            return last;
        }
        case QuickStyleNo::QuestionText: {
            mQ.AddTextBlock();
            auto block = std::dynamic_pointer_cast<TextBlock>(mQ.PageElements()->Item(mQ.PageElements()->Count()));
            if (block && !p.text.isEmpty())
                block->Body = mText.html(p.start, p.start + int(p.text.size()));
            mState.text.clear();
            mState.pageBreak = p.pageBreak;
            return i;
        }
        case QuickStyleNo::ChoiceGroup:
            return i;
        case QuickStyleNo::ChooseOne:
        case QuickStyleNo::ChooseOneSpecify:
        case QuickStyleNo::ChooseMany:
        case QuickStyleNo::ChooseManySpecify: {
            const bool many = style == QuickStyleNo::ChooseMany || style == QuickStyleNo::ChooseManySpecify;
            std::shared_ptr<QuestionBase> question;
            std::shared_ptr<ChoiceList> list;
            int last = i - groupsBefore;
            const QuestionParagraphs own = questionParagraphs(last);
            list = GetQuestionChoices(mText, last, mText.lastParagraph());
            if (many) {
                auto q = QChooseMany::create();
                q->setChoiceList(list);
                question = q;
            } else {
                auto q = QChooseOne::create();
                q->setChoiceList(list);
                question = q;
            }
            addQuestion(question, i - groupsBefore);
            mState.groups = 0;
            breakAfter(own, std::max(last, i));
            return std::max(last, i);
        }
        case QuickStyleNo::FillInLabelFirst:
        case QuickStyleNo::FillInBlankFirst: {
            int last = i;
            auto topics = std::make_shared<CoreCollection>();
            for (const std::shared_ptr<TextResponse>& field : GetQuestionBlanks(mText, last, mText.lastParagraph()))
                topics->Add(QVariant::fromValue(field));
            auto q = QFillIn::create();
            q->setTopics(topics);
            const QuestionParagraphs own = questionParagraphs(i);
            addQuestion(q, i);
            breakAfter(own, std::max(last, i));
            return std::max(last, i);
        }
        case QuickStyleNo::Essay: {
            int last = i;
            const EssaySize size = GetEssaySize(mText, last, mText.lastParagraph());
            auto q = QEssay::create();
            q->Rows = QString::number(size.rows);
            q->Cols = QString::number(size.columns);
            const QuestionParagraphs own = questionParagraphs(i);
            addQuestion(q, i);
            breakAfter(own, std::max(last, i));
            return std::max(last, i);
        }
        case QuickStyleNo::TableQuestion: {
            int last = i;
            const TxTable table = GetQuestionTable(mText, last);
            auto q = QMatrix::create();
            auto groups = std::make_shared<TableElementList>();
            for (const auto& group : table.groups)
                groups->Add(group);
            q->AddTables(groups);
            q->TopicCell = table.topicCaption;
            for (const QString& topic : table.topics)
                q->TopicList()->Topics()->Add(topic);
            addQuestion(q, i);
            return std::max(last, i);
        }
        case QuickStyleNo::PageBreak:
            mState.pageBreak = true;
            return i;
        case QuickStyleNo::Comment: {
            auto note = std::make_shared<Comment>();
            if (p.text.size() > 1)
                note->Body = mText.html(p.start + 1, p.start + int(p.text.size()));
            mQ.PageElements()->Add(note);
            mState.text.clear();
            mState.pageBreak = p.pageBreak;
            return i;
        }
        default:
            Debug_IllegalCase(style, QStringLiteral("QStyle_Ex.ParseTx"));
            return i;
        }
    }

    TxText& mText;
    Questionnaire& mQ;
    QList<TxQuestionPlace>& mPlaces;
    ParserState mState;
};

} // namespace

StyledTextParse ParseTx(RichText& tx, const QuestionnaireServices& services, Questionnaire* previous)
{
    StyledTextParse result;
    guarded(QStringLiteral("QStyle_Ex.ParseTx"), [&] {
        ParseWindow window;
        const SelectionKeeper keeper(tx);
        TxText text(tx);
        auto questionnaire = std::make_shared<Questionnaire>(services);
        QList<TxQuestionPlace> places;
        {
            // The parse only adds questions: a repeated heading is numbered on from the last
            // number its replacement word got, not tried from 1 again for each question.
            const QuestionnaireReading reading(*questionnaire);
            Parser(text, *questionnaire, places).run(window);
        }
        QStyleEx_GetImages(tx, *questionnaire);
        if (previous) {
            // The fields take their input types over by name from the questionnaire's own list:
            // without it the take-over would stop at the first fill-in field.
            if (!questionnaire->InputTypes())
                questionnaire->setInputTypes(previous->InputTypes());
            questionnaire->AddProperties(*previous);
        }
        result.questionnaire = std::move(questionnaire);
        result.places = std::move(places);
    });
    return result;
}
