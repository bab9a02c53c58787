#include "host/gui/CommandBar.h"
#include "host/SaveFile.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Runtime.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/CommandBarWindowState.h"
#include "host/gui/ToolPictures.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

// The layout-changes file is one JSON object:
//   "format":      "Quorvex command-bar changes"
//   "version":     1
//   "windowState": QMainWindow::saveState of toolbars and panes (their places and visibility),
//                  Base64
//   "windowStateSha256": the SHA-256 of the window state's bytes, lower-case hexadecimal
//   "tools":       the tools added at run time: [{"id", "name", "category", "caption",
//                  "description"}]
//   "bands":       the bands whose tools differ from the installation's layout, each with all
//                  its tools in order: [{"name", "tools": [{"name", "id"}]}]
// A tool is found again by name and identifier. A file that does not hold exactly this, or
// that names a band or tool the layout cannot take, is refused as a whole. So is a file that
// would take a menu from a menu bar: the menu bars' menus are the only way to most commands,
// and a bar without them would be written back at every exit and never come back.
//
// The window state goes to Qt's reader, which trusts its input (a damaged state can end the
// program inside it), so it is accepted only as this program writes it: its header, version,
// length and every field are checked (CommandBarWindowState), and its checksum must match.
// Files written before the checksum was kept have none; their state is still checked field by
// field and taken when it passes, so no user loses a layout to the change.

namespace {

const QLatin1String kChangesFormat("Quorvex command-bar changes");
constexpr int kChangesVersion = 1;
constexpr int kStateVersion = 1;
constexpr int kErrBadFormat = 321;

QString missing(const char* what, const QString& name)
{
    return QStringLiteral("The command bar has no %1 named %2.").arg(QLatin1String(what), name);
}

// The style's own disabled look leaves a black-on-white picture nearly as it was, so a tool that
// cannot be used looked usable: a disabled picture is grey and faint.
QPixmap fadedPixmap(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 96 + qGray(line[x]) * 5 / 8;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QPixmap faded = QPixmap::fromImage(image);
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    return faded;
}

// A tool's picture drawn or read the first time something shows it, and its faded look made
// only at the sizes a disabled tool is really shown at. Most tools sit on menus and bands that
// are closed at start-up, and making every picture at once (reading the style's image files and
// fading each at six sizes) was a large part of the time before the main window appeared.
// Copies of the icon share the engine's state, so each picture is made once.
class DeferredPicture : public QIconEngine {
public:
    explicit DeferredPicture(std::function<QIcon()> make)
        : mState(std::make_shared<State>())
    {
        mState->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = scaledPixmap(rect.size() * scale, mode, state, scale);
        shown.setDevicePixelRatio(scale);
        const QSize drawn = shown.deviceIndependentSize().toSize();
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - drawn.width()) / 2, (rect.height() - drawn.height()) / 2),
                drawn),
            shown);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override
    {
        return icon().actualSize(size, QIcon::Normal, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            scale = 1.0;
        const QSize logical = size / scale;
        if (mode != QIcon::Disabled || mState->hasDisabled)
            return icon().pixmap(logical, scale, mode, state);
        // The faded look, made once per size and scale asked for.
        const QString key = QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(scale);
        auto it = mState->faded.constFind(key);
        if (it == mState->faded.cend())
            it = mState->faded.insert(key, fadedPixmap(icon().pixmap(logical, scale, QIcon::Normal, state)));
        return *it;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) override
    {
        return icon().availableSizes(QIcon::Normal, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Disabled)
            mState->hasDisabled = true;
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Disabled)
            mState->hasDisabled = true;
        icon().addFile(fileName, size, mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredPicture"); }
    QIconEngine* clone() const override { return new DeferredPicture(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        QIcon icon;
        QHash<QString, QPixmap> faded;
        bool hasDisabled = false; // pictures added for the disabled look are used as they are
    };

    QIcon& icon()
    {
        if (mState->make) {
            const auto make = std::move(mState->make);
            mState->make = nullptr;
            mState->icon = make();
        }
        return mState->icon;
    }

    std::shared_ptr<State> mState;
};

} // namespace

CommandBar::CommandBar(QMainWindow* window)
    : QObject(window)
    , mWindow(window)
{
}

CommandBar::~CommandBar()
{
    // The window may be half destroyed here (we are its child), so it is not asked anything: a
    // deleted action leaves every widget that shows it by itself.
    qDeleteAll(mTools);
    qDeleteAll(mBands);
    delete mCorner.data();
}

void CommandBar::checkNotBuilt() const
{
    if (!mTools.isEmpty() || !mBands.isEmpty())
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("The command bar is already built."));
}

