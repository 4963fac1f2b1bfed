/*
 * Translates the program's texts and its widgets' texts between German and English, keyed by the
 * German wording. FLangDicts[lngDe] maps each German text to itself and FLangDicts[lngEn] to its
 * translation. Add, RegisterTexts and Load fill them, and Save writes them back in FGermanOrder. A
 * widget walk reads, updates or registers texts under dotted keys such as "Form.Edit.Caption", and
 * a read records each key's current text in FCtrlDict. An update maps a key through FCtrlDict to
 * the recorded German text and then into the current language, so ReadControlNames must run before
 * UpdateControlProperties.
 */
#include "QEM.RTL.Translation.h"

#include "XmlDocument.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaProperty>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <utility>

// TranslatedText checks this for null but RegisterTexts dereferences it directly, so
// CreateLanguageManager must come before any registration.
TLanguageManager *LanguageManager = nullptr;

void CreateLanguageManager()
{
    // A second call keeps the existing manager and its dictionaries.
    if (!LanguageManager)
        LanguageManager = new TLanguageManager;
}

void FreeLanguageManager()
{
    delete LanguageManager;
    LanguageManager = nullptr;
}

// Without a manager the text comes back unchanged.
QString TranslatedText(const QString &AText) { return LanguageManager ? LanguageManager->Get(AText) : AText; }

