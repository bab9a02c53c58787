/*
 * Fills one constant array of style records on first use and sorts lines of text into styles with
 * it. A record carries both what gets written and the pattern that reads it back, so a change to a
 * prefix, symbol or suffix has to go together with its pattern. To classify a line, a cheap look
 * at its opening characters turns away ordinary text; what passes is tested against the patterns
 * in a fixed order, and the first hit wins. The array sits in a function-local static, so callers
 * need no set-up call first.
 */
#include "richtext/QuickStyles.h"

#include "host/Debug.h"

namespace {

QString underscores(int count)
{
    return QString(count, u'_');
}

std::array<QuickStyle, kQuickStyleSlots> makeTable()
{
    const QString tab = QStringLiteral("\t");
    const QString essayLine = tab + underscores(62) + QStringLiteral("\r\n");
    std::array<QuickStyle, kQuickStyleSlots> table;
    // clang-format off
    // Name, Prefix, Symbol, Placeholder, Suffix, Insertable, ContinuesOnEnter, Pattern, Global;
    // the patterns exactly as stored ("\t" and "\d" are the expression's escapes).
    table[0]  = { QString(), QString(), QString(), QString(), QString(), false, false,
                  QStringLiteral("^\\n"), false };
    table[1]  = { QStringLiteral("Section Heading"), QStringLiteral("S. "), QString(), QStringLiteral("SectionHeading"),
                  QString(), true, false, QStringLiteral("(|[ \\t]+)([sS]\\.)( *)(.*)"), false };
    // "12a. Age" gives group 2 "12a", group 4 the point and group 6 "Age"; group 3 keeps just the
    // last letter of the number.
    table[2]  = { QStringLiteral("Question Heading"), QStringLiteral("Q. "), QString(),
                  QStringLiteral("QuestionHeading"), QString(), true, false,
                  QStringLiteral("(|[ \\t]+)([qQ]|\\d+([a-zA-Z])*)(\\.)( *)(.*)"), false };
    table[3]  = { QStringLiteral("Question Text"), QString(), QString(), QString(), QString(), false, false,
                  QString(), false };
    table[4]  = { QStringLiteral("Choice Group"), tab, QStringLiteral("v"), QStringLiteral("Group"), QString(), true,
                  false, QStringLiteral("(|[ \\t]+)([vV])([ \\t])([^\\t]*)"), true };
    table[5]  = { QStringLiteral("Choose One"), tab, QStringLiteral("m"), QStringLiteral("Choice"), QString(), true,
                  true, QStringLiteral("(|[ \\t]+)([mM]|\\( {0,4}\\))([ \\t])([^\\t]*)"), true };
    // Group 4 stops at an underscore but takes spaces, so for "m Other ___" it holds "Other " with
    // the trailing space, and group 5 is empty.
    table[6]  = { QStringLiteral("Choose One & Specify"), tab, QStringLiteral("m"), QStringLiteral("Choice"),
                  underscores(35), true, true,
                  QStringLiteral("(|[ \\t]+)([mM]|\\( {0,4}\\))([ \\t])([^_\\t]*)(|[ \\t]*)(_{3,})"), true };
    table[7]  = { QStringLiteral("Choose Many"), tab, QStringLiteral("q"), QStringLiteral("Choice"), QString(), true,
                  true, QStringLiteral("(|[ \\t]+)([qQ]|\\[ {0,4}\\])([ \\t])([^\\t]*)"), true };
    table[8]  = { QStringLiteral("Choose Many & Specify"), tab, QStringLiteral("q"), QStringLiteral("Choice"),
                  underscores(35), true, true,
                  QStringLiteral("(|[ \\t]+)([qQ]|\\[ {0,4}\\])([ \\t])([^_\\t]*)(|[ \\t]*)(_{3,})"), true };
    // The label's second form lets one lone underscore through: "first_name ___" fails the first
    // form, which stops after "first", and matches the second.
    table[9]  = { QStringLiteral("Fill In The Blank"), tab, QString(), QStringLiteral("Item"), underscores(35), true,
                  true, QStringLiteral("(|[ \\t]+)([^\\t_]+|[^\\t_]+_[^\\t_]+)(|[ \\t])(_{3,})"), true };
    table[10] = { QStringLiteral("Fill In The Blank"), tab + underscores(5) + u' ', QString(), QStringLiteral("Item"),
                  QString(), true, true,
                  QStringLiteral("(|[ \\t]+)(_{3,})([^\\t_]+|[^\\t_]+_[^\\t_]+)(|[ \\t])"), true };
    table[11] = { QStringLiteral("Essay Question"), essayLine + essayLine + essayLine, QString(), QString(), QString(),
                  true, false, QStringLiteral("(^|^[ \\t]+)(_{3,})"), false };
    table[12] = { QStringLiteral("Table Question"), QString(), QString(), QString(), QString(), false, false,
                  QString(), false };
    table[13] = { QStringLiteral("Page Break"), QStringLiteral("\f"), QString(), QString(), QString(), true, false,
                  QStringLiteral("^\\f"), false };
    table[14] = { QStringLiteral("Comment"), QStringLiteral(";"), QString(), QString(), QString(), true, true,
                  QStringLiteral("(^;)(.*)"), false };
    // clang-format on
    return table;
}

struct Table {
    std::array<QuickStyle, kQuickStyleSlots> styles = makeTable();

