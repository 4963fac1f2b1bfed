#include "uFilter.h"

#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "QEM.RTL.Strings.Utils.h"
#include "uColumns.h"
#include "uIOInfo.h"
#include "uParamManager.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uSources.h"
#include "uUser.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>

TDisplayFilter::TDisplayFilter() : FItems(std::make_unique<TFilterItemList>()) {}

TDisplayFilter::~TDisplayFilter() = default;

void TDisplayFilter::Assign(const TDisplayFilter &ASource)
{
    AssignPublishedProperties(*this, ASource);
    if (&ASource != this)
        FItems->Assign(*ASource.FItems);
    FFilterListEnabled = false;
}

void TExclusionFilter::Assign(const TExclusionFilter &ASource)
{
    FExcludedPaths = ASource.FExcludedPaths;
    FExcludedNames = ASource.FExcludedNames;
    FExcludedExtensions = ASource.FExcludedExtensions;
}

TFilter::TFilter()
    : FFileFilter(std::make_unique<TDisplayFilter>()), FFolderFilter(std::make_unique<TDisplayFilter>()),
      FExclusionFilter(std::make_unique<TExclusionFilter>()), FFilterInfo(std::make_unique<TFilterInfo>())
{
}

TFilter::~TFilter() { Detach(); }

void TFilter::Assign(const TFilter &ASource)
{
    FFileFilter->Assign(*ASource.FFileFilter);
    FFolderFilter->Assign(*ASource.FFolderFilter);
    // The exclusions belong to the options, not to a profile: loading a profile into the current one
    // must not put the lists of whatever filter it was read into in their place.
    if (FAttached)
        FExclusionFilter->LoadFromOptions();
    else
        FExclusionFilter->Assign(*ASource.FExclusionFilter);
}

// ---------------------------------------------------------------------------------------------------------------------

namespace {

// The lines of an option text; line ends of any system, empty lines dropped.
QStringList PartsOf(const QString &AEncoded)
{
    QStringList Result;
    const QString Text = DecodeBase64(AEncoded);
    for (const QString &Line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!Line.isEmpty())
            Result.append(Line);
    return Result;
}

bool ContainsAny(const QString &AText, const QStringList &AParts)
{
    if (AParts.isEmpty())
        return false;
    const QString Upper = UpperCaseText(AText);
    for (const QString &Part : AParts)
        if (!Part.isEmpty() && Upper.contains(UpperCaseText(Part)))
            return true;
    return false;
}

} // namespace

void TExclusionFilter::LoadFromOptions()
{
    FExcludedPaths.clear();
    FExcludedNames.clear();
    FExcludedExtensions.clear();
    if (!Options)
        return;
    const TActiveExcls Active = Options->ActiveExcls();
    if (Active.Contains(aexPaths))
        FExcludedPaths = PartsOf(Options->ExclPaths());
    if (Active.Contains(aexNames))
        FExcludedNames = PartsOf(Options->ExclNames());
    if (Active.Contains(aexExts))
        FExcludedExtensions = PartsOf(Options->ExclExts());
}

bool TExclusionFilter::IsValid(const TFifo &AFifo) const
{
    // The filter runs over every entry and an entry's texts are cold in the cache after the scan: they are
    // copied out only when there is something to look for.
    if ((!FExcludedPaths.isEmpty() && ContainsAny(AFifo.Path(), FExcludedPaths)) ||
        (!FExcludedNames.isEmpty() && ContainsAny(AFifo.Name(), FExcludedNames)))
        return false;
    if (FExcludedExtensions.isEmpty())
        return true;
    // A folder's extension is the word "Ordner": an extension part found in it removes every folder.
    const QString Extension = AFifo.Extension();
    return Extension.isEmpty() || !ContainsAny(Extension, FExcludedExtensions);
}

TFilterInfo::TFilterInfo() = default;

TFilterInfo::~TFilterInfo() = default;

void TFilterInfo::Clear()
{
    FValidItems.clear();
    FContentInfo.Reset();
}

void TFilterInfo::AddRemovedFolder(const TFMInfo &AFolder)
{
    FContentInfo.AddFolder();
    const TFMInfoDict &Files = AFolder.ChildDict();
    for (int I = 0; I < Files.Count(); ++I)
        FContentInfo.AddFile(int64_t(Files.At(I)->FifoInfo().Size()));
}

