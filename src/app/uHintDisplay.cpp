/*
 * Drives the status bar's text line from two timers and an injectable clock. SetNewHint,
 * SetNewProgressEvent, SetDefaultText and ShowNotice only store what should show and switch the
 * text timer on. TextTimerTick picks hint before progress before default text, sizes the progress
 * picture, moves Cancel, and switches itself off once neither hint nor progress remains.
 * FadeTimerTick darkens the label while something is to show and lightens it otherwise; when it is
 * light enough it hides the line, sets FFadedOut and restarts the text timer so the default text
 * comes up.
 */
#include "uHintDisplay.h"

#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQLabel.h"
#include "uActionHandler.h"
#include "uSources.h"
#include "uVclAlignLayout.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMovie>

#include <algorithm>

namespace {

const char *const CReading = "Daten werden eingelesen";
const char *const CCancelling = "Vorgang wird abgebrochen";
const char *const CContent = "Inhalt: %s1 Ordner und %s2 Dateien";
const char *const CScalingIcons = "Dateisymbole werden skaliert";

constexpr int CTimerInterval = 50;
constexpr int CLabelGap = 7;
const char *const CAnimation = ":/animations/progress.gif";

QString Text(const char *AText) { return TranslatedText(QString::fromUtf8(AText)); }

// TColor keeps red in the low byte, then green, then blue; for example 0x0A1428 gives red 0x28,
// green 0x14 and blue 0x0A.
int Red(TColor AColor) { return AColor & 0xFF; }
int Green(TColor AColor) { return (AColor >> 8) & 0xFF; }
int Blue(TColor AColor) { return (AColor >> 16) & 0xFF; }
TColor MakeColor(int ARed, int AGreen, int ABlue)
{
    return TColor(std::clamp(ARed, 0, 255) | (std::clamp(AGreen, 0, 255) << 8) | (std::clamp(ABlue, 0, 255) << 16));
}

} // namespace

void RegisterHintDisplayTexts()
{
    for (const char *Text : {CReading, CCancelling, CContent, CScalingIcons})
        LanguageManager->Add(QString::fromUtf8(Text));
}

THintDisplay::THintDisplay(QLabel *AImage, QWidget *ABtn, TCustomZYQLabel *ALabel, QObject *AParent)
    : QObject(AParent), FImage(AImage), FBtn(ABtn), FLabel(ALabel), FClock(GetPreciseMSecs)
{
    RegisterHintDisplayTexts();
    // The picture starts at width 0 and is realigned at once, so the bar keeps no room for it
    // before progress shows.
    FImage->resize(0, FImage->height());
    RequestAlign(FImage);
    // The animation plays from its own copy of the picture, so the label keeps nothing it must free.
    QFile Source(QString::fromLatin1(CAnimation));
    QByteArray Data;
    if (Source.open(QIODevice::ReadOnly))
        Data = Source.readAll();
    auto *Buffer = new QBuffer(this);
    Buffer->setData(Data);
    FGifImage = new QMovie(Buffer, QByteArray("gif"), this);
    FGifImage->setCacheMode(QMovie::CacheAll);
    FImage->setMovie(FGifImage);
    FGifImage->start();
    // This start colour is the one restored after each fade-out and for notices.
    FLabelFontColor = FLabel->FontColor();
    // The line starts 7 pixels right of the picture (of Cancel or the bar's edge while the picture is gone).
    QMargins Margins = GetMargins(FLabel);
    Margins.setLeft(CLabelGap);
    SetMargins(FLabel, Margins);
    SetAlignWithMargins(FLabel, true);

    FTimerText.setInterval(CTimerInterval);
    FTimerFade.setInterval(CTimerInterval);
    connect(&FTimerText, &QTimer::timeout, this, &THintDisplay::TextTimerTick);
    connect(&FTimerFade, &QTimer::timeout, this, &THintDisplay::FadeTimerTick);
    // The hint start is dated one full duration back, so no hint counts as active before
    // SetNewHint. With Now() at 10000, 10000 - 5000 = 5000, which is not below 5000.
    FHintStart = Now() - CHintDuration;
    SetTextTimer(true);
    SetFadeTimer(true);
}