    // The member initialiser has filled the array before this body runs, so compile() finds each
    // pattern in place.
    Table()
    {
        for (QuickStyle& style : styles)
            style.compile();
    }
};

const Table& table()
{
    static const Table built;
    return built;
}

} // namespace

const std::array<QuickStyle, kQuickStyleSlots>& QuickStyles()
{
    return table().styles;
}

const QList<int>& StyleTestOrder()
{
    // The marks come before the blanks of 9 to 11: "m Other ___" would also match 9, with "m Other
    // " as its label. Styles 3 and 12 have no pattern and are left out.
    static const QList<int> order { 13, 14, 1, 2, 4, 6, 5, 8, 7, 9, 10, 11, 0 };
    return order;
}

void QStyleEx_Init()
{
    guarded(QStringLiteral("QStyle_ExQStyleEx_Init"), [] { table(); });
}

namespace {

// Whether a pattern of the table can match the text: each wants its mark at the start (after
// the blanks of an indent) or a blank of three underscores. Most lines of a questionnaire are
// question text that none can match; they are style 3 without trying every pattern.
bool mayHaveStyleMark(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Underscores are looked for anywhere in the text, since a fill-in line may begin with its
    // label, whose first letter tells nothing.
    if (first == u'\f' || first == u';' || first == u'\n' || text.contains(QLatin1String("___")))
        return true;
    qsizetype at = 0;
    while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
        ++at;
    if (at == text.size())
        return false;
    // This set has to cover the opening character of every mark in the table; a pattern with a new
    // one would not be tried until it is added here.
    const QChar mark = text.at(at);
    return mark.isDigit() || QStringView(u"sSqQvVmM([").contains(mark);
}

} // namespace

int QStyleEx_GetTextStyle(const QString& text)
{
    // Passing the filter proves nothing yet: "Some text" gets through by its "S", then fails every
    // pattern and still ends as style 3.
    if (!mayHaveStyleMark(text))
        return QuickStyleNo::QuestionText;
    const auto& styles = QuickStyles();
    for (const int style : StyleTestOrder())
        if (styles[style].test(text))
            return style;
    return QuickStyleNo::QuestionText;
}

QString QStyleEx_CleanHeading(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            kept += c;
    }
    // Removed after the filtering, so a word split by punctuation is caught too: "Other
    // (Speci-fied) 2" becomes "OtherSpecified2" and then "Other2".
    kept.remove(QStringLiteral("specified"), Qt::CaseInsensitive);
    return kept;
}