void RegisterTexts(std::span<const char *const> ATexts)
{
    for (const char *Text : ATexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

namespace {

// The texts tried on each windowed control, in this order; GetText maps each onto Qt when the
// widget lacks a QString property of that name.
const char *const CPropNames[] = {"Caption", "Hint", "Description", "TextHint"};

// Trim as the registration rule means it: every character up to the blank.
QString TrimBlanks(const QString &AText)
{
    // Every code unit at or below U+0020, control characters included, counts as a blank.
    qsizetype First = 0, Last = AText.size();
    while (First < Last && AText.at(First).unicode() <= ' ')
        ++First;
    while (Last > First && AText.at(Last - 1).unicode() <= ' ')
        --Last;
    return AText.mid(First, Last - First);
}

bool ContainsLetter(const QString &AText)
{
    for (char32_t Code : AText.toUcs4())
        if (QChar::isLetter(Code))
            return true;
    return false;
}

// A text is accepted when it holds a letter, or when, trimmed, it has at least two characters,
// begins with a number and ends in '.': "1." and "12." pass, "12", ":" and "-" do not.
bool IsAcceptedText(const QString &AText)
{
    if (ContainsLetter(AText))
        return true;
    const QString Trimmed = TrimBlanks(AText);
    return Trimmed.size() >= 2 && Trimmed.at(0).isNumber() && Trimmed.endsWith(QLatin1Char('.'));
}

// Case mapping one character at a time, so the text keeps its length ("ß" stays "ß").
QString MapCase(const QString &AText, qsizetype ACount, bool AUpper)
{
    QString Result;
    Result.reserve(AText.size());
    qsizetype Index = 0, Mapped = 0;
    while (Index < AText.size()) {
        char32_t Code = AText.at(Index).unicode();
        qsizetype Length = 1;
        // A high surrogate followed by a low one is mapped as one code point; a lone surrogate is
        // mapped as itself.
        if (AText.at(Index).isHighSurrogate() && Index + 1 < AText.size() && AText.at(Index + 1).isLowSurrogate()) {
            Code = QChar::surrogateToUcs4(AText.at(Index), AText.at(Index + 1));
            Length = 2;
        }
        // ACount counts characters, not code units: GetAsUpCase passes 1 to map only the first
        // character, GetAsLowCase passes -1 to map all.
        if (ACount < 0 || Mapped < ACount) {
            Code = AUpper ? QChar::toUpper(Code) : QChar::toLower(Code);
            ++Mapped;
        }
        Result.append(QString::fromUcs4(&Code, 1));
        Index += Length;
    }
    return Result;
}

QString ReplaceFirst(const QString &AText, const QString &AMarker, const QString &AValue)
{
    // Only the first occurrence is replaced, case-sensitively; a text without the marker comes
    // back as it is.
    const qsizetype Pos = AText.indexOf(AMarker, 0, Qt::CaseSensitive);
    if (Pos < 0)
        return AText;
    QString Result = AText;
    Result.replace(Pos, AMarker.size(), AValue);
    return Result;
}

// ---- What the walk sees of a widget

// Widgets that Qt creates for itself (viewports, scroll bars, inner line edits) carry no name or a
// "qt_" name; they are looked through, never keyed.
bool IsComponent(const QObject *AObject)
{
    const QString Name = AObject->objectName();
    return !Name.isEmpty() && !Name.startsWith(QLatin1String("qt_"));
}

bool IsMenu(const QObject *AObject) { return qobject_cast<const QMenu *>(AObject) != nullptr; }

bool IsForm(const QWidget *AWidget)
{
    if (IsMenu(AWidget))
        return false;
    // A menu is never a form, even a free one that is a window; a child widget becomes a form by
    // setting CFormProperty.
    return AWidget->isWindow() || AWidget->property(CFormProperty).toBool();
}

QTabWidget *TabWidgetOfPage(const QWidget *AWidget)
{
    auto *Stack = qobject_cast<QStackedWidget *>(AWidget->parentWidget());
    auto *Tabs = Stack ? qobject_cast<QTabWidget *>(Stack->parentWidget()) : nullptr;
    // The widget must be one of the tab widget's own pages, not just any child of its stack.
    return Tabs && Tabs->indexOf(const_cast<QWidget *>(AWidget)) >= 0 ? Tabs : nullptr;
}

bool IsPage(const QWidget *AWidget) { return TabWidgetOfPage(AWidget) || AWidget->property(CPageProperty).toBool(); }

bool IsLabelLike(const QObject *AObject)
{
    // An exact class match: a QLabel subclass counts only when it declares the class info with the
    // value "Label".
    if (AObject->metaObject() == &QLabel::staticMetaObject)
        return true;
    const QMetaObject *Meta = AObject->metaObject();
    const int Index = Meta->indexOfClassInfo(CTranslationClassInfo);
    return Index >= 0 && qstrcmp(Meta->classInfo(Index).value(), "Label") == 0;
}

// A control "holds other controls" when a component sits inside it (looking through Qt's own
// inner widgets); windows and forms inside it do not count.
bool HasChildControls(const QWidget *AWidget)
{
    for (QObject *Child : AWidget->children()) {
        auto *Widget = qobject_cast<QWidget *>(Child);
        // Nameless and "qt_" widgets are looked into, so a named control inside Qt's inner widgets
        // still counts.
        if (!Widget || IsForm(Widget))
            continue;
        if (IsComponent(Widget) || HasChildControls(Widget))
            return true;
    }
    return false;
}

// Everything a root owns: every component below it, at any depth, up to other forms; a menu's
// sub-menus belong to the menu.
void CollectOwned(const QObject *AParent, QList<QObject *> &AOwned)
{
    for (QObject *Child : AParent->children()) {
        auto *Widget = qobject_cast<QWidget *>(Child);
        if (!Widget || IsForm(Widget))
            continue;
        // Nameless widgets are not collected but are still descended into, so their named children
        // reach the root's list flat.
        if (IsComponent(Widget))
            AOwned.append(Widget);
        // A menu is collected but not entered; WalkMenu reaches its sub-menus through their
        // actions.
        if (!IsMenu(Widget))
            CollectOwned(Widget, AOwned);
    }
}

// The index of the class's QString property AName (a string literal), or -1. Found once per class and
// name: every walk asks each control for the same few names, and a search by name compares it with every
// property of the class and its bases.
int StringPropertyIndex(const QObject *AObject, const char *AName)
{
    // Keyed by the name's pointer, not its characters, so the same name passed from different
    // literals gets separate entries.
    static QHash<std::pair<const QMetaObject *, const char *>, int> Known;
    const QMetaObject *Meta = AObject->metaObject();
    const auto Key = std::make_pair(Meta, AName);
    const auto Found = Known.constFind(Key);
    if (Found != Known.constEnd())
        return *Found;
    int Index = Meta->indexOfProperty(AName);
    // A property of another type counts as absent, so GetText falls through to the Qt mappings.
    if (Index >= 0 && Meta->property(Index).metaType().id() != QMetaType::QString)
        Index = -1;
    Known.insert(Key, Index);
    return Index;
}

bool HasStringProperty(const QObject *AObject, const char *AName) { return StringPropertyIndex(AObject, AName) >= 0; }

QString ReadStringProperty(const QObject *AObject, int AIndex)
{
    return AObject->metaObject()->property(AIndex).read(AObject).toString();
}

// The four texts of a windowed control, mapped onto Qt. False when the control has no such text.
bool GetText(const QWidget *AWidget, const char *AName, QString &AValue)
{
    // A QString property with exactly this name takes precedence over every mapping below.
    if (const int Index = StringPropertyIndex(AWidget, AName); Index >= 0) {
        AValue = ReadStringProperty(AWidget, Index);
        return true;
    }
    const QByteArray Name(AName);
    // A form's caption is its window title, and a tab page's caption is its tab's text; a widget
    // matching none of the listed kinds has no caption.
    if (Name == "Caption") {
        if (IsForm(AWidget))
            AValue = AWidget->windowTitle();
        else if (QTabWidget *Tabs = TabWidgetOfPage(AWidget))
            AValue = Tabs->tabText(Tabs->indexOf(const_cast<QWidget *>(AWidget)));
        else if (auto *Button = qobject_cast<const QAbstractButton *>(AWidget))
            AValue = Button->text();
        else if (auto *Group = qobject_cast<const QGroupBox *>(AWidget))
            AValue = Group->title();
        else if (auto *Label = qobject_cast<const QLabel *>(AWidget))
            AValue = Label->text();
        else
            return false;
        return true;
    }
    if (Name == "Hint") {
        // Every widget has a tool tip, so Hint always exists, even empty. TextHint exists only
        // with a placeholderText property, and Description only as a real property.
        AValue = AWidget->toolTip();
        return true;
    }
    if (Name == "TextHint") {
        if (const int Index = StringPropertyIndex(AWidget, "placeholderText"); Index >= 0) {
            AValue = ReadStringProperty(AWidget, Index);
            return true;
        }
    }
    return false;
}

void SetText(QWidget *AWidget, const char *AName, const QString &AValue)
{
    if (const int Index = StringPropertyIndex(AWidget, AName); Index >= 0) {
        AWidget->metaObject()->property(Index).write(AWidget, AValue);
        return;
    }
    const QByteArray Name(AName);
    if (Name == "Caption") {
        if (IsForm(AWidget))
            AWidget->setWindowTitle(AValue);
        else if (QTabWidget *Tabs = TabWidgetOfPage(AWidget))
            Tabs->setTabText(Tabs->indexOf(AWidget), AValue);
        else if (auto *Button = qobject_cast<QAbstractButton *>(AWidget))
            Button->setText(AValue);
        else if (auto *Group = qobject_cast<QGroupBox *>(AWidget))
            Group->setTitle(AValue);
        else if (auto *Label = qobject_cast<QLabel *>(AWidget))
            Label->setText(AValue);
    } else if (Name == "Hint") {
        AWidget->setToolTip(AValue);
    } else if (Name == "TextHint") {
        AWidget->setProperty("placeholderText", AValue);
    }
}

QString LabelText(const QObject *AObject)
{
    // A QString Caption property on a label-like class is preferred over QLabel::text.
    if (HasStringProperty(AObject, "Caption"))
        return AObject->property("Caption").toString();
    auto *Label = qobject_cast<const QLabel *>(AObject);
    return Label ? Label->text() : QString();
}

void SetLabelText(QObject *AObject, const QString &AValue)
{
    if (HasStringProperty(AObject, "Caption"))
        AObject->setProperty("Caption", AValue);
    else if (auto *Label = qobject_cast<QLabel *>(AObject))
        Label->setText(AValue);
}

// List views: the column captions of the horizontal header.
QAbstractItemModel *ColumnModel(QWidget *AWidget)
{
    // Only tree and table views have column captions; the header data lives in the model, so
    // renaming changes it for every view showing that model.
    if (qobject_cast<QTreeView *>(AWidget) || qobject_cast<QTableView *>(AWidget))
        return static_cast<QAbstractItemView *>(AWidget)->model();
    return nullptr;
}

QString MenuItemName(const QAction *AAction)
{
    // An action without a name takes its sub-menu's name, so a sub-menu item is keyed even when
    // only the QMenu was named.
    if (!AAction->objectName().isEmpty())
        return AAction->objectName();
    return AAction->menu() ? AAction->menu()->objectName() : QString();
}

} // namespace

// ---- TLanguageManager

TLanguageManager::TLanguageManager() { InstallQtTranslator(); }

TLanguageManager::~TLanguageManager()
{
    // The translator is only removed while an application object still exists; otherwise the
    // unique_ptr just deletes it.
    if (FQtTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(FQtTranslator.get());
}

void TLanguageManager::Add(const QString &AText)
{
    // Rejected texts and duplicates are ignored, so FGermanOrder holds each German text once, in
    // the order first seen.
    if (!IsAcceptedText(AText) || FLangDicts[lngDe].contains(AText))
        return;
    FLangDicts[lngDe].insert(AText, AText);
    FGermanOrder.append(AText);
}

QString TLanguageManager::Get(const QString &AText) const
{
    // A text unknown in the current language comes back unchanged, e.g. a German text without an
    // English entry stays German.
    const QHash<QString, QString> &Dict = FLangDicts[FLangType];
    const auto It = Dict.constFind(AText);
    return It != Dict.constEnd() ? *It : AText;
}

QString TLanguageManager::GetWithParam(const QString &AText, const QString &AParam1) const
{
    // Markers are filled after translation, so the translation must keep "%s1". The overloads
    // nest, filling %s1, then %s2, and so on, each at its first occurrence only.
    return ReplaceFirst(Get(AText), QStringLiteral("%s1"), AParam1);
}

QString TLanguageManager::GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2) const
{
    return ReplaceFirst(GetWithParam(AText, AParam1), QStringLiteral("%s2"), AParam2);
}

QString TLanguageManager::GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2,
                                       const QString &AParam3) const
{
    return ReplaceFirst(GetWithParam(AText, AParam1, AParam2), QStringLiteral("%s3"), AParam3);
}

QString TLanguageManager::GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2,
                                       const QString &AParam3, const QString &AParam4) const
{
    return ReplaceFirst(GetWithParam(AText, AParam1, AParam2, AParam3), QStringLiteral("%s4"), AParam4);
}

