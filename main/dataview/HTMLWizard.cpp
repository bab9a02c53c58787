/*
 * Drives a survey as a sequence of local pages, with the answer dictionary carried from one to the
 * next. open resets the state and loads the first page; LoadFile expands a page with the answers,
 * writes the copy and navigates to it. Next passes through CmdNext_Click, PerformButton and
 * UpdateCGI, continuing in script callbacks, and ends in LoadFile or ShowThankyouPage. mBusy keeps
 * a second step from starting meanwhile, and mGeneration, raised when an interview starts or ends,
 * makes late script answers drop out. The caption of CmdNext is state too: "Finish" makes the next
 * click end the survey.
 */
#include "dataview/HTMLWizard.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "dataview/WizardExpansion.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"
#include "host/web/WebBrowser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace {

// 1440 twips to the inch at 96 pixels to the inch. The sizes passed to open and used in
// Form_Resize are in twips.
constexpr int kTwipsPerPixel = 15;
const QString kNext = QStringLiteral("&Next >");
const QString kFinish = QStringLiteral("Finish");

int px(int twips)
{
    return twips / kTwipsPerPixel;
}

// Sets "VlmButtonPressed", fires the cancelable submit event and says how it went.
const char kSubmitScript[] = R"JS((function () {
  var f = document.forms['VlmSurvey'];
  if (!f) return JSON.stringify({ error: 'The page has no form "VlmSurvey".' });
  var b = f.elements['VlmButtonPressed'];
  if (!b) return JSON.stringify({ error: 'The page has no field "VlmButtonPressed".' });
  b.value = 'next';
  var let = f.dispatchEvent(new Event('submit', { cancelable: true }));
  var n = f.elements['VlmNextPage'];
  return JSON.stringify({ ok: let, next: n ? String(n.value) : '' });
})())JS";

// The form's elements in document order: type, name, value, checked.
const char kElementsScript[] = R"JS((function () {
  if (document.forms.length === 0) return JSON.stringify(null);
  var f = document.forms['VlmSurvey'];
  if (!f) return JSON.stringify({ error: 'The page has no form "VlmSurvey".' });
  var out = [];
  for (var i = 0; i < f.elements.length; i++) {
    var e = f.elements[i];
    out.push([String(e.type || '').toLowerCase(), String(e.name || ''), e.value == null ? '' : String(e.value),
      !!e.checked]);
  }
  return JSON.stringify(out);
})())JS";

// How far the page reaches beyond the window's view, in pixels: [width, height].
const char kOverflowScript[] = R"JS((function () {
  var d = document.documentElement;
  if (!d) return JSON.stringify([0, 0]);
  return JSON.stringify([Math.max(0, d.scrollWidth - window.innerWidth),
    Math.max(0, d.scrollHeight - window.innerHeight)]);
})())JS";

// Text of a page file: UTF-8 when valid, else Windows-1252 (utf8 tells which).
QString readPage(const QString& path, bool& utf8)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Debug_Log(53, QStringLiteral("File Not Found ") + path, QStringLiteral("HTMLWizard.LoadFile"));
        utf8 = true;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the file an error as well. A lone final
    // byte E9, "é" in Windows-1252, therefore sends the file to the second decoder.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens when the result is converted to a QString. hasError means something
    // only after that, so declaring this with `auto` would break the test below.
    QString text = decoder(bytes);
    utf8 = !decoder.hasError();
    return utf8 ? text : Win1252::decode(bytes);
}

void writePage(const QString& path, const QString& text, bool utf8)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(75, QStringLiteral("The page cannot be written: ") + path);
    // The copy keeps the encoding the page was read in, so a charset named in the page itself
    // still matches its bytes.
    file.write(utf8 ? text.toUtf8() : Win1252::encode(text));
    if (!commitWhole(file))
        throw AppError(75, QStringLiteral("The page cannot be written: ") + path);
}

bool underFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    // The added slash makes whole folder names match: with "C:/Temp", "C:/Temp/a.htm" is inside
    // and "C:/Temp2/a.htm" is not. cleanPath has already resolved ".." in the middle of a path.
    const QString dir = QDir::cleanPath(folder) + u'/';
    return clean.startsWith(dir, Qt::CaseInsensitive);
}

} // namespace

