/*
 * Keeps one icon per file key in two lists with the same indexes, one drawn on the file rows'
 * background colour and one on their alternate background colour. It also keeps the folder rows'
 * picture and the small folder icon. GetFileImageIndex looks the key up in FDict and, when it is
 * not found, loads the theme icon, draws it on both colours and appends both copies. The key is
 * recorded even when nothing could be added. A loaded profile plans UpdateFileIcons, which the
 * scheduler later runs through OnStateChanged; it resizes both lists, which empties them, and
 * clears FDict with them.
 */
#include "uExtensionImages.h"

#include "QEM.RTL.Strings.Utils.h"
#include "uProfile.h"
#include "uReportUtils.h"

#include "ReportModel.h"

#include <QFileInfo>

#include <cmath>

TExtImages *ExtImages = nullptr;

namespace {

// The text whose measured height, scaled by the file rows' icon percentage, gives the side of the
// file icons in UpdateFileIcons.
const QString SampleText = QStringLiteral("ßA9g\\");

QFont ToQFont(const TFont &AFont) { return ToFrxFont(AFont).ToQFont(); }

// std::nearbyint uses the current rounding mode, which by default sends halves to the even
// neighbour: 20.5 gives 20 and 21.5 gives 22.
int RoundHalfEven(double AValue) { return int(std::nearbyint(AValue)); }

} // namespace

TExtImages::TExtImages()
{
    const QImage SmallFolder = GetFolderIcon(sisSmall);
    // The list takes the icon's own size, so Add stores it without scaling.
    FFolderSelImages.SetSize(SmallFolder.width(), SmallFolder.height());
    FFolderSelImages.Add(SmallFolder);
    // Both globals may be null, and then this object gets no messages or actions; the destructor
    // leaves the same receivers it joins here.
    if (Messenger)
        Messenger->AddReceiver(this);
    if (ActionHandler)
        ActionHandler->AddReceiver(this);
}

TExtImages::~TExtImages()
{
    if (ActionHandler)
        ActionHandler->RemoveReceiver(this);
    if (Messenger)
        Messenger->RemoveReceiver(this);
}

QString TExtImages::GetIconKey(const QString &AFileName)
{
    const QString Name = QFileInfo(AFileName).fileName();
    const int Dot = Name.lastIndexOf(QLatin1Char('.'));
    // mid keeps the dot, so "a.tar.gz" has the key ".gz"; every name without a dot shares the
    // empty key.
    const QString Ext = Dot >= 0 ? Name.mid(Dot) : QString();
    // These files are keyed by AFileName exactly as passed, not lower-cased, so each such file
    // gets its own entry.
    if (Ext.compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0 ||
        Ext.compare(QLatin1String(".url"), Qt::CaseInsensitive) == 0)
        return AFileName;
    return Ext.toLower();
}

int TExtImages::GetFileImageIndex(const QString &AFileName)
{
    const QString Key = GetIconKey(AFileName);
    if (const auto It = FDict.constFind(Key); It != FDict.constEnd())
        return It.value();

    const int Size = FImages.Width();
    // The list width picks the theme size: up to 16 loads 16-pixel icons, 17 to 32 loads 32, and
    // more than 32 loads 48; DrawIconOnColor then resamples to Size.
    const TShellIconSize Code = Size <= 16 ? sisSmall : Size > 32 ? sisExtraLarge : sisLarge;
    const QImage Icon = GetFileIcon(AFileName, Code);
    if (!Icon.isNull() && Size > 0 && Profile) {
        const TDisplay &Display = Profile->PeInfoDict().PeInfoFileInfo()->Display();
        const QImage Plain = DrawIconOnColor(Icon, Display.BgColor(), Size);
        const QImage Alternate = DrawIconOnColor(Icon, Display.AlternateBgColor(), Size);
        // Both lists take the icon or neither does, so their indexes stay the same.
        if (!Plain.isNull() && !Alternate.isNull()) {
            FImages.Add(Plain);
            FAlternateImages.Add(Alternate);
        }
    }
    // When nothing was added, the key maps to the last index already in the lists, or to -1 while
    // they are empty, and it is not looked up again until FDict is cleared.
    const int Index = FImages.Count() - 1;
    FDict.insert(Key, Index);
    return Index;
}

void TExtImages::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgDisplayChanged:
        UpdateFolderBmp();
        break;
    case msgProfileLoaded:
        UpdateFolderBmp();
        if (ActionStates)
            ActionStates->UpdateFileIcons.MarkAsPlanned();
        break;
    default:
        break;
    }
}

void TExtImages::OnStateChanged()
{
    // The marks around the work let the scheduler see the action as started and then executed.
    if (!ActionStates || ActionStates->ActionToExecute() != ActionStates->UpdateFileIcons.Description())
        return;
    ActionStates->UpdateFileIcons.MarkAsStarted();
    UpdateFileIcons();
    ActionStates->UpdateFileIcons.MarkAsExecuted();
}

void TExtImages::UpdateFolderBmp()
{
    if (!Profile || !ReportHelper)
        return;
    const TFolderInfo &Folder = *Profile->PeInfoDict().PeInfoFolderInfo();
    // Side = row height of the folder font times IconSize percent, e.g. a 20-unit row at 80 gives
    // 16.
    const int Size = RoundHalfEven(ReportHelper->GetRowHeight(Folder.Display().Font()) * Folder.IconSize() / 100.0);
    FFolderBmp = DrawIconOnColor(GetFolderIcon(sisExtraLarge), Folder.Display().BgColor(), Size);
}

void TExtImages::UpdateFileIcons()
{
    if (!Profile)
        return;
    const TFileInfo &File = *Profile->PeInfoDict().PeInfoFileInfo();
    const int Size =
        RoundHalfEven(MeasureTextHeight(ToQFont(File.Display().Font()), SampleText) * File.IconSize() / 100.0);
    // SetSize empties each list; FDict is cleared with them so that no key points at an index that
    // is gone.
    FImages.SetSize(Size, Size);
    FAlternateImages.SetSize(Size, Size);
    FDict.clear();
}

void CreateExtImages()
{
    // A second call keeps the existing instance.
    if (!ExtImages)
        ExtImages = new TExtImages();
}

void FreeExtImages()
{
    delete ExtImages;
    ExtImages = nullptr;
}
