// The OK and Cancel buttons of the invitation side's small dialogs: "cmdOK" (the default) and
// "cmdCancel", at least 1095 by 375 twips (15 to a pixel) and as large as their texts need; the
// dialog places them.
#pragma once

#include <QPushButton>
#include <algorithm>
#include <utility>

inline std::pair<QPushButton*, QPushButton*> Dialog_OkCancelButtons(QWidget* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    constexpr int kWidth = 1095 / 15;
    constexpr int kHeight = 375 / 15;
    for (QPushButton* b : { ok, cancel })
        b->resize(std::max(kWidth, b->minimumSizeHint().width()), std::max(kHeight, b->minimumSizeHint().height()));
    return { ok, cancel };
}
