// Pieces of result-slide markup that the question classes and the matrix column groups share:
// the wizard's choices for banner slides and the header cells of banner columns.
#pragma once

#include <QString>

class CoreCollection;
class CoreStringBuilder;
class LastWizardAnswers;

// Whether banner slides and banner definitions get a "Not Answered" row or column: only when
// answer 1 of the wizard question "Responses" is exactly "Yes" (letter case counts).
bool bannerNotAnsweredWanted(const LastWizardAnswers& wizard);

// Each banner column's header cell after "<tr><th>Choice</th>", then "</tr>", as one line. The
// items of FilterCollection are the rest of a header cell (the quoted filter, ">" and the
// column label) and are written unchanged.
void appendBannerHeader(CoreStringBuilder& slide, const CoreCollection& FilterCollection);

// The opening line of a banner slide's table: the quoted title (encoded as slide text) and the
// quoted heading, type "banner".
void appendBannerTitle(CoreStringBuilder& slide, const QString& title, const QString& heading);
