/*
 * Builds and copies profiles, holds the global current Profile, and registers the text forms of
 * the profile's enum properties. The constructor registers those forms, then adds the default
 * columns. Assign copies each owned part through that part's own Assign, then the published
 * properties, so the part objects are never replaced. CreateProfile attaches the current profile's
 * filter, and FreeProfile detaches it before deleting the profile. FileKind is guarded by the
 * recursive lock because another thread reads it.
 */
#include "uProfile.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.PublishedProperties.h"

TProfile *Profile = nullptr;

namespace {

const char *const GFileKindNames[] = {"flkAllFiles", "flkNoFiles", "flkFirst10", "flkLast10"};

void RegisterProfileTextForms()
{
    // call_once registers the text forms for the first profile only, even when profiles are built
    // on several threads.
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterEnumTextForm<TFileKind>(GFileKindNames, 4);
        // TExportType is written through GetExportTypeName. Parsing trims the text and, for an
        // unknown name, returns false and leaves AValue unchanged.
        RegisterPropertyTextForm(QMetaType::fromType<TExportType>(),
                                 {[](const QVariant &AValue) { return GetExportTypeName(AValue.value<TExportType>()); },
                                  [](const QString &AText, QVariant &AValue) {
                                      bool Ok = false;
                                      const TExportType Type = ExportTypeFromName(AText.trimmed(), &Ok);
                                      if (Ok)
                                          AValue = QVariant::fromValue(Type);
                                      return Ok;
                                  }});
    });
}

} // namespace

QString GetFileKindName(TFileKind AKind)
{
    const int Index = int(AKind);
    // Indices outside the four names come back as the number itself, e.g. 7 gives "7".
    return Index >= 0 && Index < 4 ? QString::fromLatin1(GFileKindNames[Index]) : QString::number(Index);
}

TFileKind FileKindFromName(const QString &AName, bool *AOk)
{
    const int Index = IndexOfEnumName(AName, GFileKindNames, 4);
    if (AOk)
        *AOk = Index >= 0;
    // Unknown names fall back to flkAllFiles; AOk, when given, tells this fallback apart from a
    // real match.
    return Index < 0 ? flkAllFiles : TFileKind(Index);
}

TProfile::TProfile()
    : FSortSettings(std::make_unique<TSortSettings>()), FFilter(std::make_unique<TFilter>()),
      FPeInfoDict(std::make_unique<TPeInfoDict>()), FOtherSettings(std::make_unique<TOtherSettings>()),
      FPage(std::make_unique<TPageInfo>()), FColumns(std::make_unique<TColumnInfoList>())
{
    RegisterProfileTextForms();
    AddDefaultColumns();
}

TProfile::~TProfile() = default;

void TProfile::AddDefaultColumns()
{
    // Columns are added in this order, so the name is the first column.
    const struct {
        TFileProperty Kind;
        int32_t Width;
    } Defaults[] = {{sokName, 110}, {sokExtension, 20}, {sokCreationDate, 40}, {sokSize, 20}};
    for (const auto &D : Defaults)
        FColumns->Add(D.Kind)->SetWidth(D.Width);
}

void TProfile::Assign(const TProfile &ASource)
{
    if (&ASource == this)
        return;
    FSortSettings->Assign(*ASource.FSortSettings);
    FFilter->Assign(*ASource.FFilter);
    FPeInfoDict->Assign(*ASource.FPeInfoDict);
    FOtherSettings->Assign(*ASource.FOtherSettings);
    FPage->Assign(*ASource.FPage);
    FColumns->Assign(*ASource.FColumns);
    // FileKind goes through its getter and setter: the source's lock is released before this profile's
    // is taken, so two threads copying between the same two profiles in opposite directions cannot block
    // each other.
    AssignPublishedProperties(*this, ASource);
}

void TProfile::ConvertLengths(TTypeUnit AFromUnit, TTypeUnit AToUnit)
{
    // Equal units change nothing, so no width or page value is touched.
    if (AFromUnit == AToUnit)
        return;
    FColumns->ConvertWidths(AFromUnit, AToUnit);
    FPage->UpdateValues(AFromUnit, AToUnit);
}

TFileKind TProfile::FileKind() const
{
    // Being recursive, the lock can be taken here by a page that already holds Lock().
    std::lock_guard Guard(FLock);
    return FFileKind;
}

void TProfile::SetFileKind(TFileKind AValue)
{
    std::lock_guard Guard(FLock);
    FFileKind = AValue;
}

bool TProfile::GetIsFileListWithIgnoredFolderDepth() const
{
    // True only when both hold, e.g. folder depth ignored but folder rows checked gives false.
    return FSortSettings->IgnoreFolderDepth() && !GetPeInfo(peFolderInfo)->Checked();
}

TPeInfo *TProfile::GetPeInfo(TPageElement APageElement) const { return FPeInfoDict->Items(APageElement); }

void CreateProfile()
{
    Profile = new TProfile;
    // Only the current profile's filter serves UpdateFilter and follows the options.
    Profile->Filter().Attach();
}

void FreeProfile()
{
    // A second call finds Profile null and only resets the pointer, and the filter is always
    // detached before its profile is deleted.
    if (Profile)
        Profile->Filter().Detach();
    delete Profile;
    Profile = nullptr;
}