void CommandBar::load(const CommandBarLayout& layout)
{
    checkNotBuilt();
    layout.check();
    build(layout);
}

void CommandBar::build(const CommandBarLayout& layout)
{
    // Every picture is named correctly before anything is built; each is made when first shown.
    QHash<QString, QIcon> pictures;
    for (const CommandBarToolDef& def : layout.tools) {
        if (def.picture.isEmpty())
            continue;
        checkPicture(def);
        pictures.insert(def.name, QIcon(new DeferredPicture([window = QPointer<QWidget>(mWindow), def] {
            return picture(def, window.data());
        })));
    }

    mBuiltIn = layout;
    for (const CommandBarToolDef& def : layout.tools) {
        CommandBarTool* t = createTool(def, true);
        if (pictures.contains(def.name))
            t->setPicture(pictures.value(def.name));
    }
    for (const CommandBarBandDef& def : layout.bands) {
        auto* band = new CommandBarBand(def.name, def.kind, def.caption, mWindow, this);
        connect(band, &CommandBarBand::aboutToOpen, this, &CommandBar::bandOpen);
        connect(band, &CommandBarBand::toolsChanged, this, [this](CommandBarBand* b) {
            if (b == mActiveBar)
                showMenuBar(b);
        });
        mBands.append(band);
        mBandByName.insert(def.name, band);
        if (mMainBar.isEmpty() && def.kind == CommandBarBandKind::MenuBar)
            mMainBar = def.name;
    }
    // A tool that opens a menu makes it when the tool is first shown.
    for (CommandBarTool* t : std::as_const(mTools)) {
        if (!t->subBand().isEmpty()) {
            CommandBarBand* sub = mBandByName.value(t->subBand());
            t->setSubMenuMaker([sub] { return sub->menu(); });
        }
    }
    for (const CommandBarBandDef& def : layout.bands) {
        QList<CommandBarTool*> tools;
        for (const QString& name : def.tools)
            tools.append(mToolByName.value(name));
        mBandByName.value(def.name)->setTools(tools);
    }

    // Each toolbar has a row of its own, in the layout's order; a hidden one takes no room.
    bool first = true;
    for (CommandBarBand* b : std::as_const(mBands)) {
        if (auto* tb = qobject_cast<QToolBar*>(b->widget())) {
            if (!first)
                mWindow->insertToolBarBreak(tb);
            first = false;
        }
    }

    mCorner = new QToolBar(mWindow->menuBar());
    mCorner->setObjectName(QStringLiteral("MenuBarFarEnd"));
    mCorner->setMovable(false);
    mCorner->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mWindow->menuBar()->setCornerWidget(mCorner, Qt::TopRightCorner);
    if (!mMainBar.isEmpty())
        showMenuBarFor(nullptr);
}

void CommandBar::checkPicture(const CommandBarToolDef& def)
{
    bool known = def.picture.startsWith(QLatin1String("glyph:")) && def.picture.size() > 6;
    if (!known && def.picture.startsWith(QLatin1String("draw:")))
        known = ToolPicture_Names().contains(def.picture.mid(5));
    else if (!known)
        QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(def.picture.toLatin1().constData(), &known);
    if (!known)
        throw AppError(
            kErrBadFormat, QStringLiteral("Tool %1 names the unknown picture %2.").arg(def.name, def.picture));
}

