// A piece of HTML on its way into a page, kept apart from plain text by its type. A plain text
// becomes a fragment only through escaping (fromText); a text the questionnaire's author wrote in
// the designer (a question body, a label, a heading, the header) only through the repair of the
// tags the author typed (fromAuthored); and markup the program builds itself only by saying so
// (fromMarkup). Writers of survey pages take fragments where markup may go and plain texts
// everywhere else, so a value that came from an answer, a profile or a panel can never be taken
// for markup.
#pragma once

#include <QString>

class HtmlFragment {
public:
    HtmlFragment() = default;

    // The plain text as HTML element content (EscapeHtml).
    static HtmlFragment fromText(const QString& text);
    // An author's text as the designer stores it: HTML in which what the author typed is
    // entity-encoded. The formatting tags the author typed are made markup again
    // (RepairAuthoredTags); everything else stays as it is.
    static HtmlFragment fromAuthored(const QString& html);
    // Markup the program itself wrote, taken as it is.
    static HtmlFragment fromMarkup(const QString& markup);

    const QString& html() const { return mHtml; }
    bool isEmpty() const { return mHtml.isEmpty(); }

    HtmlFragment& operator+=(const HtmlFragment& other)
    {
        mHtml += other.mHtml;
        return *this;
    }

private:
    explicit HtmlFragment(QString html)
        : mHtml(std::move(html))
    {
    }
    QString mHtml;
};

// The formatting tags an author typed into a text of the designer, which reach the stored HTML
// entity-encoded ("&lt;b&gt;"), made markup again: "&lt;" directly followed by an optional "/", a
// tag name of the list below, optional blanks, an optional "/" and "&gt;" becomes that start or end
// tag without attributes. The names: b i u s em strong small big sub sup tt code strike br hr p
// center blockquote pre div span ul ol li h1 h2 h3 h4 h5 h6 ("br" and "hr" are written "<br />"
// and "<hr />"). Nothing else changes: a typed tag with attributes, a script or any other text
// stays text exactly as typed, and the entities are spelled as the designer writes them (lower
// case). Linear in the text.
QString RepairAuthoredTags(const QString& html);

// The plain text a reader sees of an author's text, for the outputs that show it as text (the
// e-mail survey, scripts' messages, slides): the typed tags repaired, every tag stripped (an
// image leaves its alternative text), "&&" read as "&" (as the stored texts of older files write
// an ampersand), then the entities decoded once, so a typed "<x>" reads "<x>" and a typed "&lt;"
// reads "&lt;".
QString AuthoredPlainText(const QString& html);
// The same for the data dictionary, where "&&" stays as it is.
QString AuthoredDictionaryText(const QString& html);
