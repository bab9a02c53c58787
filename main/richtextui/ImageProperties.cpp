/*
 * Edits the picture, layout, link and video settings of one survey image in a modal dialog with
 * two tabs. Af_Open fetches the image from the questionnaire into `mImage`, `fill` copies its
 * fields into the widgets, and exec() runs the dialog. The widgets hold the edits until
 * `cmdOK_Click` checks them and writes them to the image, so leaving by Cancel changes no field.
 * `mImage` is set only while Af_Open runs.
 */
#include "richtextui/ImageProperties.h"
#include "answers/SurveyImage.h"
#include "appenv/ApplicationBranding.h"
#include "files/Shell_Execute.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/ListDialog.h"
#include "richtextui/TxDialogButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Pairs the wording shown to the user with the HTML target value stored in the image.
struct Target {
    const char* name;
    const char* code;
};
// The names must stay the same as those listed in `chooseTarget`, since `targetCode` finds a code
// by exact name. The first entry gives the empty code a visible name.
constexpr Target kTargets[] = {
    { "Page Default", "" },
    { "Same Frame", "_self" },
    { "Whole Page", "_top" },
    { "New Window", "_blank" },
    { "Parent Frame", "_parent" },
};

QComboBox* list(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    return box;
}

// "0" to "100", and the stored value when it is none of them, so it is shown and kept.
void selectNumber(QComboBox* box, const QString& value)
{
    // Starting from an empty list also removes an extra value that an earlier call may have added.
    box->clear();
    for (int n = 0; n <= 100; ++n)
        box->addItem(QString::number(n));
    // "7" is found at index 7, while "150" is not found and is appended after "100" at index 101.
    int at = box->findText(value);
    if (at < 0) {
        box->addItem(value);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// Tells whether the whole text, apart from outer blanks, reads as a number: "3" and "2.5" do,
// while "infinite" and an empty text do not.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Setting the layout also makes the box the Qt parent of the widgets in it, although they were
// created with the page as parent.
QGroupBox* group(const QString& heading, QLayout* content, QWidget* parent)
{
    auto* box = new QGroupBox(heading, parent);
    box->setLayout(content);
    return box;
}

} // namespace

// The stored value "_blank" gives "New Window", and an empty one gives "Page Default". A code that
// is not in the table gives a null string.
QString ImageProperties::targetName(const QString& code)
{
    for (const Target& t : kTargets)
        if (code == QLatin1String(t.code))
            return QString::fromLatin1(t.name);
    return QString();
}

// The reverse of `targetName`, matched exactly and with case. "Page Default" gives an empty code,
// and text that is not a name in the table, an empty field included, gives a null string, so both
// mean no target.
QString ImageProperties::targetCode(const QString& name)
{
    for (const Target& t : kTargets)
        if (name == QLatin1String(t.name))
            return QString::fromLatin1(t.code);
    return QString();
}

ImageProperties::ImageProperties(Prompter& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompts)
{
    setObjectName(QStringLiteral("ImageProperties"));
    setWindowTitle(tr("Picture Properties"));
    TabStrip = new QTabWidget(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));

    // --- Picture page ---
    auto* picture = new QWidget;
    TxtFileName = new QLineEdit(picture);
    TxtFileName->setObjectName(QStringLiteral("TxtFileName"));
    // The path is changed through Browse, not by typing.
    TxtFileName->setReadOnly(true);
    TxtFileName->setMinimumWidth(260);
    CmdBrowseImage = new QPushButton(tr("Browse..."), picture);
    CmdBrowseImage->setObjectName(QStringLiteral("CmdBrowseImage"));
    CmdEdit = new QPushButton(tr("Edit..."), picture);
    CmdEdit->setObjectName(QStringLiteral("CmdEdit"));
    TxtAltTag = new QLineEdit(picture);
    TxtAltTag->setObjectName(QStringLiteral("TxtAltTag"));
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(TxtFileName, 1);
    sourceRow->addWidget(CmdBrowseImage);
    sourceRow->addWidget(CmdEdit);
    auto* general = new QFormLayout;
    general->addRow(tr("Picture Source:"), sourceRow);
    general->addRow(tr("Alternate Text:"), TxtAltTag);

    CmbAlignment = list(picture, "CmbAlignment");
    // Entry 0 stands for "no alignment set"; `fill` and `cmdOK_Click` rely on that position. The
    // other entries are stored in the image as they are written here, so they are not passed
    // through tr().
    CmbAlignment->addItems({ QStringLiteral("Default"), QStringLiteral("left"), QStringLiteral("right"),
        QStringLiteral("top"), QStringLiteral("texttop"), QStringLiteral("middle"), QStringLiteral("absmiddle"),
        QStringLiteral("baseline"), QStringLiteral("bottom"), QStringLiteral("absbottom"), QStringLiteral("center") });
    CmbBorder = list(picture, "CmbBorder");
    CmbHSpace = list(picture, "CmbHSpace");
    CmbVSpace = list(picture, "CmbVSpace");
    auto* layoutForm = new QFormLayout;
    layoutForm->addRow(tr("Alignment:"), CmbAlignment);
    layoutForm->addRow(tr("Border thickness:"), CmbBorder);
    layoutForm->addRow(tr("Horizontal Spacing:"), CmbHSpace);
    layoutForm->addRow(tr("Vertical Spacing:"), CmbVSpace);

    TxtHyperlink = new QLineEdit(picture);
    TxtHyperlink->setObjectName(QStringLiteral("TxtHyperlink"));
    TxtTarget = new QLineEdit(picture);
    TxtTarget->setObjectName(QStringLiteral("TxtTarget"));
    TxtTarget->setBackgroundRole(QPalette::Button);
    TxtTarget->setAutoFillBackground(true);
    CmdTarget = new QPushButton(QStringLiteral("..."), picture);
    CmdTarget->setObjectName(QStringLiteral("CmdTarget"));
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(TxtTarget, 1);
    targetRow->addWidget(CmdTarget);
    auto* link = new QFormLayout;
    link->addRow(tr("Location:"), TxtHyperlink);
    link->addRow(tr("Target:"), targetRow);

    auto* picturePage = new QVBoxLayout(picture);
    picturePage->addWidget(group(tr("General"), general, picture));
    picturePage->addWidget(group(tr("Layout"), layoutForm, picture));
    picturePage->addWidget(group(tr("Default hyperlink"), link, picture));
    picturePage->addStretch();
    // The order of the tabs matters: Picture is index 0, which Af_Open selects, and Video is index
    // 1, which `cmdOK_Click` selects when the loop delay is refused.
    TabStrip->addTab(picture, tr("Picture"));

    // --- Video page ---
    auto* video = new QWidget;
    TxtVideoSource = new QLineEdit(video);
    TxtVideoSource->setObjectName(QStringLiteral("TxtVideoSource"));
    TxtVideoSource->setReadOnly(true);
    CmdBrowseVideo = new QPushButton(tr("Browse..."), video);
    CmdBrowseVideo->setObjectName(QStringLiteral("CmdBrowseVideo"));
    auto* videoRow = new QHBoxLayout;
    videoRow->addWidget(TxtVideoSource, 1);
    videoRow->addWidget(CmdBrowseVideo);
    auto* videoGeneral = new QFormLayout;
    videoGeneral->addRow(tr("Video Source:"), videoRow);

    CmbLoopCount = list(video, "CmbLoopCount");
    CmdLoopForever = new QCheckBox(tr("Forever"), video);
    CmdLoopForever->setObjectName(QStringLiteral("CmdLoopForever"));
    TxtLoopDelay = new QLineEdit(video);
    TxtLoopDelay->setObjectName(QStringLiteral("TxtLoopDelay"));
    auto* loopRow = new QHBoxLayout;
    loopRow->addWidget(CmbLoopCount);
    loopRow->addWidget(CmdLoopForever);
    loopRow->addStretch();
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(TxtLoopDelay);
    delayRow->addWidget(new QLabel(tr("milliseconds"), video));
    delayRow->addStretch();
    auto* repeat = new QFormLayout;
    repeat->addRow(tr("Loop:"), loopRow);
    repeat->addRow(tr("Loop delay:"), delayRow);

    VideoStart = new QButtonGroup(this);
    VideoStart->setObjectName(QStringLiteral("VideoStart"));
    auto* onOpen = new QRadioButton(tr("on file open"), video);
    onOpen->setObjectName(QStringLiteral("VideoStart_0"));
    auto* onMouse = new QRadioButton(tr("on mouse over"), video);
    onMouse->setObjectName(QStringLiteral("VideoStart_1"));
    // The ids 0 and 1 are the link between the buttons and the stored text: `fill` selects by id,
    // and `cmdOK_Click` reads the checked id.
    VideoStart->addButton(onOpen, 0);
    VideoStart->addButton(onMouse, 1);
    auto* start = new QVBoxLayout;
    start->addWidget(onOpen);
    start->addWidget(onMouse);

    auto* note = new QLabel(tr("Note: This feature is only available in Internet Explorer 2.0 and higher."), video);
    note->setWordWrap(true);
    auto* videoPage = new QVBoxLayout(video);
    videoPage->addWidget(group(tr("General"), videoGeneral, video));
    videoPage->addWidget(group(tr("Repeat"), repeat, video));
    videoPage->addWidget(group(tr("Start"), start, video));
    videoPage->addWidget(note);
    videoPage->addStretch();
    TabStrip->addTab(video, tr("Video"));

    const TxDialogButtons okCancel = TxDialog_OkCancelButtons(this);
    QDialogButtonBox* buttons = okCancel.box;
    cmdOK = okCancel.ok;
    cmdCancel = okCancel.cancel;
    connect(cmdOK, &QPushButton::clicked, this, &ImageProperties::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CmdBrowseImage, &QPushButton::clicked, this, &ImageProperties::browseImage);
    connect(CmdBrowseVideo, &QPushButton::clicked, this, &ImageProperties::browseVideo);
    connect(CmdEdit, &QPushButton::clicked, this, &ImageProperties::editImage);
    connect(CmdTarget, &QPushButton::clicked, this, &ImageProperties::chooseTarget);
    connect(CmdLoopForever, &QCheckBox::toggled, this, &ImageProperties::loopForeverChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the number lists their entries at once, so they are usable before `fill` has run.
    for (QComboBox* box : { CmbBorder, CmbHSpace, CmbVSpace, CmbLoopCount })
        selectNumber(box, QStringLiteral("0"));
}

void ImageProperties::fill(const SurveyImage& image)
{
    TxtFileName->setText(image.ImagePath());
    TxtAltTag->setText(image.AltTag);
    TxtHyperlink->setText(image.Hyperlink);
    TxtVideoSource->setText(image.VideoPath);
    selectNumber(CmbBorder, QString::number(image.Border));
    selectNumber(CmbHSpace, QString::number(image.HSpace));
    selectNumber(CmbVSpace, QString::number(image.VSpace));
    TxtTarget->setText(targetName(image.LinkTarget));
    // An empty alignment shows as "Default", "left" as entry 1, and a value missing from the list
    // falls back to "Default".
    const int align = image.alignment.isEmpty() ? 0 : CmbAlignment->findText(image.alignment);
    CmbAlignment->setCurrentIndex(align < 0 ? 0 : align);
    // A loop of "3" selects 3 and clears Forever. A text that is not a number, such as "infinite"
    // or an empty one, selects 0 and checks Forever.
    const bool counted = isNumber(image.VideoLoop);
    selectNumber(CmbLoopCount, counted ? image.VideoLoop.trimmed() : QStringLiteral("0"));
    CmdLoopForever->setChecked(!counted);
    // setChecked emits `toggled` only when the state changes, so this direct call makes sure the
    // list is enabled or disabled correctly in either case.
    loopForeverChanged();
    TxtLoopDelay->setText(QString::number(image.VideoLoopDelay));
    // Only "mouseover" selects the second button; any other stored text, an empty one included,
    // selects "on file open".
    VideoStart->button(image.VideoStart == QLatin1String("mouseover") ? 1 : 0)->setChecked(true);
}

// Returns the image once the dialog has closed, whether by OK or by Cancel; the caller cannot tell
// the two apart from the pointer. Null means that the image could not be obtained or that an
// exception was caught and logged.
std::shared_ptr<SurveyImage> ImageProperties::Af_Open(Questionnaire& questionnaire, const QString& imagePath)
{
    try {
        // The cast gives null when the questionnaire returns nothing or an object of another type.
        // The exception thrown for that is caught in this same method.
        mImage = std::dynamic_pointer_cast<SurveyImage>(questionnaire.GetImage(imagePath, true));
        if (!mImage)
            throw std::runtime_error("the questionnaire has no image class");
        fill(*mImage);
        TabStrip->setCurrentIndex(0);
        // Puts the middle of the dialog on the middle of the owner's window: with that at (960,
        // 540) and the dialog's own centre at (200, 150), the top left corner goes to (760, 390).
        if (parentWidget())
            move(parentWidget()->window()->geometry().center() - rect().center());
        exec();
        // Hands the reference to the caller and empties the member in one step, so the dialog does
        // not keep the image alive.
        return std::exchange(mImage, nullptr);
    } catch (const std::exception& e) {
        Debug_Log(5, QString::fromUtf8(e.what()), QStringLiteral("ImageProperties.Af_Open"));
    }
    // Reached only after an exception; it drops an image that was fetched before a later step
    // failed.
    mImage.reset();
    return nullptr;
}

// Works in two halves: first the widgets are read into local values and the loop delay is checked,
// then the image is written. A refused delay returns between the two, so the image is never left
// half changed.
void ImageProperties::cmdOK_Click()
{
    // Without Af_Open there is no image to write to, so OK then acts as Cancel.
    if (!mImage) {
        reject();
        return;
    }
    // Every value is read and checked before any field is written.
    int32_t delay = 0;
    const QString delayText = TxtLoopDelay->text().trimmed();
    // Text that is not a number leaves the delay at 0 without a message.
    if (isNumber(delayText)) {
        // Fractions are rounded to a whole number: "1500.7" gives 1501.
        const double value = std::nearbyint(delayText.toDouble());
        // The check is made on the double, before the cast, because converting a value outside the
        // range of int32_t is undefined.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            // Brings the Video tab forward so the field that gets the focus is visible; the dialog
            // stays open for a correction.
            TabStrip->setCurrentIndex(1);
            mPrompts.message({ tr("The loop delay must be a whole number of milliseconds no greater than 2147483647."),
                appBranding().ProductNameShort, PromptIcon::Warning });
            TxtLoopDelay->setFocus();
            TxtLoopDelay->selectAll();
            return;
        }
        delay = static_cast<int32_t>(value);
    }
    const auto number = [](QComboBox* box) { return static_cast<int16_t>(box->currentText().toInt()); };
    const int16_t border = number(CmbBorder);
    const int16_t hspace = number(CmbHSpace);
    const int16_t vspace = number(CmbVSpace);
    // Covers both "Default" (0) and no selection (-1); either is stored as an empty alignment.
    const QString alignment = CmbAlignment->currentIndex() <= 0 ? QString() : CmbAlignment->currentText();
    // "infinite" is not a number, so `fill` reads it back as Forever. The number in the list is
    // ignored while Forever is checked.
    const QString loop = CmdLoopForever->isChecked() ? QStringLiteral("infinite") : CmbLoopCount->currentText();
    const QString start = VideoStart->checkedId() == 0 ? QStringLiteral("fileopen") : QStringLiteral("mouseover");

    // From here on the fields are written; the steps that can refuse the input lie above.
    SurveyImage& image = *mImage;
    image.setImagePath(TxtFileName->text());
    image.AltTag = TxtAltTag->text();
    image.Border = border;
    image.HSpace = hspace;
    image.VSpace = vspace;
    image.Hyperlink = TxtHyperlink->text();
    image.LinkTarget = targetCode(TxtTarget->text());
    image.alignment = alignment;
    image.VideoPath = TxtVideoSource->text();
    image.VideoLoop = loop;
    image.VideoLoopDelay = delay;
    image.VideoStart = start;
    accept();
}

