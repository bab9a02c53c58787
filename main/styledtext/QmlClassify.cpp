// Which of the 16 kinds an older document's paragraph is, and its text without its marks.
#include "styledtext/QmlConversion.h"

#include "host/Debug.h"
#include "textlib/MatrixText.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

namespace {

struct StyleTable {
    bool built = false;
    QmlStyle styles[17];
    QList<QmlPrefix> prefixes;
    QList<QmlSuffix> suffixes;
};

StyleTable& table()
{
    static StyleTable t;
    return t;
}

// The last paragraph classified, for a paragraph classified twice in a row.
struct ClassificationCache {
    QString paragraph;
    QString text;
    int kind = 0;
};

ClassificationCache& cache()
{
    static ClassificationCache c;
    return c;
}

QStringList seriesItems(const QString& series)
{
    QStringList items = series.split(u'|');
    if (!items.isEmpty())
        items.removeLast(); // the text after the last "|" is no item
    return items;
}

QString withoutTrailingTags(const QString& text)
{
    return text.left(text.size() - String_RHTMTags(text).size());
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && text.at(e - 1) == u' ')
        --e;
    return text.left(e);
}

// The specify refinement shared by choose-one and choose-all: trailing underscores make the
// choice carry a specify field; the text loses them (a closing font tag after them stays).
bool specifyRefinement(const QString& u, QString& t)
{
    QString v = u;
    const QString tags = String_RHTMTags(u);
    if (!tags.isEmpty())
        v = String_RTrimStr(u, tags);
    v = withoutTrailingBlanks(v);
    if (!v.endsWith(u'_'))
        return false;
    t = withoutTrailingBlanks(withoutTrailingTags(t));
    if (!t.isEmpty())
        t = String_RTrimChr(t, QStringLiteral("_"));
    if (withoutTrailingBlanks(u).endsWith(QLatin1String("</FONT>")))
        t += QLatin1String("</FONT>");
    return true;
}

} // namespace

void QSTYLE_Init()
{
    StyleTable& t = table();
    if (t.built)
        return;
    guarded(QStringLiteral("QSTYLE_Init"), [&] {
        struct Row {
            const char* name;
            bool single;
            const char* getType;
            int priority;
            const char* prefixes;
            const char* suffixes;
            const char* separators;
        };
        static const QString essay = QString(58, u'_') + u'|';
        // clang-format off
        static const Row rows[16] = {
            { "Section Heading", false, "", 200, "SECTION:|SECTION|S.|S:|SECT.|SECT:|", "SECTION:|SECTION|SECT.|SECT:|", "" },
            { "Question Heading", false, "", 300, "Q.|Q:|QUE.|QUE:|QST.|QST:|QUESTION |QUESTION:|^Q|1|2|3|4|5|6|7|8|9|", "", "" },
            { "Question Text", false, "", 100, "", "", "" },
            { "Choose One", false, "CHOICE", 1400, "M |M^t|()|( )|(  )|(   )|*|", "", " M |()|( )|(  )|(   )|*|" },
            { "Choose One & Go To", false, "CHOICE", 1300, "M |M^t|()|( )|(  )|(   )|*|", "",
              " M |()|( )|(  )|(   )|*|[GO TO|[GOTO |GO TO |GOTO|[SKIP TO|SKIP TO|[SKIPTO |SKIPTO |]|" },
            { "Choose One & Specify", false, "CHOICE", 1200, "", "", " M |()|( )|(  )|(   )|*|_|" },
            { "Choose All That Apply", false, "MULTIPLE CHOICES", 1600, "Q |Q^t|[]|[ ]|[  ]|[   ]|", "", " Q |[]|[ ]|[  ]|[   ]|" },
            { "Choose All & Specify", false, "MULTIPLE CHOICES", 1500, "", "", " Q |[]|[ ]|[  ]|[   ]|" },
            { "Scale Definition", false, "DROPDOWN", 1100, "T |T^t|\\/|/\\|", "", " T |\\/|/\\|" },
            { "Choose One Per Topic", false, "DROPDOWN", 400, "", "^tM| M|[]|[ ]|[  ]|[   ]|()|( )|(  )|(   )|", "" },
            { "Fill In The Blank", false, "MULTITEXT", 800, "", "_|", "" },
            { "Fill In The Number", true, "VALUE", 900, "#:|%:|$:|#_|%_|$_|# _|% _|$ _|", "_#|_%|_$|", "" },
            { "Essay Question", true, "QUOTE", 1000, "", "", "" },
            { "Go To Instruction", false, "", 700, "[GO TO|[GOTO |GO TO |GOTO|[SKIP TO|SKIP TO|[SKIPTO |SKIPTO |", "", "" },
            { "QML Command", false, "", 600, "^|", "", "" },
            { "Comment", false, "", 500, ";|^^|", "", "" },
        };
        // clang-format on
        for (int k = 1; k <= 16; ++k) {
            const Row& r = rows[k - 1];
            QmlStyle& s = t.styles[k];
            s.StyleName = QLatin1String(r.name);
            s.SingleOccurrence = r.single;
            s.GetType = QLatin1String(r.getType);
            s.Priority = r.priority;
            s.PrefixPatterns = CaretStr_Decode(QLatin1String(r.prefixes));
            s.SuffixPatterns = k == QmlEssay ? essay : CaretStr_Decode(QLatin1String(r.suffixes));
            s.ItemSeparators = QLatin1String(r.separators);
        }
        for (int k = 1; k <= 16; ++k) {
            for (const QString& p : seriesItems(t.styles[k].PrefixPatterns)) {
                bool number = false;
                const int value = p.toInt(&number);
                t.prefixes.append({ p, k, !(number && value != 0) });
            }
        }
        for (int k = 1; k <= 16; ++k) {
            for (const QString& p : seriesItems(t.styles[k].SuffixPatterns))
                t.suffixes.append({ p, k });
        }
        t.built = true;
    });
}