// Only the first character is upper-cased; the rest keeps its case.
QString TLanguageManager::GetAsUpCase(const QString &AText) const { return MapCase(Get(AText), 1, true); }

QString TLanguageManager::GetAsLowCase(const QString &AText) const { return MapCase(Get(AText), -1, false); }

void TLanguageManager::Load(const QString &AFileName)
{
    // SameFile is taken before FFileName changes, so asking again for the same missing file prints
    // nothing. The name is stored even then, so Save can later create the file.
    const bool SameFile = FFileName == AFileName;
    FFileName = AFileName;
    if (!QFileInfo::exists(AFileName)) {
        // Said once, however often the same file is asked for.
        if (!SameFile)
            std::fprintf(stderr, "The language file %s is missing, only German texts are available.\n",
                         qUtf8Printable(AFileName));
        return;
    }
    // A damaged file must not keep the program from starting: it counts as missing.
    TXmlDocument Doc;
    QString Error;
    if (!Doc.TryLoadFromFile(AFileName, &Error)) {
        std::fprintf(stderr, "The language file cannot be read, only German texts are available: %s\n",
                     qUtf8Printable(Error));
        return;
    }
    const TLanguageType Types[] = {lngDe, lngEn};
    for (const TXmlNode &Item : Doc.Root().Children()) {
        // The lngDe value is the key itself, so the German dictionary maps it to itself, as Add
        // does.
        const QString Key = Item.ReadValue(QStringLiteral("lngDe"));
        // An entry without German text would turn every empty text into its translation.
        if (Key.isEmpty())
            continue;
        for (TLanguageType Type : Types) {
            const QString Value = Item.ReadValue(GetLanguageTypeName(Type));
            // Empty values are skipped, so an entry without English keeps the German text as its
            // fallback; values already present are overwritten by the file.
            if (Value.isEmpty())
                continue;
            if (Type == lngDe && !FLangDicts[lngDe].contains(Key))
                FGermanOrder.append(Key);
            FLangDicts[Type].insert(Key, Value);
        }
    }
    // After loading, the current texts of every form are recorded, so a later update can find the
    // German source of each control's text.
    ReadControlNames();
}