QIcon CommandBar::picture(const CommandBarToolDef& def, const QWidget* window)
{
    // The name was checked when the bar was loaded (checkPicture); this runs while a tool is
    // painted, so it throws nothing. The window may be gone when a picture is first shown elsewhere: the program's look
    // then.
    const QFont windowFont = window ? window->font() : QApplication::font();
    const QColor ink = (window ? window->palette() : QApplication::palette()).color(QPalette::WindowText);
    QStyle* style = window ? window->style() : QApplication::style();
    // "glyph:" and a short text: the text drawn as the picture (B, I, U for the font styles).
    if (def.picture.startsWith(QLatin1String("glyph:")) && def.picture.size() > 6) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QFont font = windowFont;
        font.setBold(true);
        font.setPixelSize(def.picture.size() > 7 ? 18 : 24);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, def.picture.mid(6));
        return QIcon(pixmap);
    }
    // "draw:" and a name: one of the suite's own pictures (ToolPictures.h).
    if (def.picture.startsWith(QLatin1String("draw:")))
        return ToolPicture(def.picture.mid(5));
    bool ok = false;
    const int sp = QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(def.picture.toLatin1().constData(), &ok);
    return ok ? StandardPicture(QStyle::StandardPixmap(sp), style) : QIcon();
}

void CommandBar::loadFile(const QString& path)
{
    checkNotBuilt();
    build(CommandBarLayout::read(path)); // read checks what it reads
}

CommandBarTool* CommandBar::createTool(const CommandBarToolDef& def, bool builtIn)
{
    auto* t = new CommandBarTool(def, builtIn, this);
    // Only buttons are clicked and only lists are chosen from (a tool keeps its type): a
    // layout's hundreds of tools are made without connections that could never be used.
    switch (def.type) {
    case CommandBarToolType::Button:
        connect(t, &CommandBarTool::clicked, this, &CommandBar::toolClick);
        break;
    case CommandBarToolType::Combo:
    case CommandBarToolType::DropList:
        connect(t, &CommandBarTool::comboChanged, this, &CommandBar::comboSelChange);
        connect(t, &CommandBarTool::comboKey, this, &CommandBar::comboKeyDown);
        break;
    default:
        break;
    }
    mTools.append(t);
    if (!mToolByName.contains(def.name))
        mToolByName.insert(def.name, t);
    return t;
}

CommandBarTool* CommandBar::findTool(const QString& name) const
{
    return mToolByName.value(name);
}

CommandBarTool* CommandBar::findTool(const QString& name, int id) const
{
    for (CommandBarTool* t : mTools) {
        if (t->id() == id && t->name() == name)
            return t;
    }
    return nullptr;
}

CommandBarTool& CommandBar::tool(const QString& name) const
{
    CommandBarTool* t = findTool(name);
    if (!t)
        throw AppError(Rt::ErrInvalidCall, missing("tool", name));
    return *t;
}

CommandBarTool& CommandBar::addTool(int id, const QString& name, const QString& category, const QString& caption)
{
    CommandBarToolDef def;
    def.id = id;
    def.name = name;
    def.category = category;
    def.caption = caption;
    return *createTool(def, false);
}

CommandBarBand* CommandBar::findBand(const QString& name) const
{
    return mBandByName.value(name);
}

CommandBarBand& CommandBar::band(const QString& name) const
{
    CommandBarBand* b = findBand(name);
    if (!b)
        throw AppError(Rt::ErrInvalidCall, missing("band", name));
    return *b;
}

void CommandBar::recalcLayout()
{
    if (!mCorner)
        return;
    bool any = false;
    for (QAction* a : mCorner->actions())
        any = any || a->isVisible();
    // The menu bar places its corner widget only when the widget is shown or hidden, from the
    // size it has then: size it to its tools first, and show it anew.
    if (QLayout* layout = mCorner->layout())
        layout->activate();
    // Placing it anew lays out the whole bar, which forgets the menu just opened: a menu opened
    // with Alt and its letter (the windows update their tools as it opens) closed again at once.
    // So the corner is placed only when what it shows has changed.
    if (mCorner->isHidden() == !any && (!any || mCorner->size() == mCorner->sizeHint()))
        return;
    mCorner->adjustSize();
    mCorner->setVisible(false);
    mCorner->setVisible(any);
}

void CommandBar::setMainMenuBar(const QString& bandName)
{
    CommandBarBand& b = band(bandName);
    if (b.kind() != CommandBarBandKind::MenuBar)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("Band %1 is not a menu bar.").arg(bandName));
    mMainBar = bandName;
}