void TFilter::Attach()
{
    if (FAttached)
        return;
    FAttached = true;
    if (ActionHandler)
        ActionHandler->AddReceiver(this);
    if (Messenger)
        Messenger->AddReceiver(this);
}

void TFilter::Detach()
{
    if (!FAttached)
        return;
    FAttached = false;
    if (ActionHandler)
        ActionHandler->RemoveReceiver(this);
    if (Messenger)
        Messenger->RemoveReceiver(this);
}

void TFilter::OnStateChanged()
{
    if (ActionStates->ActionToExecute() != ActionStates->UpdateFilter.Description())
        return;
    ActionStates->UpdateFilter.MarkAsStarted();
    Update();
    ActionStates->UpdateFilter.MarkAsExecuted();
    ActionStates->GenerateReport.MarkAsPlanned();
}

void TFilter::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgOptionsChanged)
        FExclusionFilter->LoadFromOptions();
}

bool TFilter::RulesAccept(IAmFilterable &AFilterable, const TFifo &AFifo) const
{
    const TDisplayFilter &Rules = AFifo.IsFolder() ? *FFolderFilter : *FFileFilter;
    return !Rules.FilterListEnabled() || Rules.Items().IsValid(AFilterable, true);
}

int32_t TFilter::FilteredCount() const
{
    return FFilterInfo->ContentInfo().Count() + FExclusionFilter->FilteredOutCount();
}

bool TFilter::IsValid(IAmFilterable &AFilterable, const TFifo &AFifo) const
{
    return FExclusionFilter->IsValid(AFifo) && RulesAccept(AFilterable, AFifo);
}

void TFilter::ReportExpressionLimits()
{
    bool Listed = false;
    const bool CommandMode = ParamManager && ParamManager->ParamType() == ptCmdMode;
    const auto Say = [&](const TExceptionInfo &AInfo) {
        if (CommandMode) {
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(AInfo.Name()), qUtf8Printable(AInfo.ExceptionMsg()));
            std::fflush(stderr);
        } else if (IOReader) {
            IOReader->Add(AInfo);
            Listed = true;
        }
    };
    // What the run before said is not said again while its count stays; a criterion that gave up on nothing
    // in between is said again.
    QHash<QString, int> Said;
    // An expression that does not compile is said once while the runs keep testing it.
    QSet<QString> Invalid;
    std::vector<TPendingExpression> Pending;
    for (const TDisplayFilter *Rules : {FFolderFilter.get(), FFileFilter.get()}) {
        const TFilterItemList &Items = Rules->Items();
        for (int I = 0; I < Items.Count(); ++I) {
            const TFilterItem &Item = *Items.Items(I);
            const QString Key = (Rules == FFolderFilter.get() ? QLatin1Char('D') : QLatin1Char('F')) + Item.Text();
            if (Item.TakeInvalidHits() > 0 && !Invalid.contains(Key)) {
                Invalid.insert(Key);
                if (!FSaidInvalid.contains(Key))
                    Pending.push_back({Key, Item.Text(), Item.RegexError()});
            }
            const int Hits = Item.TakeLimitHits();
            if (Hits == 0)
                continue;
            Said.insert(Key, Hits);
            if (FSaidLimitHits.value(Key) != Hits)
                Say(TIOReader::TooComplexExpression(Item.Text(), Hits));
        }
    }
    FSaidLimitHits = Said;
    FSaidInvalid.intersect(Invalid);
    if (CommandMode) {
        for (const TPendingExpression &Expression : Pending) {
            Say(TIOReader::InvalidExpression(Expression.Text, Expression.Reason));
            FSaidInvalid.insert(Expression.Key);
        }
    } else {
        // In the window the criteria change with every key typed, and an expression is invalid on its way to
        // a valid one ("(" before "(a)"): one is said only when the text has stayed so for a while.
        FPendingInvalid = std::move(Pending);
        if (FPendingInvalid.empty()) {
            if (FSayTimer)
                FSayTimer->stop();
        } else {
            if (!FSayTimer) {
                FSayTimer = std::make_unique<QTimer>();
                FSayTimer->setSingleShot(true);
                FSayTimer->setInterval(CSayInvalidDelayMs);
                QObject::connect(FSayTimer.get(), &QTimer::timeout, [this] { SayInvalidExpressions(); });
            }
            FSayTimer->start();
        }
    }
    if (Listed && Messenger)
        Messenger->InformReceiversUsingPost(msgReadErrorsAdded);
}