void TLanguageManager::Save()
{
    // FCanSave turns false once any language other than German has been set, so texts collected
    // then are never written.
    if (!FCanSave || FFileName.isEmpty())
        return;
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Translation"));
    // Written in FGermanOrder, so the file keeps a stable order. A key without English gets an
    // empty lngEn, which Load skips on reading.
    for (const QString &Key : std::as_const(FGermanOrder)) {
        TXmlNode Item = Root.AddChild(QStringLiteral("Item"));
        Item.WriteChild(QStringLiteral("lngDe"), FLangDicts[lngDe].value(Key));
        Item.WriteChild(QStringLiteral("lngEn"), FLangDicts[lngEn].value(Key));
    }
    // When the folder cannot be created, nothing is written.
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        return;
    // Replaced in one step: a failed write keeps the old file.
    Doc.SaveToFile(FFileName);
}

void TLanguageManager::SetLanguage(TLanguageType AValue)
{
    // Only a German-to-German call keeps Save enabled; any other switch disables it for the rest
    // of the run.
    if (FLangType != lngDe || AValue != lngDe)
        FCanSave = false;
    FLangType = AValue;
    // Qt's own texts follow the language first, then every form is updated through the keys
    // ReadControlNames recorded.
    InstallQtTranslator();
    UpdateControlProperties();
}