HTMLWizard::HTMLWizard(WebEngineModule& browserModule, QWidget* parent)
    : QDialog(parent)
    , mBrowserModule(browserModule)
{
    setObjectName(QStringLiteral("HTMLWizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    setSizeGripEnabled(true);
    resize(px(9165), px(6630));
    WebBrowser1 = WebBrowser::create(mBrowserModule, this);
    if (WebBrowser1) {
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        WebBrowser1->setNavigationFilter([this](const QUrl& url, bool) {
            if (url.isLocalFile() && underFolder(url.toLocalFile(), appData().TempDir))
                return true;
            const QString address = url.toString();
            // Next is queued so that the filter returns its refusal first. CmdNext_Click tests
            // mBusy again, since a step may have begun before the timer fires.
            if ((address.contains(QLatin1String(".cgi")) || address.contains(QLatin1String(".pl"))) && !mBusy)
                QTimer::singleShot(0, this, [this] { CmdNext_Click(); });
            return false;
        });
        connect(WebBrowser1, &WebBrowser::documentComplete, this, [this](bool ok) {
            if (!ok)
                return;
            // The page has the keyboard, so what is typed lands in its first box.
            WebBrowser1->setFocus(Qt::OtherFocusReason);
            fitPage();
        });
    }
    mButtonBar = new QWidget(this);
    CmdBack = new QPushButton(QStringLiteral("< &Back"), mButtonBar);
    CmdBack->setObjectName(QStringLiteral("CmdBack"));
    CmdBack->setEnabled(false);
    CmdBack->setAutoDefault(false);
    CmdNext = new QPushButton(kNext, mButtonBar);
    CmdNext->setObjectName(QStringLiteral("CmdNext"));
    CmdNext->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), mButtonBar);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdBack, &QPushButton::clicked, this, [this] { CmdBack_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    Form_Resize();
}

HTMLWizard::~HTMLWizard()
{
    // A script still running is answered when its page goes: the page goes here, while the wizard
    // is whole, and the answer finds it is for no page of this wizard.
    ++mGeneration;
    delete WebBrowser1;
    WebBrowser1 = nullptr;
}

// Places the page above a bar of 32 pixels. A client area of 611 by 442 gives the page a height of
// 442 - 53 + 17 = 406 and starts the bar at 410; Back, Next and Cancel begin at 360, 432 and 516.
// The max with 0 keeps a very low window from producing negative values.
void HTMLWizard::Form_Resize()
{
    const int w = width();
    const int h = height();
    if (WebBrowser1)
        WebBrowser1->setGeometry(0, 0, w, std::max(0, h - px(800) + px(260)));
    mButtonBar->setGeometry(0, std::max(0, h - px(480)), w, px(480));
    const int bw = px(1095);
    const int bh = px(375);
    CmdBack->setGeometry(w - px(3765), px(40), bw, bh);
    CmdNext->setGeometry(w - px(2685), px(40), bw, bh);
    CmdCancel->setGeometry(w - px(1425), px(40), bw, bh);
}

void HTMLWizard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void HTMLWizard::fitPage()
{
    // A page taller or wider than the window asked for (a larger font, a longer text) makes the
    // window grow, up to most of the screen, so the page shows without scrolling.
    const int generation = mGeneration;
    WebBrowser1->runScript(QString::fromLatin1(kOverflowScript), [this, generation](const QVariant& result) {
        if (generation != mGeneration || !isVisible())
            return;
        const QJsonArray overflow = QJsonDocument::fromJson(result.toString().toUtf8()).array();
        const int wider = overflow.at(0).toInt();
        const int taller = overflow.at(1).toInt();
        if (wider <= 0 && taller <= 0)
            return;
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        // Nine tenths of the free screen area: 1920 by 1040 allows 1728 by 936. Without a known
        // screen the page's need is the limit.
        const QSize most = screen.isValid() ? screen.size() * 9 / 10 : QSize(width() + wider, height() + taller);
        // The window grows but does not shrink. With a limit of 1728, a window 611 wide and a page
        // 200 too wide give 811, while a window already 1800 wide stays at 1800.
        const QSize size(std::min(width() + wider, std::max(width(), most.width())),
            std::min(height() + taller, std::max(height(), most.height())));
        if (size == this->size())
            return;
        resize(size);
        // Still wholly on the screen.
        if (screen.isValid()) {
            QRect frame = frameGeometry();
            frame.moveRight(std::min(frame.right(), screen.right()));
            frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
            // Left and top come last, so a frame larger than the screen overhangs at the right and
            // bottom and its title bar stays in reach.
            frame.moveLeft(std::max(frame.left(), screen.left()));
            frame.moveTop(std::max(frame.top(), screen.top()));
            move(frame.topLeft());
        }
    });
}

// Empties the dictionary mAnswers points to, keeping its compare mode. After open with Prepopulate
// that is the caller's own, so cancelling also wipes the values passed in.
void HTMLWizard::clearAnswers()
{
    *mAnswers = FieldDictionary(mAnswers->compareMode());
}

void HTMLWizard::reject()
{
    // Cancel, Esc and the close box: the interview is discarded.
    ++mGeneration;
    // The callback of a pending script returns at its generation test without touching mBusy, so
    // the flag is cleared here.
    mBusy = false;
    // Done before QDialog::reject, which emits finished: a listener then finds the answers empty.
    clearAnswers();
    QDialog::reject();
}

void HTMLWizard::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

bool HTMLWizard::open(const QString& FileName, const QString& pCaption, bool FullScreen, FieldDictionary* Prepopulate,
    int pHeight, int pWidth)
{
    return guarded(QStringLiteral("HTMLWizard.Af_Open"), false, [&] {
        if (!WebBrowser1)
            throw AppError(
                429, QStringLiteral("The interview window needs the browser engine: ") + mBrowserModule.problem());
        ++mGeneration;
        mBusy = false;
        mHistory.clear();
        resize(px(pWidth), px(pHeight));
        setWindowTitle(pCaption);
        // A window used before may still say "Finish", which would make the first click end the
        // new survey.
        CmdNext->setText(kNext);
        // The folder keeps its final slash, so page names can be appended directly:
        // "C:/s/survey001.htm" gives "C:/s/". Only "/" is looked for, and a name without one gives
        // an empty folder.
        const qsizetype slash = FileName.lastIndexOf(u'/');
        mFolder = slash < 0 ? QString() : FileName.left(slash + 1);
        if (Prepopulate) {
            // Held as a pointer, not a copy: the dictionary must outlive the interview, and
            // answers() goes on reading it until the next open.
            mAnswers = Prepopulate;
        } else {
            mOwnAnswers = FieldDictionary(FieldDictionary::CompareMode::Text);
            mAnswers = &mOwnAnswers;
        }
        LoadFile(FileName);
        // A branded installation's own icon; without one (or without branding) the window keeps
        // the program's.
        guarded(QStringLiteral("HTMLWizard.Af_Open"), [&] {
            if (!appBranding().IsBranded())
                return;
            const QString icon = appData().ReservedFile(QStringLiteral("application.ico"));
            if (QFile::exists(icon))
                setWindowIcon(QIcon(icon));
        });
        if (FullScreen)
            showMaximized();
        else
            showNormal();
        return true;
    });
}

std::optional<FieldDictionary> HTMLWizard::Af_Open(const QString& FileName, const QString& pCaption, bool FullScreen,
    FieldDictionary* Prepopulate, int pHeight, int pWidth)
{
    // Set before open shows the window, since changing the modality has no effect while it is
    // visible.
    setWindowModality(Qt::ApplicationModal);
    if (!open(FileName, pCaption, FullScreen, Prepopulate, pHeight, pWidth))
        return std::nullopt;
    exec();
    // The result of exec is not needed: after Cancel, reject has emptied the dictionary, so the
    // caller gets an empty one, not nullopt.
    return *mAnswers;
}

void HTMLWizard::LoadFile(const QString& path)
{
    guarded(QStringLiteral("HTMLWizard.LoadFile"), [&] {
        bool utf8 = true;
        // An empty path, which pageInFolder gives for a refused name, leads to an empty page.
        QString page = path.isEmpty() ? QString() : readPage(path, utf8);
        // Each expansion has its own guard: when one fails, the steps after it still run on the
        // page as it stands.
        guarded(QStringLiteral("HTMLWizard.Expand_PlaceHolders"), [&] { Expand_PlaceHolders(page, *mAnswers); });
        guarded(QStringLiteral("HTMLWizard.Expand_FormElements"), [&] { Expand_FormElements(page, *mAnswers); });
        page.replace(QLatin1String("%APPPATH%"), QCoreApplication::applicationDirPath() + u'/');
        const QString temp = appData().RandomFile(QStringLiteral("htm"));
        if (temp.isEmpty())
            return;
        writePage(temp, page, utf8);
        // Back is off on the thank-you page and when there is nothing to return to. Callers must
        // therefore change the caption and mHistory before they load a page.
        CmdBack->setEnabled(CmdNext->text() != kFinish && !mHistory.isEmpty());
        WebBrowser1->navigate(QUrl::fromLocalFile(temp));
    });
}

QString HTMLWizard::pageInFolder(const QString& name, const QString& procedure) const
{
    QString relative = name.trimmed();
    relative.replace(u'\\', u'/');
    // Pages written for a survey processor name each other from the site's root ("/survey002.htm"
    // when no publish location is set): that root is the survey folder. A network path ("//")
    // is no such name.
    if (relative.startsWith(u'/') && !relative.startsWith(QLatin1String("//")))
        relative.remove(0, 1);
    // The ".." test compares whole parts between slashes: "a..b.htm" passes, while "sub/../a.htm"
    // is refused although it would stay inside. The colon catches drive letters and web addresses.
    const bool leaves = relative.startsWith(u'/') || QFileInfo(relative).isAbsolute() || relative.contains(u':')
        || relative.split(u'/').contains(QStringLiteral(".."));
    if (leaves || relative.isEmpty()) {
        Debug_Log(
            0, QStringLiteral("The survey names a page outside its folder, which is not shown: ") + name, procedure);
        return QString();
    }
    return mFolder + relative;
}

void HTMLWizard::ShowThankyouPage()
{
    guarded(QStringLiteral("HTMLWizard.ShowThankyouPage"), [&] {
        const QString v = mAnswers->Exists(QStringLiteral("VlmThankYouPage"))
            ? mAnswers->Item(QStringLiteral("VlmThankYouPage"))
            : QString();
        if (v.startsWith(QLatin1String("Location:"))) {
            LoadFile(pageInFolder(v.mid(9), QStringLiteral("HTMLWizard.ShowThankyouPage")));
            return;
        }
        // Any other value is the text of the page itself. It goes through a file so that LoadFile
        // can expand it like a survey page.
        const QString temp = appData().RandomFile(QStringLiteral("htm"));
        writePage(temp, v, true);
        LoadFile(temp);
    });
}

void HTMLWizard::CmdNext_Click()
{
    if (mBusy)
        return;
    if (CmdNext->text() == kFinish) {
        ++mGeneration;
        accept();
        return;
    }
    mBusy = true;
    const int generation = mGeneration;
    WebBrowser1->runScript(QString::fromLatin1(kSubmitScript), [this, generation](const QVariant& result) {
        // mBusy is left alone: open and reject have already cleared it when they raised the
        // generation, and a newer step may have set it again.
        if (generation != mGeneration)
            return;
        const QJsonObject o = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        if (o.isEmpty() || o.contains(QLatin1String("error"))) {
            Debug_Log(0, o.value(QLatin1String("error")).toString(QStringLiteral("The page cannot be read.")),
                QStringLiteral("HTMLWizard.CmdNext_Click"));
            mBusy = false;
            return;
        }
        if (!o.value(QLatin1String("ok")).toBool()) {
            mBusy = false; // the page's own check refused: it stays
            return;
        }
        // mBusy stays true into UpdateCGI, which clears it. An empty VlmNextPage, or a page
        // without that field, marks the last page.
        PerformButton(
            o.value(QLatin1String("next")).toString().isEmpty() ? QStringLiteral("submit") : QStringLiteral("next"));
    });
}

// Back does not read the form: what was entered on the page being left is not stored, and the
// earlier page is expanded again from the answers already held.
void HTMLWizard::CmdBack_Click()
{
    if (mBusy)
        return;
    PerformButton(QStringLiteral("back"));
}

void HTMLWizard::PerformButton(const QString& action)
{
    guarded(QStringLiteral("HTMLWizard.PerformButton"), [&] {
        if (action == QLatin1String("next")) {
            mBusy = true;
            UpdateCGI([this] {
                // UpdateCGI has just stored the form's fields. On a page with "survey001.htm" as
                // VlmCurrentPage and "survey002.htm" as VlmNextPage, the first goes into the
                // history and the second is loaded.
                const QString current = mAnswers->Exists(QStringLiteral("VlmCurrentPage"))
                    ? mAnswers->Item(QStringLiteral("VlmCurrentPage"))
                    : QString();
                mHistory.append(current);
                const QString next = mAnswers->Exists(QStringLiteral("VlmNextPage"))
                    ? mAnswers->Item(QStringLiteral("VlmNextPage"))
                    : QString();
                LoadFile(pageInFolder(next, QStringLiteral("HTMLWizard.PerformButton")));
            });
        } else if (action == QLatin1String("back")) {
            if (mHistory.isEmpty())
                return;
            // Taken off before loading, so LoadFile disables Back once the history is empty.
            const QString page = mHistory.takeLast();
            LoadFile(pageInFolder(page, QStringLiteral("HTMLWizard.PerformButton")));
        } else if (action == QLatin1String("submit")) {
            mBusy = true;
            // Changed before ShowThankyouPage loads its page: LoadFile then keeps Back off, and a
            // click on the button accepts the dialog.
            CmdNext->setText(kFinish);
            UpdateCGI([this] { ShowThankyouPage(); });
        }
    });
}

void HTMLWizard::UpdateCGI(std::function<void()> then)
{
    const int generation = mGeneration;
    mBusy = true;
    WebBrowser1->runScript(QString::fromLatin1(kElementsScript), [this, generation, then](const QVariant& result) {
        if (generation != mGeneration)
            return;
        mBusy = false;
        const QJsonDocument doc = QJsonDocument::fromJson(result.toString().toUtf8());
        // An object carries an error and ends the step without `then`. A page with no form at all
        // gives null, which counts as no elements, and `then` still runs.
        if (doc.isObject()) {
            Debug_Log(0, doc.object().value(QLatin1String("error")).toString(), QStringLiteral("HTMLWizard.UpdateCGI"));
            return;
        }
        auto set = [this](const QString& name, const QString& value) {
            if (mAnswers->Exists(name))
                mAnswers->setItem(name, value);
            else
                mAnswers->Add(name, value);
        };
        // The radio groups of the page met so far. A group is what the form shows: with no button
        // checked it holds no answer (the unanswered value 0), also when an earlier visit gave it
        // one that has since been cleared; the page's check box likewise sends its unchecked
        // state, "0".
        QSet<QString> groups;
        for (const QJsonValue& v : doc.array()) {
            const QJsonArray e = v.toArray();
            const QString type = e.at(0).toString();
            const QString name = e.at(1).toString();
            const QString value = e.at(2).toString();
            const bool checked = e.at(3).toBool();
            if (name.isEmpty())
                continue;
            if (type == QLatin1String("radio")) {
                // The "0" is set at the first button of a group only, so an unchecked button after
                // the checked one does not erase the answer. Buttons "1", "2", "3" with the second
                // checked store "0", then "2", and the third changes nothing.
                if (!groups.contains(name.toCaseFolded())) {
                    groups.insert(name.toCaseFolded());
                    set(name, QStringLiteral("0"));
                }
                if (checked)
                    set(name, value);
            } else if (type == QLatin1String("select-one") || type == QLatin1String("text")
                || type == QLatin1String("hidden") || type == QLatin1String("password")
                || type == QLatin1String("textarea")) {
                set(name, value);
            } else if (type == QLatin1String("checkbox")) {
                set(name, checked ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
        // Comes last because the continuations read VlmNextPage or VlmThankYouPage from the
        // answers just stored.
        if (then)
            then();
    });
}