const QmlStyle& QSTYLE_Style(int kind)
{
    QSTYLE_Init();
    return table().styles[(kind >= 1 && kind <= 16) ? kind : 0];
}

const QList<QmlPrefix>& QSTYLE_PrefixList()
{
    QSTYLE_Init();
    return table().prefixes;
}

const QList<QmlSuffix>& QSTYLE_SuffixList()
{
    QSTYLE_Init();
    return table().suffixes;
}

int QSTYLE_GetCurParID_GetPreced(const QList<int>& kinds)
{
    const QString name = QStringLiteral("QSTYLE_GetCurParID_GetPreced");
    Debug_Assert(kinds.size() > 1, name);
    return guarded(name, 1, [&] {
        int best = 0;
        int index = 1;
        for (int i = 0; i < kinds.size(); ++i) {
            const int priority = QSTYLE_Style(kinds.at(i)).Priority;
            if (priority > best) {
                best = priority;
                index = i + 1;
            }
        }
        return index;
    });
}

void QSTYLE_GetCurParID_ChoOne(const QString& u, QString& t, int& k)
{
    guarded(QStringLiteral("QSTYLE_GetCurParID_ChoOne"), [&] {
        k = QmlChooseOne;
        if (specifyRefinement(u, t)) {
            k = QmlChooseOneSpecify;
            return;
        }
        static const QStringList words = { QStringLiteral("GO TO "), QStringLiteral("GOTO "),
            QStringLiteral("SKIP TO "), QStringLiteral("BRANCH TO "), QStringLiteral("JUMP TO ") };
        static const QStringList openers = { QStringLiteral("["), QStringLiteral("("), QStringLiteral("{"), QString() };
        for (const QString& g : words) {
            for (const QString& o : openers) {
                const QString mark = o + g;
                if (!u.contains(mark, Qt::CaseInsensitive))
                    continue;
                k = QmlChooseOneGoTo;
                const qsizetype at = t.lastIndexOf(mark, -1, Qt::CaseInsensitive);
                if (at >= 0)
                    t = String_TrimCR(t.left(at));
                return;
            }
        }
    });
}

