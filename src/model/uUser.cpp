#include "uUser.h"

#include "QEM.RTL.PublishedProperties.h"
#include "uPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>

TOptions *Options = nullptr;

namespace {

const char *const ActiveExclNames[] = {"aexPaths", "aexNames", "aexExts"};

// The "General" children of Options.xml, in the order they are written.
const QStringList GeneralProperties = {
    QStringLiteral("LanguageType"), QStringLiteral("LanguageChosen"),  QStringLiteral("ActiveExcls"),
    QStringLiteral("ExclPaths"),    QStringLiteral("ExclNames"),       QStringLiteral("ExclExts"),
    QStringLiteral("TypeUnit"),     QStringLiteral("CheckForUpdates"), QStringLiteral("OpenAfterExport"),
    QStringLiteral("ReadMetadata"),
};

const int OptionsFileVersion = 1;

void RegisterOptionTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterSetTextForm<TActiveExcls, TActiveExcl>(ActiveExclNames, 3);
        RegisterPropertyTextForm(QMetaType::fromType<TLanguageType>(),
                                 {[](const QVariant &AValue) {
                                      return TLanguageManager::GetLanguageTypeName(AValue.value<TLanguageType>());
                                  },
                                  [](const QString &AText, QVariant &AValue) {
                                      for (TLanguageType Type : {lngDe, lngEn})
                                          if (AText.trimmed().compare(TLanguageManager::GetLanguageTypeName(Type),
                                                                      Qt::CaseInsensitive) == 0) {
                                              AValue = QVariant::fromValue(Type);
                                              return true;
                                          }
                                      return false;
                                  }});
        RegisterPropertyTextForm(
            QMetaType::fromType<TTypeUnit>(),
            {[](const QVariant &AValue) { return GetTypeUnitValueName(AValue.value<TTypeUnit>()); },
             [](const QString &AText, QVariant &AValue) {
                 bool Ok = false;
                 const TTypeUnit Unit = TypeUnitFromName(AText.trimmed(), &Ok);
                 if (Ok)
                     AValue = QVariant::fromValue(Unit);
                 return Ok;
             }});
    });
}

} // namespace

TOptions::TOptions() : FLanguageType(TLanguageManager::GetSystemLanguageType()) { RegisterOptionTextForms(); }

QString TOptions::FileName() { return GetProgramDataFolder() + QStringLiteral("Options.xml"); }

void TOptions::Load() { Load(FileName()); }

void TOptions::Load(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    TXmlDocument Doc;
    // A damaged file counts as a missing one: the values in memory hold.
    if (!Doc.TryLoadFromFile(AFileName))
        return;
    const TXmlNode Root = Doc.Root();
    TPublishedObject Self(*this);
    ReadPublishedProperty(Root.Child(QStringLiteral("Info")), Self, QStringLiteral("Version"));
    ReadPublishedProperties(Root.Child(QStringLiteral("General")), Self, GeneralProperties);
}

bool TOptions::Save() const { return Save(FileName()); }

bool TOptions::Save(const QString &AFileName) const
{
    const QString Folder = QFileInfo(AFileName).absolutePath();
    if (!QDir().mkpath(Folder))
        return false;
    TXmlDocument Doc;
    TXmlNode Root = Doc.CreateRoot(QStringLiteral("Options"));
    Root.AddChild(QStringLiteral("Info")).WriteChild(QStringLiteral("Version"), QString::number(OptionsFileVersion));
    // The property access needs a writable object; writing reads the properties only.
    WritePublishedProperties(Root.AddChild(QStringLiteral("General")), TPublishedObject(const_cast<TOptions &>(*this)),
                             GeneralProperties);
    try {
        Doc.SaveToFile(AFileName);
        return true;
    } catch (const TXmlError &) {
        return false;
    }
}

void CreateOptions()
{
    if (!Options)
        Options = new TOptions();
}

void FreeOptions()
{
    delete Options;
    Options = nullptr;
}
