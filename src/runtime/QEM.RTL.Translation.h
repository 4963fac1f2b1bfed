#pragma once

// The language manager: every visible text is written in German, registered under its German wording
// and translated at the moment of use. English comes from "languages.xml" in the program folder.
// Besides single texts it translates whole forms: the texts found on the widgets are recorded once
// (keyed by object names) and rewritten whenever the language changes.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>

class QObject;
class QTranslator;
class QWidget;

enum TLanguageType { lngDe, lngEn };

// How widgets outside Qt's own classes take part in the form walk:
// - a widget with the dynamic property CFormProperty set to true is keyed like a form (docked forms,
//   which live inside another form's host) and registers its texts although it holds other widgets;
// - a widget with CPageProperty set to true is a page: it registers its texts although it holds other
//   widgets (pages of a QTabWidget are pages without it);
// - a class with Q_CLASSINFO(CTranslationClassInfo, "Label") is keyed like a label (its caption under
//   the component's own path, no property name);
// - QString Q_PROPERTYs named "Caption", "Hint", "Description" or "TextHint" are read and written
//   in place of the Qt texts those names stand for.
inline constexpr const char *CFormProperty = "QuillonForm";
inline constexpr const char *CPageProperty = "QuillonPage";
inline constexpr const char *CTranslationClassInfo = "QuillonTranslation";

class TLanguageManager {
public:
    TLanguageManager();
    ~TLanguageManager();
    TLanguageManager(const TLanguageManager &) = delete;
    TLanguageManager &operator=(const TLanguageManager &) = delete;

    void Add(const QString &AText);
    QString Get(const QString &AText) const;
    QString GetWithParam(const QString &AText, const QString &AParam1) const;
    QString GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2) const;
    QString GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2,
                         const QString &AParam3) const;
    QString GetWithParam(const QString &AText, const QString &AParam1, const QString &AParam2, const QString &AParam3,
                         const QString &AParam4) const;
    QString GetAsUpCase(const QString &AText) const;
    QString GetAsLowCase(const QString &AText) const;

    // Reads the language file, then records the texts of all forms. A missing file is no error; a file
    // that cannot be read or parsed is treated the same way (German only) and reported on stderr.
    void Load(const QString &AFileName);
    // Writes the dictionaries back to the file named in the last Load, as long as only German was used.
    // The file is replaced in one step; a failed write raises TXmlError and keeps the old file.
    void Save();

    TLanguageType Language() const { return FLangType; }
    // Switches the language, rewrites all forms and lets Qt's own dialog texts follow.
    void SetLanguage(TLanguageType AValue);

    // With AControl null: all forms of the application. See the header comment for the rules.
    void ReadControlNames(QObject *AControl = nullptr);
    void UpdateControlProperties(QObject *AControl = nullptr);
    void AddControlProperties(QObject *AControl = nullptr);

    static QString GetCompleteName(const QString &AParentPath, const QObject *AControl);
    static TLanguageType GetSystemLanguageType();
    static QString GetLanguageTypeName(TLanguageType AType);

    QString FileName() const { return FFileName; }
    bool CanSave() const { return FCanSave; }
    // The registered German texts (and those read from the language file), in registration order.
    QStringList Texts() const { return FGermanOrder; }

private:
    enum TWalk { wkRead, wkUpdate, wkRegister };
    void WalkAll(TWalk AWalk);
    void WalkRoot(QObject *ARoot, TWalk AWalk);
    void WalkComponent(QObject *AComponent, const QString &AParentPath, TWalk AWalk);
    void WalkMenu(QWidget *AMenu, const QString &AParentPath, TWalk AWalk);
    void WalkWindowed(QWidget *AControl, const QString &AParentPath, TWalk AWalk);
    bool TranslateKey(const QString &AKey, QString &AText) const;
    void InstallQtTranslator();

    QHash<QString, QString> FLangDicts[2];
    QStringList FGermanOrder; // keys of the German dictionary in the order they arrived
    QHash<QString, QString> FCtrlDict;
    TLanguageType FLangType = lngDe;
    QString FFileName;
    bool FCanSave = true;
    std::unique_ptr<QTranslator> FQtTranslator;
};

extern TLanguageManager *LanguageManager;

// LanguageManager->Get, or the text unchanged while there is no language manager (before start-up, in tools).
QString TranslatedText(const QString &AText);
// Registers a unit's German texts, written as UTF-8, with the language manager (unit start-up).
void RegisterTexts(std::span<const char *const> ATexts);

void CreateLanguageManager();
void FreeLanguageManager();