THintDisplay::~THintDisplay()
{
    // The picture must not keep drawing from the animation once it is gone.
    if (FImage && FImage->movie() == FGifImage)
        FImage->setMovie(nullptr);
}

void THintDisplay::SetNewHint(const QString &AStr)
{
    // FLastHint is updated for an empty hint too. So hint A, then an empty hint, then A again
    // restarts A's five seconds, while A followed directly by A does not.
    if (!AStr.isEmpty() && AStr != FLastHint) {
        FHintText = AStr;
        FHintStart = Now();
        SetTextTimer(true);
    }
    FLastHint = AStr;
    FHintEmpty = AStr.isEmpty();
}

void THintDisplay::SetNewProgressEvent(const QString &)
{
    const QString Action = ActionStates ? ActionStates->ActionToExecute() : QString();
    // Only AddItems gets the counted caption. Any other action, or no ActionStates at all, clears
    // the text, and the next text tick then finds no progress.
    FProgressType = pgtStatic;
    if (Action == QLatin1String("AddItems")) {
        FProgressText = Text(CReading);
        FProgressType = pgtWithCount;
    } else if (Action == QLatin1String("CancelAddItems")) {
        FProgressText = Text(CCancelling);
    } else if (Action == QLatin1String("UpdateFileIcons")) {
        FProgressText = Text(CScalingIcons);
    } else {
        FProgressText.clear();
    }
    if (!FProgressText.isEmpty())
        SetTextTimer(true);
}

void THintDisplay::SetDefaultText(const QString &AStr) { FDefaultText = AStr; }

void THintDisplay::ShowNotice(const QString &AStr)
{
    // Clearing the hint text and the faded-out flag keeps the next ticks from putting a hint or
    // the default text over the notice.
    FHintText.clear();
    FFadedOut = false;
    SetFadeTimer(false);
    // A running action's progress takes the line at the next step.
    SetTextTimer(ProgressActive());
    SetShownHint(QString());
    if (!FLabel)
        return;
    FLabel->SetFontColor(FLabelFontColor);
    FLabel->SetCaption(AStr);
    // A notice longer than the line can hold is read whole under the pointer.
    FLabel->SetHint(AStr);
    FLabel->SetShowHint(true);
    FLabel->setVisible(true);
}

void THintDisplay::SetLine(const QString &AStr)
{
    FLabel->SetCaption(AStr);
    FLabel->SetShowHint(false);
}

bool THintDisplay::HintActive() const
{
    // Measured by subtraction on the injected clock: a hint started at 1000 is active up to 5999
    // and ends at 6000.
    return !FHintEmpty && !FHintText.isEmpty() && Now() - FHintStart < CHintDuration;
}

void THintDisplay::TextTimerTick()
{
    if (!FImage || !FLabel)
        return;
    // Every text tick restarts the fade timer, so the colour follows whatever this tick puts on
    // the line.
    SetFadeTimer(true);
    const bool Hint = HintActive();
    const bool Progress = ProgressActive();

    // The picture runs only while progress shows.
    const int ImageWidth = Progress ? CImageWidth : 0;
    // isHidden() equal to Progress means the visibility is wrong either way. Size and visibility
    // are touched only on a mismatch, so steady ticks cause no realignment.
    if (FImage->width() != ImageWidth || FImage->isHidden() == Progress) {
        FImage->resize(ImageWidth, FImage->height());
        FImage->setVisible(Progress);
        RequestAlign(FImage);
    }
    if (Progress && FGifImage->state() != QMovie::Running)
        FGifImage->setPaused(false);
    else if (!Progress && FGifImage->state() == QMovie::Running)
        FGifImage->setPaused(true);
    // Cancel stands left of the picture; the line follows the picture at its margin. The bar is placed at
    // once, not at the next event, so the positions read here are the current ones.
    QLayout *Layout = FImage->parentWidget() ? FImage->parentWidget()->layout() : nullptr;
    if (Layout)
        Layout->activate();
    if (FBtn && FBtn->isVisibleTo(FBtn->parentWidget()) && FBtn->x() > FImage->x()) {
        if (auto *BtnLayout = qobject_cast<TVclAlignLayout *>(FBtn->parentWidget()->layout())) {
            BtnLayout->SetControlIndex(FBtn, 0);
            BtnLayout->activate();
        }
    }

    if (Hint) {
        SetLine(FHintText);
        // At once, so the bar can measure the hint where it shows.
        FLabel->setVisible(true);
        FFadedOut = false;
        SetShownHint(FHintText);
    } else if (Progress) {
        SetLine(ProgressCaption());
        FFadedOut = false;
        SetShownHint(QString());
    } else if (!FDefaultText.isEmpty() && FFadedOut) {
        SetLine(FDefaultText);
        SetShownHint(QString());
    }
    // The timer stops itself when nothing time-driven is left; the fade tick switches it on again
    // after fading out.
    if (!Hint && !Progress)
        SetTextTimer(false);
}

