#pragma once

// Command tiles: TCmdButton shows a caption line (two points larger than the system font) and a
// description wrapped below it, with an optional icon on the left; TZYQSingleCmdButton shows its
// caption alone, centred unless it has an icon. Their colours follow the state: the border and
// gradient appear while the pointer is over or the tile is pressed, and the caption takes the
// active, inactive or disabled colour.
//
// Caption and Description are the texts the language manager translates (by object name).
// FullyDisplayed tells whether the last paint showed all of caption and description.

#include "ZYQMouseEventPanel.h"
#include "ZYQ_HoverImages.h"

// The three colours of a text line: pointer over, pointer elsewhere (also while pressed), disabled.
struct TStyleColors {
    TColor Active;
    TColor Inactive;
    TColor Disabled;
};

class TCmdButton : public TMouseEventPanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
public:
    explicit TCmdButton(QWidget *AParent = nullptr);
    ~TCmdButton() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    QString Description() const { return FDescription; }
    void SetDescription(const QString &AValue);
    bool FullyDisplayed() const { return FFullyDisplayed; }
    // The icon per state (Images not owned, cleared when deleted).
    THoverImages &HoverInfo() { return FHoverInfo; }
    void SetHoverInfo(const THoverImages &AValue);

    // Caption colours: the command-button colours of the default colour set.
    virtual TStyleColors GetStyleColors() const;
    // The look of the current state; runs after every state update and when the form has loaded.
    virtual void UpdateStyle();

    void loaded() override;

protected:
    // A caption-only tile with its first text line at AStartTop.
    TCmdButton(QWidget *AParent, bool ACaptionOnly, int AStartTop);

    void StateChanged() override { UpdateStyle(); }
    void Paint(TCanvas &ACanvas) override;

private:
    // Draws one text line (wrapped for the description) at the current text top and moves it down.
    void DrawText(TCanvas &ACanvas, const QString &AText, bool AWrapped);

    QString FCaption = QStringLiteral("Button1");
    QString FDescription = QStringLiteral("Beschreibungstext mit zwei Zeilen");
    bool FFullyDisplayed = true;
    THoverImages FHoverInfo;
    int FTextTop = 0;
    int FStartTop = 8;
    bool FCaptionOnly = false;
};

class TZYQSingleCmdButton : public TCmdButton {
    Q_OBJECT
public:
    // Caption only, 29 pixels high, minimum width 10.
    explicit TZYQSingleCmdButton(QWidget *AParent = nullptr);

    TStyleColors GetStyleColors() const override;
    void UpdateStyle() override;
};