// A null control walks every form; otherwise only that root and what it owns.
void TLanguageManager::ReadControlNames(QObject *AControl) { AControl ? WalkRoot(AControl, wkRead) : WalkAll(wkRead); }

void TLanguageManager::UpdateControlProperties(QObject *AControl)
{
    AControl ? WalkRoot(AControl, wkUpdate) : WalkAll(wkUpdate);
}

void TLanguageManager::AddControlProperties(QObject *AControl)
{
    AControl ? WalkRoot(AControl, wkRegister) : WalkAll(wkRegister);
}

QString TLanguageManager::GetCompleteName(const QString &AParentPath, const QObject *AControl)
{
    const QString Name = AControl ? AControl->objectName() : QString();
    // An empty parent path gives the bare name: "" and "Edit" give "Edit", while "Main" and "Edit"
    // give "Main.Edit".
    return AParentPath.isEmpty() ? Name : AParentPath + QLatin1Char('.') + Name;
}

TLanguageType TLanguageManager::GetSystemLanguageType()
{
    // Any exception while reading the locale yields English; any native language name containing
    // "Deutsch" counts as German.
    try {
        const QString Name = QLocale::system().nativeLanguageName();
        return Name.contains(QLatin1String("Deutsch"), Qt::CaseInsensitive) ? lngDe : lngEn;
    } catch (...) {
        return lngEn;
    }
}

QString TLanguageManager::GetLanguageTypeName(TLanguageType AType)
{
    return AType == lngDe ? QStringLiteral("lngDe") : QStringLiteral("lngEn");
}

// ---- The form walk