void THintDisplay::FadeTimerTick()
{
    if (!FLabel)
        return;
    const TColor Color = FLabel->FontColor();
    int R = Red(Color), G = Green(Color), B = Blue(Color);
    const bool SomethingToShow = ProgressActive() || HintActive() || (!FDefaultText.isEmpty() && FFadedOut);
    if (SomethingToShow) {
        // Darkening steps 8, 9 and 10 per component and stops before any component would go below
        // zero: (100, 100, 100) becomes (92, 91, 90), and (7, 50, 50) stays as it is.
        if (R > 7 && G > 8 && B > 9) {
            R -= 8;
            G -= 9;
            B -= 10;
        }
        FLabel->setVisible(true);
    } else if (B > 173) {
        // Faded out: the line hides with its own colour back, and the default text comes up.
        SetFadeTimer(false);
        FLabel->SetFontColor(FLabelFontColor);
        FLabel->setVisible(false);
        FHintText.clear();
        FFadedOut = true;
        SetShownHint(QString());
        SetTextTimer(true);
        return;
    } else {
        // Lightening steps up by 8, 9 and 10 each tick until blue passes 173; MakeColor clamps the
        // other two components at 255.
        R += 8;
        G += 9;
        B += 10;
    }
    const TColor NewColor = MakeColor(R, G, B);
    // Only a changed colour is set, so a line at rest is not given the same colour every tick.
    if (NewColor != Color)
        FLabel->SetFontColor(NewColor);
}

void THintDisplay::SetClock(TClock AClock)
{
    // An empty function restores the default clock. The hint start is re-dated on the new clock,
    // so no hint carries over as active.
    FClock = AClock ? std::move(AClock) : TClock(GetPreciseMSecs);
    FHintStart = Now() - CHintDuration;
}

void THintDisplay::SetManualTimers(bool AManual)
{
    FManualTimers = AManual;
    // The stored on-flags are applied again, so switching back to automatic starts exactly the
    // timers that are logically on.
    SetTextTimer(FTextTimerOn);
    SetFadeTimer(FFadeTimerOn);
}

void THintDisplay::SetTextTimer(bool AOn)
{
    // The flag records the wanted state even in manual mode, where the QTimer stays stopped;
    // TextTimerOn reports this flag.
    FTextTimerOn = AOn;
    if (AOn && !FManualTimers) {
        if (!FTimerText.isActive())
            FTimerText.start();
    } else {
        FTimerText.stop();
    }
}

void THintDisplay::SetFadeTimer(bool AOn)
{
    FFadeTimerOn = AOn;
    if (AOn && !FManualTimers) {
        if (!FTimerFade.isActive())
            FTimerFade.start();
    } else {
        FTimerFade.stop();
    }
}

void THintDisplay::SetShownHint(const QString &AHint)
{
    if (FShownHint == AHint)
        return;
    FShownHint = AHint;
    emit shownHintChanged(FShownHint);
}

int64_t THintDisplay::Now() const { return FClock(); }

QString THintDisplay::ProgressCaption() const
{
    if (FProgressType != pgtWithCount || !SourceInfoRoot)
        return FProgressText;
    // Read while the scan thread counts: each value is read whole.
    const TContentInfo &Content = SourceInfoRoot->ContentInfo();
    return FProgressText + QStringLiteral(" - ") +
           LanguageManager->GetWithParam(QString::fromUtf8(CContent), QString::number(Content.FolderCount()),
                                         QString::number(Content.FileCount()));
}