void CommandBar::registerMenuBar(QObject* window, const QString& bandName)
{
    CommandBarBand& b = band(bandName);
    if (b.kind() != CommandBarBandKind::MenuBar)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("Band %1 is not a menu bar.").arg(bandName));
    if (!mRegistered.contains(window)) {
        connect(window, &QObject::destroyed, this, [this, window] {
            mRegistered.remove(window);
            // Reached from the event loop, which a failure must never reach.
            if (mActiveOwner == window)
                guarded(QStringLiteral("CommandBar.ShowMenuBar"), [this] { showMenuBarFor(nullptr); });
        });
    }
    mRegistered.insert(window, bandName);
}

void CommandBar::showMenuBarFor(QObject* window)
{
    const QString name = mRegistered.value(window, mMainBar);
    if (name.isEmpty())
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The command bar has no menu bar to show."));
    CommandBarBand& b = band(name);
    mActiveOwner = window;
    showMenuBar(&b);
}

void CommandBar::showMenuBar(CommandBarBand* b)
{
    if (!mCorner)
        return;
    mActiveBar = b;
    QMenuBar* menuBar = mWindow->menuBar();
    menuBar->clear();
    mCorner->clear();
    // The tools after a spring stand at the far end of the bar.
    bool farEnd = false;
    for (CommandBarTool* t : b->tools()) {
        if (t->type() == CommandBarToolType::Spring) {
            farEnd = true;
        } else if (t->type() == CommandBarToolType::Separator) {
            if (!farEnd)
                menuBar->addSeparator();
        } else if (farEnd) {
            mCorner->addAction(t->action());
            if (!t->subBand().isEmpty()) {
                if (auto* button = qobject_cast<QToolButton*>(mCorner->widgetForAction(t->action())))
                    button->setPopupMode(QToolButton::InstantPopup);
            }
        } else {
            menuBar->addAction(t->action());
        }
    }
    recalcLayout();
}

bool CommandBar::keepsItsMenus(const CommandBarBand& bar, const QList<std::pair<QString, int>>& tools) const
{
    const CommandBarBandDef* def = mBuiltIn.findBand(bar.name());
    if (!def)
        return true;
    for (const QString& name : def->tools) {
        const CommandBarToolDef* t = mBuiltIn.findTool(name);
        if (t && !t->opens.isEmpty() && !tools.contains(std::pair { t->name, t->id }))
            return false;
    }
    return true;
}

