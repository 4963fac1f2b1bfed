#pragma once

// The status bar's text line: a control hint for five seconds, else the progress of the running action
// (with the live folder and file counts while a scan runs), else the default text. A text that is no
// longer wanted fades out (its colour lightens step by step), the line hides, and the default text comes
// up again; whatever is shown darkens to its full colour. Two 50 ms timers drive it: the text timer picks
// the caption, the fade timer changes the colour. While progress shows, an animated picture runs left of
// the line.
//
// Time comes from the scheduler's clock (milliseconds), so hint ages compare with the action stamps.

#include "ZYQ_GraphicTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class QLabel;
class QMovie;
class TCustomZYQLabel;

enum TProgressType { pgtStatic, pgtWithCount };

class THintDisplay final : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<int64_t()>;

    // AImage shows the animation (width 0 until progress shows), ABtn is the Cancel button (moved to
    // the left end of the bar while it shows), ALabel is the text line; none is owned. Both timers run
    // from here on.
    THintDisplay(QLabel *AImage, QWidget *ABtn, TCustomZYQLabel *ALabel, QObject *AParent = nullptr);
    ~THintDisplay() override;

    // A hint other than the last one given starts a new five seconds; the same hint again changes nothing.
    // An empty hint ends a running one at once.
    void SetNewHint(const QString &AStr);
    // The progress text follows the action the scheduler offers now (AStr is not used).
    void SetNewProgressEvent(const QString &AStr = QString());
    void SetDefaultText(const QString &AStr);
    // A text that holds the line until the next hint or progress text takes it: a running hint ends at once, and
    // neither it nor the notice fades out to the default text.
    void ShowNotice(const QString &AStr);
    QString DefaultText() const { return FDefaultText; }

    // A hint is given and younger than five seconds.
    bool HintActive() const;
    // A progress text is set.
    bool ProgressActive() const { return !FProgressText.isEmpty(); }
    // The hint the line shows now, also while it fades out; empty while it shows anything else or nothing.
    QString ShownHint() const { return FShownHint; }

    // One step of each timer: what their events run every 50 ms while they are on.
    void TextTimerTick();
    void FadeTimerTick();
    bool TextTimerOn() const { return FTextTimerOn; }
    bool FadeTimerOn() const { return FFadeTimerOn; }

    // The clock hint ages are measured with (the scheduler's by default).
    void SetClock(TClock AClock);
    // With AManual the timers no longer fire by themselves: only calls of the two steps move the line on
    // (tests step them with a clock of their own).
    void SetManualTimers(bool AManual);
    // The animation of the progress picture.
    QMovie *Movie() const { return FGifImage; }

signals:
    // The line has started or stopped showing a hint, or shows another one (AHint is ShownHint()).
    void shownHintChanged(const QString &AHint);

public:
    // How long a hint shows, and the picture's width while progress shows.
    static constexpr int64_t CHintDuration = 5000;
    static constexpr int CImageWidth = 56;

private:
    void SetTextTimer(bool AOn);
    void SetFadeTimer(bool AOn);
    int64_t Now() const;
    QString ProgressCaption() const;
    void SetShownHint(const QString &AHint);
    // A hint, progress or default text takes the line (and a notice's tooltip goes with the notice).
    void SetLine(const QString &AStr);

    QPointer<QLabel> FImage;
    QMovie *FGifImage = nullptr;
    QPointer<QWidget> FBtn;
    QPointer<TCustomZYQLabel> FLabel;
    TColor FLabelFontColor = 0;
    QTimer FTimerText;
    QTimer FTimerFade;
    bool FTextTimerOn = false;
    bool FFadeTimerOn = false;
    bool FManualTimers = false;
    QString FProgressText;
    TProgressType FProgressType = pgtStatic;
    QString FHintText;
    QString FLastHint;
    QString FShownHint;
    bool FHintEmpty = true;
    int64_t FHintStart = 0;
    QString FDefaultText;
    bool FFadedOut = false;
    TClock FClock;
};

// Registers the texts of the progress line.
void RegisterHintDisplayTexts();