void QSTYLE_GetCurParID_ChoAll(const QString& u, QString& t, int& k)
{
    guarded(QStringLiteral("QSTYLE_GetCurParID_ChoAll"), [&] {
        k = QmlChooseAll;
        if (specifyRefinement(u, t))
            k = QmlChooseAllSpecify;
    });
}

void QSTYLE_GetCurParID(const QString& p, QString& t, int& k)
{
    QSTYLE_Init();
    ClassificationCache& c = cache();
    if (c.kind != 0 && p == c.paragraph) {
        t = c.text;
        k = c.kind;
        return;
    }
    guarded(QStringLiteral("QSTYLE_GetCurParID"), [&] {
        t = String_LTrimCR(p);
        QString u = t.toUpper();
        k = QmlQuestionText;
        if (t.isEmpty())
            return;
        if (t.trimmed().remove(u' ').toUpper() == QLatin1String("Q.M")) {
            k = QmlQuestionHeading;
            t = QStringLiteral("M");
            return;
        }
        const qsizetype start = String_LHTMTags(u).size(); // 0-based start of the text
        QList<int> kinds;
        QStringList texts;
        for (const QmlPrefix& e : table().prefixes) {
            qsizetype markLength = -1;
            if (QStringView(u).mid(start, e.Pattern.size()) == e.Pattern) {
                markLength = e.Pattern.size();
            } else if (e.Pattern.endsWith(u' ')) {
                // The mark runs straight into a tag.
                const QString intoTag = e.Pattern.left(e.Pattern.size() - 1) + u'<';
                if (QStringView(u).mid(start, intoTag.size()) == intoTag)
                    markLength = e.Pattern.size() - 1;
            }
            if (markLength < 0)
                continue;
            if (e.Remove) {
                t = t.left(start) + t.mid(start + markLength);
                if (!t.isEmpty())
                    t = String_TrimCR(t);
            }
            int kind = e.Kind;
            if (e.Kind == QmlChooseOne) {
                QSTYLE_GetCurParID_ChoOne(u, t, kind);
                if (kind == QmlChooseOneSpecify) {
                    k = kind;
                    return;
                }
            } else if (e.Kind == QmlChooseAll) {
                QSTYLE_GetCurParID_ChoAll(u, t, kind);
                if (kind == QmlChooseAllSpecify) {
                    k = kind;
                    return;
                }
            }
            kinds.append(kind);
            texts.append(t);
        }
        if (!t.isEmpty()) {
            t = String_TrimCR(t);
            t = withoutTrailingTags(t);
        }
        u = t.toUpper();
        const QString blankU = u' ' + u;
        const QList<QmlSuffix>& suffixes = table().suffixes;
        for (qsizetype i = suffixes.size() - 1; i >= 0; --i) {
            const QmlSuffix& e = suffixes.at(i);
            const QString trimmed = e.Pattern.trimmed();
            const bool matches = blankU.endsWith(e.Pattern) || (!trimmed.isEmpty() && u.endsWith(u'>' + trimmed));
            if (!matches)
                continue;
            if (e.Kind == QmlChooseOnePerTopic) {
                if (!t.isEmpty())
                    t = String_TrimCR(QString(t).replace(u'\t', u' '));
                if (!t.isEmpty())
                    t = String_RTrimStr(t, QStringLiteral(" m"));
            } else {
                if (!t.isEmpty())
                    t = String_LeftBut(t, int(e.Pattern.size()));
                if (!t.isEmpty())
                    t = String_RTrimChr(t, QStringLiteral("_"));
                if (!t.isEmpty())
                    t = String_TrimCR(t);
            }
            kinds.append(e.Kind);
            texts.append(t);
        }
        if (kinds.isEmpty()) {
            k = QmlQuestionText;
            t = p;
        } else if (kinds.size() == 1) {
            k = kinds.first();
            t = texts.first();
        } else {
            const int i = QSTYLE_GetCurParID_GetPreced(kinds);
            k = kinds.at(i - 1);
            t = texts.at(i - 1);
        }
    });
    c.paragraph = p;
    c.kind = k;
    c.text = t;
}