bool CommandBar::loadLayoutChanges(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != kChangesFormat
        || root.value(QLatin1String("version")).toInt(-1) != kChangesVersion
        || !root.value(QLatin1String("windowState")).isString() || !root.value(QLatin1String("tools")).isArray()
        || !root.value(QLatin1String("bands")).isArray())
        return false;

    // Everything is checked before anything changes. Tools are looked up by name and identifier
    // through hashes (the first of each, as findTool gives it), so a long file is read in
    // linear time.
    QHash<std::pair<QString, int>, CommandBarTool*> toolByRef;
    for (CommandBarTool* t : std::as_const(mTools)) {
        if (!toolByRef.contains({ t->name(), t->id() }))
            toolByRef.insert({ t->name(), t->id() }, t);
    }
    QSet<QString> builtInNames;
    for (const CommandBarToolDef& def : mBuiltIn.tools)
        builtInNames.insert(def.name);
    QHash<std::pair<QString, int>, CommandBarToolType> addedTypes;
    QList<CommandBarToolDef> added;
    for (const QJsonValue& v : root.value(QLatin1String("tools")).toArray()) {
        const QJsonObject o = v.toObject();
        CommandBarToolDef def;
        def.id = o.value(QLatin1String("id")).toInt(0);
        def.name = o.value(QLatin1String("name")).toString();
        def.category = o.value(QLatin1String("category")).toString();
        def.caption = o.value(QLatin1String("caption")).toString();
        def.description = o.value(QLatin1String("description")).toString();
        // A run-time tool may not take the name of one of the installation's tools.
        if (def.id <= 0 || def.name.isEmpty() || builtInNames.contains(def.name))
            return false;
        added.append(def);
        if (!addedTypes.contains({ def.name, def.id }))
            addedTypes.insert({ def.name, def.id }, def.type);
    }
    auto resolve = [&](const QString& name, int id) -> std::pair<bool, CommandBarToolType> {
        if (CommandBarTool* t = toolByRef.value({ name, id }))
            return { true, t->type() };
        if (const auto a = addedTypes.constFind({ name, id }); a != addedTypes.constEnd())
            return { true, *a };
        return { false, CommandBarToolType::Button };
    };
    QList<std::pair<CommandBarBand*, QList<std::pair<QString, int>>>> bandChanges;
    for (const QJsonValue& v : root.value(QLatin1String("bands")).toArray()) {
        const QJsonObject o = v.toObject();
        CommandBarBand* b = findBand(o.value(QLatin1String("name")).toString());
        if (!b || !o.value(QLatin1String("tools")).isArray())
            return false;
        QList<std::pair<QString, int>> refs;
        QSet<std::pair<QString, int>> seen;
        for (const QJsonValue& tv : o.value(QLatin1String("tools")).toArray()) {
            const QJsonObject to = tv.toObject();
            const std::pair<QString, int> ref { to.value(QLatin1String("name")).toString(),
                to.value(QLatin1String("id")).toInt(0) };
            const auto [found, type] = resolve(ref.first, ref.second);
            if (!found || !CommandBarLayout::canShow(b->kind(), type))
                return false;
            if (type != CommandBarToolType::Separator && seen.contains(ref))
                return false;
            seen.insert(ref);
            refs.append(ref);
        }
        if (b->kind() == CommandBarBandKind::MenuBar && !keepsItsMenus(*b, refs))
            return false;
        bandChanges.append({ b, refs });
    }
    const QByteArray state = QByteArray::fromBase64(
        root.value(QLatin1String("windowState")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!CommandBarWindowState::isWellFormed(state, kStateVersion))
        return false;
    const QJsonValue sum = root.value(QLatin1String("windowStateSha256"));
    if (!sum.isUndefined() && sum.toString() != CommandBarWindowState::checksum(state))
        return false;
    // restoreState leaves the window as it was when it refuses the data.
    if (!mWindow->restoreState(state, kStateVersion))
        return false;

    for (const CommandBarToolDef& def : added) {
        if (!toolByRef.contains({ def.name, def.id }))
            toolByRef.insert({ def.name, def.id }, createTool(def, false));
    }
    for (const auto& [b, refs] : bandChanges) {
        QList<CommandBarTool*> tools;
        for (const auto& ref : refs)
            tools.append(toolByRef.value(ref));
        b->setTools(tools);
    }
    return true;
}

void CommandBar::saveLayoutChanges(const QString& path) const
{
    QJsonObject root;
    root.insert(QLatin1String("format"), kChangesFormat);
    root.insert(QLatin1String("version"), kChangesVersion);
    const QByteArray state = mWindow->saveState(kStateVersion);
    root.insert(QLatin1String("windowState"), QString::fromLatin1(state.toBase64()));
    root.insert(QLatin1String("windowStateSha256"), CommandBarWindowState::checksum(state));

    QJsonArray tools;
    for (const CommandBarTool* t : mTools) {
        if (t->isBuiltIn())
            continue;
        tools.append(QJsonObject { { QLatin1String("id"), t->id() }, { QLatin1String("name"), t->name() },
            { QLatin1String("category"), t->category() }, { QLatin1String("caption"), t->caption() },
            { QLatin1String("description"), t->description() } });
    }
    root.insert(QLatin1String("tools"), tools);

    QJsonArray bands;
    for (const CommandBarBand* b : mBands) {
        QList<std::pair<QString, int>> now;
        for (const CommandBarTool* t : b->tools())
            now.append({ t->name(), t->id() });
        QList<std::pair<QString, int>> builtIn;
        if (const CommandBarBandDef* def = mBuiltIn.findBand(b->name())) {
            for (const QString& name : def->tools)
                builtIn.append({ name, mBuiltIn.findTool(name)->id });
        }
        if (now == builtIn)
            continue;
        QJsonArray list;
        for (const auto& [name, id] : now)
            list.append(QJsonObject { { QLatin1String("name"), name }, { QLatin1String("id"), id } });
        bands.append(QJsonObject { { QLatin1String("name"), b->name() }, { QLatin1String("tools"), list } });
    }
    root.insert(QLatin1String("bands"), bands);

    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (opened)
        HostPaths::limitToFolderAccess(file, path); // private in the user's private folder
    if (!opened || file.write(QJsonDocument(root).toJson()) < 0 || !commitWhole(file))
        throw AppError(Rt::ErrPathFileAccess, file.errorString() + QStringLiteral(": ") + path);
}