void TFilter::SayInvalidExpressions()
{
    if (FPendingInvalid.empty() || !IOReader)
        return;
    for (const TPendingExpression &Expression : FPendingInvalid) {
        IOReader->Add(TIOReader::InvalidExpression(Expression.Text, Expression.Reason));
        FSaidInvalid.insert(Expression.Key);
    }
    FPendingInvalid.clear();
    if (Messenger)
        Messenger->InformReceiversUsingPost(msgReadErrorsAdded);
}

void TFilter::Update()
{
    TFilterInfo &Result = *FFilterInfo;
    TExclusionFilter &Exclusions = *FExclusionFilter;
    Result.Clear();
    Exclusions.Reset();
    // Only what this run's tests gave up on is said after it.
    for (const TDisplayFilter *Rules : {FFolderFilter.get(), FFileFilter.get()})
        for (int I = 0; I < Rules->Items().Count(); ++I) {
            Rules->Items().Items(I)->TakeLimitHits();
            Rules->Items().Items(I)->TakeInvalidHits();
        }
    int32_t Excluded = 0;

    std::vector<TFMInfo *> Folders;
    if (SourceInfoRoot)
        SourceInfoRoot->FillList(Folders);

    bool KeepEmptyFolders = true;
    bool KeepEmptyFiles = true;
    std::vector<TFileProperty> Columns;
    if (Profile) {
        const TPeInfo *FolderInfo = Profile->GetPeInfo(peFolderInfo);
        const auto *FolderRows = dynamic_cast<const TFolderInfo *>(FolderInfo);
        KeepEmptyFolders = !FolderInfo || !FolderInfo->Checked() || !FolderRows || FolderRows->ShowEmptyLines();
        const TPeInfo *FileInfo = Profile->GetPeInfo(peFileInfo);
        const auto *FileRows = dynamic_cast<const TFileInfo *>(FileInfo);
        KeepEmptyFiles = !FileInfo || (FileInfo->Checked() && (!FileRows || FileRows->ShowEmptyLines()));
        const TColumnInfoList &List = Profile->Columns();
        for (int I = 0; I < List.Count(); ++I)
            Columns.push_back(List.Items(I)->Kind());
    }
    const auto AllColumnsEmpty = [&Columns](TFMInfo &AFile) {
        for (TFileProperty Kind : Columns)
            if (!AFile.GetData(Kind).isEmpty())
                return false;
        return true;
    };

    const bool LimitLevel = FFileFilter->LimitLevel();
    const int32_t Level = FFileFilter->Level();
    for (TFMInfo *Folder : Folders) {
        if (!Exclusions.IsValid(Folder->FifoInfo())) {
            // Its files go with it, uncounted by their own tests. The files on disk that the scan left
            // out (the file kind lists ten or none, owner files) are removed too, though never scanned.
            Result.AddRemovedFolder(*Folder);
            Excluded += std::max(0, Folder->FifoInfo().FileCount() - Folder->ChildDict().Count());
            continue;
        }
        const bool LevelOk = !SourceInfoRoot || SourceInfoRoot->IsValidLevel(*Folder, LimitLevel, Level);
        if (!LevelOk || !RulesAccept(*Folder, Folder->FifoInfo())) {
            Result.AddRemovedFolder(*Folder);
            continue;
        }
        std::unique_ptr<TFMInfo> Copy = Folder->GetCopy();
        const TFMInfoDict &Files = Folder->ChildDict();
        TFMInfoDict &Kept = Copy->ChildDict();
        Kept.Reserve(Files.Count());
        for (int I = 0; I < Files.Count(); ++I) {
            TFMInfo &File = *Files.At(I);
            const TFifo &Fifo = File.FifoInfo();
            bool Keep = true;
            if (!Exclusions.IsValid(Fifo) || !RulesAccept(File, Fifo) || (!KeepEmptyFiles && AllColumnsEmpty(File)))
                Keep = false;
            // The keys come from one dictionary, so they are distinct.
            if (Keep)
                Kept.Append(Files.KeyAt(I), File.GetCopy());
            else
                Result.ContentInfo().AddFile(int64_t(Fifo.Size()));
        }
        if (KeepEmptyFolders || Copy->HasChilds())
            Result.ValidItems().push_back(std::move(Copy));
        else
            Result.ContentInfo().AddFolder();
    }
    Exclusions.SetFilteredOutCount(Excluded);
    ReportExpressionLimits();
    if (Messenger)
        Messenger->InformReceivers(msgFilterApplied);
}
