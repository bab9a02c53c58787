// The text field in the property pane: the fill-in tab.
#include "answers/TextResponse.h"

#include "answers/InputType.h"
#include "appenv/ApplicationData.h"
#include "files/FileDir.h"
#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"

#include <QFileInfo>

#include <cmath>
#include <exception>
#include <functional>

namespace {

// The control name used for the outline calls below; rows, selection and scroll place must all
// address the same list.
const QString kTypes = QStringLiteral("TRType");
// Serves twice in the list: as the heading in column 1 and as the column 0 text of the list-file
// rows, where a type row has its XML type.
const QString kAutoDropdown = QStringLiteral("AutoDropdown");
// In the pane this setting counts like an empty DropdownFile: no list is looked up and the row of
// the field's type is selected.
const QString kNone = QStringLiteral("(None)");

// The last steps of the fill are each tried on their own: one that fails leaves its control as
// it was and the next still runs.
void eachTried(const std::function<void()>& step)
{
    // A failed step is dropped without a report, unlike a failure inside the guarded part of
    // SetItemView.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void TextResponse::AddHeading(PaneRowList&, int)
{
}

// Each colour is judged by its own limit and by the order of the two. For a text field, "0" and
// "300" turn only the maximum red, "-5" and "10" only the minimum, and "300" and "200" both.
TextResponse::BoundColors TextResponse::BoundsColors(const QString& MinText, const QString& MaxText, bool numeric)
{
    BoundColors colors { kValidBound, kValidBound };
    if (!Rt::isNumeric(MinText) || !Rt::isNumeric(MaxText))
        return colors;
    const double lower = numeric ? -2147483647.0 : 0.0;
    const double upper = numeric ? 2147483647.0 : 255.0;
    // A bound beyond the range of numbers is beyond every limit, so it shows as invalid.
    const double minimum = Rt::valUnbounded(MinText);
    const double maximum = Rt::valUnbounded(MaxText);
    if (minimum < lower || maximum < minimum)
        colors.minimum = kInvalidBound;
    if (minimum > maximum || maximum > upper)
        colors.maximum = kInvalidBound;
    return colors;
}

// Works in two stages: a guarded fill, which may change DropdownFile, the input type and the
// bounds, then three separate steps that show the results. The type has to be settled before the
// captions and bounds, because these depend on IsNumericField.
void TextResponse::SetItemView(IPaneView& QstPropPane, Questionnaire& mQuestionnaire, int32_t, int32_t)
{
    IPaneView& pane = QstPropPane;
    const QString procedure = QStringLiteral("TextResponse.SetItemView");
    const bool filled = guarded(procedure, false, [&] {
        // Read before the list is cleared, since the old scroll place is compared with the new row
        // further down.
        const int top = pane.outlineTopRow(kTypes);
        PaneRowList& types = pane.outline(kTypes);
        types.clear();
        const std::shared_ptr<InputTypeManager>& manager = mQuestionnaire.InputTypes();
        // The heading loop and the fallback to "text" below both use the manager without another
        // test.
        if (!manager)
            throw AppError(91, QStringLiteral("The questionnaire has no input types."));
        // The tab parts two columns. Headings leave column 0 empty and types put their XML type
        // there, so a type can be searched by column 0 and a list file by column 1.
        for (const auto& category : manager->CategoryList()) {
            types.addItem(u'\t' + category.item->Name);
            types.setBold(types.Rows() - 1, true);
            types.setOutline(types.Rows() - 1, 1);
            for (const auto& type : category.item->TypeCollection()) {
                types.addItem(type.item->XMLType + u'\t' + type.item->Description);
                types.setOutline(types.Rows() - 1, 2);
            }
        }
        types.addItem(u'\t' + kAutoDropdown);
        types.setBold(types.Rows() - 1, true);
        types.setOutline(types.Rows() - 1, 1);
        // When no collection comes back, the Auto Dropdown heading stays without rows beneath it.
        if (std::optional<CoreCollection> lists
            = Dir_GetFiles(appData().AutoDropdownDir, QStringLiteral("TXT"), true)) {
            lists->Sort();
            // The collection counts from 1, the outline rows from 0.
            for (int i = 1; i <= lists->Count(); ++i) {
                types.addItem(kAutoDropdown + u'\t' + lists->Item(i).toString());
                types.setOutline(types.Rows() - 1, 2);
            }
        }

        // A list the label names becomes the field's own setting.
        if (DropdownFile.isEmpty()) {
            const QString name = DropdownFileName();
            // DropFilepath reports a name that is not a bare file name as an error, but a label is
            // free text. A label such as "Yes/No:" gives "YES/NO" and is passed over here without
            // a report.
            const bool plainName = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\')
                && !name.contains(QLatin1String("..")) && !name.contains(u'\n') && !name.contains(u'\r');
            if (plainName && QFileInfo(DropFilepath()).isFile())
                DropdownFile = name;
        }
        int found = -1;
        if (!DropdownFile.isEmpty() && DropdownFile != kNone) {
            // A result of 0 is treated like no match, as row 0 is not a list file.
            found = types.findRow(DropdownFile, 1);
            if (found > 0) {
                pane.setOutlineSelectedRow(kTypes, found);
            } else {
                // The list is no longer in the folder: the field becomes a plain text field.
                found = -1;
                // Emptying the setting makes the next block run as well, which then selects the
                // row of the new type.
                DropdownFile.clear();
                setInputType(manager->Item(QStringLiteral("text")));
            }
        }
        if (DropdownFile.isEmpty() || DropdownFile == kNone) {
            found = types.findRow(XMLType(), 0);
            if (found > 0)
                pane.setOutlineSelectedRow(kTypes, found);
            else
                found = -1;
        }
        // The list keeps its place when the row is near where it was, else scrolls to the row.
        if (std::abs(found - top) <= 10 && found >= 12 && top >= 0)
            pane.setOutlineTopRow(kTypes, top);
        else if (found > 11)
            pane.setOutlineTopRow(kTypes, found);

        // A stored alignment the list does not offer shows no selection; the fill goes on.
        const QString align = QStringLiteral("TRAlignment");
        if (alignment.isEmpty()) {
            pane.selectPosition(align, -1);
        } else {
            // Without this inner catch the error would end the guarded fill, and the preselection,
            // captions, bounds and required box would be skipped.
            try {
                pane.selectText(align, alignment);
            } catch (const AppError& e) {
                pane.selectPosition(align, -1);
                Debug_Log(e.number(), QStringLiteral("The alignment ") + alignment + QStringLiteral(" is not offered."),
                    procedure);
            }
        }
        pane.setText(QStringLiteral("TRPreselectedText"), Preselection);

        // Asked only now because a lost list file may just have turned the field to "text".
        if (IsNumericField()) {
            pane.setCaption(QStringLiteral("TRMinLabel"), QStringLiteral("Minimum Value:"));
            pane.setCaption(QStringLiteral("TRMaxLabel"), QStringLiteral("Maximum Value:"));
            if (Minimum.isEmpty())
                Minimum = QStringLiteral("0");
            if (Maximum.isEmpty())
                Maximum = QStringLiteral("0");
        } else {
            pane.setCaption(QStringLiteral("TRMinLabel"), QStringLiteral("Minimum Length:"));
            pane.setCaption(QStringLiteral("TRMaxLabel"), QStringLiteral("Maximum Length:"));
            if (Minimum.isEmpty())
                Minimum = QStringLiteral("0");
            // Tested by value, not by emptiness: a maximum of "0", the default a numeric field
            // gets above, would allow no characters, so it becomes "255" too.
            if (Rt::valUnbounded(Maximum) == 0)
                Maximum = QStringLiteral("255");
        }
        return true;
    });
    if (!filled)
        return;
    eachTried([&] {
        pane.setText(QStringLiteral("TRMinNum"), Minimum);
        pane.setText(QStringLiteral("TRMaxNum"), Maximum);
    });
    // The colours come from the field's values, not from the boxes, so they do not depend on the
    // step before.
    eachTried([&] {
        const BoundColors colors = BoundsColors(Minimum, Maximum, IsNumericField());
        pane.setTextColor(QStringLiteral("TRMinNum"), colors.minimum);
        pane.setTextColor(QStringLiteral("TRMaxNum"), colors.maximum);
    });
    eachTried([&] {
        const QString box = QStringLiteral("TRRequiredCheckbox");
        // Without an owning question the box is disabled and its tick stays as it was.
        if (!Parent.lock()) {
            pane.setEnabled(box, false);
            return;
        }
        pane.setEnabled(box, true);
        pane.setTick(box, tickOf(Required));
    });
}