// The file prompt starts in the folder of the current picture. An empty answer keeps the present
// path, and a new one reaches the image only on OK.
void ImageProperties::browseImage()
{
    const QString file = Prompt_FileOpen(
        mPrompts, tr("Picture"), QStringLiteral("pic|bmp|tif|wmf|png|jpg|gif"), QFileInfo(TxtFileName->text()).path());
    if (!file.isEmpty())
        TxtFileName->setText(file);
}

void ImageProperties::browseVideo()
{
    const QString file = Prompt_FileOpen(
        mPrompts, tr("Video"), QStringLiteral("vid|avi|asf|ram"), QFileInfo(TxtVideoSource->text()).path());
    if (!file.isEmpty())
        TxtVideoSource->setText(file);
}

void ImageProperties::editImage()
{
    const QString file = TxtFileName->text();
    // An empty path, a missing file and a folder all lead to the "File Not Found" message.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        Shell_EditFile(mPrompts, file);
    else
        mPrompts.message({ tr("File Not Found") + u'\n' + file, appBranding().ProductNameShort, PromptIcon::Critical });
}

// Offers the names of `kTargets` with the current text as the starting choice. They are not
// translated, because `targetCode` compares the chosen text with the table when OK is pressed.
void ImageProperties::chooseTarget()
{
    const QString chosen = ListDialog::GetChoiceString(mPrompts,
        QStringLiteral("Page Default|Same Frame|Whole Page|New Window|Parent Frame"), 1, tr("Target Frame"),
        TxtTarget->text(), false);
    if (chosen.isEmpty())
        return;
    // "Page Default" is shown as an empty field; both forms are stored as an empty target.
    TxtTarget->setText(chosen == QLatin1String("Page Default") ? QString() : chosen);
}

// The count has no effect while Forever is checked, so its list is disabled for that time.
void ImageProperties::loopForeverChanged()
{
    CmbLoopCount->setEnabled(!CmdLoopForever->isChecked());
}