void TLanguageManager::WalkAll(TWalk AWalk)
{
    if (!qApp)
        return;
    // All forms: every window (dialogs included) and every widget marked as a form (docked forms),
    // plus menus that stand on their own. Sorted by name so every walk goes the same way.
    QList<QWidget *> Roots;
    for (QWidget *Widget : QApplication::allWidgets()) {
        // Nameless and "qt_" widgets are never roots.
        if (!IsComponent(Widget))
            continue;
        if (IsForm(Widget) || (IsMenu(Widget) && !Widget->parentWidget()))
            Roots.append(Widget);
    }
    std::sort(Roots.begin(), Roots.end(),
              [](const QWidget *A, const QWidget *B) { return A->objectName() < B->objectName(); });
    for (QWidget *Root : std::as_const(Roots))
        WalkRoot(Root, AWalk);
}

void TLanguageManager::WalkRoot(QObject *ARoot, TWalk AWalk)
{
    // The root's own texts are keyed by its bare name. CollectOwned flattens everything below it,
    // so each owned control is keyed directly under the root's name, however deep it sits.
    WalkComponent(ARoot, QString(), AWalk);
    // A menu's items were already handled by WalkMenu, and label-like roots own nothing further.
    if (!ARoot->isWidgetType() || IsMenu(ARoot) || IsLabelLike(ARoot))
        return;
    QList<QObject *> Owned;
    CollectOwned(ARoot, Owned);
    const QString Path = GetCompleteName(QString(), ARoot);
    for (QObject *Component : std::as_const(Owned))
        WalkComponent(Component, Path, AWalk);
}

void TLanguageManager::WalkComponent(QObject *AComponent, const QString &AParentPath, TWalk AWalk)
{
    auto *Widget = qobject_cast<QWidget *>(AComponent);
    if (!Widget)
        return;
    if (IsMenu(Widget)) {
        WalkMenu(Widget, AParentPath, AWalk);
    } else if (IsLabelLike(Widget)) {
        const QString Key = GetCompleteName(AParentPath, Widget);
        QString Text;
        switch (AWalk) {
        case wkRead:
            // A read records the current text under the key, replacing an earlier reading.
            FCtrlDict.insert(Key, LabelText(Widget));
            break;
        case wkUpdate:
            // The text changes only when the recorded text is a known German text with a value in
            // the current language.
            if (TranslateKey(Key, Text))
                SetLabelText(Widget, Text);
            break;
        case wkRegister:
            Add(LabelText(Widget));
            break;
        }
    } else {
        WalkWindowed(Widget, AParentPath, AWalk);
    }
}

void TLanguageManager::WalkMenu(QWidget *AMenu, const QString &AParentPath, TWalk AWalk)
{
    // Items at any depth are keyed under the menu itself, not under their parent item.
    const QString Base = GetCompleteName(AParentPath, AMenu);
    // Breadth-first over sub-menus; Seen keeps a menu reachable from two actions, or from itself,
    // from being walked twice.
    QList<QMenu *> Pending{static_cast<QMenu *>(AMenu)};
    QSet<QMenu *> Seen;
    while (!Pending.isEmpty()) {
        QMenu *Menu = Pending.takeFirst();
        if (Seen.contains(Menu))
            continue;
        Seen.insert(Menu);
        for (QAction *Action : Menu->actions()) {
            if (Action->isSeparator())
                continue;
            const QString Name = MenuItemName(Action);
            // Nameless actions get no key, but their sub-menus are still queued.
            if (!Name.isEmpty()) {
                const QString Key = Base + QLatin1Char('.') + Name;
                QString Text;
                if (AWalk == wkRead)
                    FCtrlDict.insert(Key, Action->text());
                else if (AWalk == wkUpdate && TranslateKey(Key, Text))
                    Action->setText(Text);
                else if (AWalk == wkRegister)
                    Add(Action->text());
            }
            if (Action->menu())
                Pending.append(Action->menu());
        }
    }
}

void TLanguageManager::WalkWindowed(QWidget *AControl, const QString &AParentPath, TWalk AWalk)
{
    const QString Path = GetCompleteName(AParentPath, AControl);
    // A control that holds others (a panel, a group) registers none of its own texts; forms, pages and
    // line edits (their buttons are inner widgets) do.
    const bool RegistersOwnTexts =
        !HasChildControls(AControl) || IsForm(AControl) || IsPage(AControl) || qobject_cast<QLineEdit *>(AControl);
    QString Text;
    for (const char *Prop : CPropNames) {
        QString Value;
        // A text the control lacks is skipped, so no key is made for it.
        if (!GetText(AControl, Prop, Value))
            continue;
        const QString Key = Path + QLatin1Char('.') + QLatin1String(Prop);
        switch (AWalk) {
        case wkRead:
            FCtrlDict.insert(Key, Value);
            break;
        case wkUpdate:
            if (TranslateKey(Key, Text))
                SetText(AControl, Prop, Text);
            break;
        case wkRegister:
            // Empty values and values equal to the object name are not registered.
            if (RegistersOwnTexts && !Value.isEmpty() && Value != AControl->objectName())
                Add(Value);
            break;
        }
    }

    if (QAbstractItemModel *Model = ColumnModel(AControl)) {
        for (int Column = 0; Column < Model->columnCount(); ++Column) {
            // Columns are keyed by index, e.g. "Form.List.Columns0", so moving a column in the
            // model changes which caption a key names.
            const QString Key = Path + QStringLiteral(".Columns") + QString::number(Column);
            const QString Caption = Model->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (AWalk == wkRead)
                FCtrlDict.insert(Key, Caption);
            else if (AWalk == wkUpdate && TranslateKey(Key, Text))
                Model->setHeaderData(Column, Qt::Horizontal, Text, Qt::DisplayRole);
            else if (AWalk == wkRegister)
                Add(Caption);
        }
    }

    if (auto *Combo = qobject_cast<QComboBox *>(AControl)) {
        // The selection is noted before the loop and put back if changing item texts moved it.
        const int Selected = Combo->currentIndex();
        for (int Item = 0; Item < Combo->count(); ++Item) {
            const QString Key = Path + QStringLiteral(".Items") + QString::number(Item);
            if (AWalk == wkRead)
                FCtrlDict.insert(Key, Combo->itemText(Item));
            else if (AWalk == wkUpdate && TranslateKey(Key, Text))
                Combo->setItemText(Item, Text);
            else if (AWalk == wkRegister)
                Add(Combo->itemText(Item));
        }
        if (Combo->currentIndex() != Selected)
            Combo->setCurrentIndex(Selected);
    }
}

bool TLanguageManager::TranslateKey(const QString &AKey, QString &AText) const
{
    // Key → text recorded by the read → that text in the German dictionary → its value in the
    // current language. E.g. "Main.Save.Caption" recorded "Speichern", German "Speichern" →
    // "Speichern", English → "Save".
    const auto Recorded = FCtrlDict.constFind(AKey);
    if (Recorded == FCtrlDict.constEnd())
        return false;
    const auto German = FLangDicts[lngDe].constFind(*Recorded);
    if (German == FLangDicts[lngDe].constEnd())
        return false;
    const auto Current = FLangDicts[FLangType].constFind(*German);
    if (Current == FLangDicts[FLangType].constEnd())
        return false;
    AText = *Current;
    return true;
}

void TLanguageManager::InstallQtTranslator()
{
    if (!QCoreApplication::instance())
        return;
    // The old translator is removed before its unique_ptr is replaced, so the application never
    // keeps a deleted one installed.
    if (FQtTranslator)
        QCoreApplication::removeTranslator(FQtTranslator.get());
    FQtTranslator = std::make_unique<QTranslator>();
    // When the qtbase file for the language is not in Qt's translation folder, no translator stays
    // installed and Qt shows its built-in texts.
    const QString Name = FLangType == lngDe ? QStringLiteral("qtbase_de") : QStringLiteral("qtbase_en");
    if (FQtTranslator->load(Name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(FQtTranslator.get());
    else
        FQtTranslator.reset();
}
