#include "ControlGallery.h"

#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "uDesignSize.h"
#include "uVclAlignLayout.h"

#include <QFont>

namespace {

const TColor CCardColor = 16250098;
const TColor CCardBorder = 15385770;
const TColor CLineColor = 13814982;

TZYQPanel *Panel(QWidget *AParent, const char *AName, TAlign AAlign, int ADesignWidth, int ADesignHeight)
{
    auto *Result = new TZYQPanel(AParent);
    Result->setObjectName(QString::fromLatin1(AName));
    Result->resize(DesignSize(ADesignWidth, ADesignHeight));
    SetAlign(Result, AAlign);
    return Result;
}

TZYQLabel *Label(QWidget *AParent, const char *AName, const QString &ACaption, TAlign AAlign,
                 TCustomZYQLabel::TLabelKind AKind = TCustomZYQLabel::lkInfo)
{
    auto *Result = new TZYQLabel(AParent);
    Result->setObjectName(QString::fromLatin1(AName));
    Result->resize(Result->width(), DesignValue(22));
    SetAlign(Result, AAlign);
    Result->SetKind(AKind);
    Result->SetCaption(ACaption);
    return Result;
}

void Bold(TZYQLabel *ALabel, int APointSize = 0)
{
    QFont Font = ALabel->font();
    Font.setBold(true);
    if (APointSize > 0) {
        ALabel->FontOptions().SetUseSystemFontSize(false);
        Font.setPointSize(APointSize);
    }
    ALabel->setFont(Font);
}

TZYQPanel *Card(QWidget *AParent, const char *AName, TAlign AAlign, const QString &ATitle)
{
    TZYQPanel *Result = Panel(AParent, AName, AAlign, 330, 100);
    Result->SetBgColor(CCardColor);
    Result->SetUseParentColor(false);
    Result->Border().SetColor(CCardBorder);
    Result->Border().SetRounded(true);
    Result->SetPadding(DesignMargins(14, 10, 14, 12));
    TZYQLabel *Title = Label(Result, "lblTitle", ATitle, alTop);
    Title->resize(Title->width(), DesignValue(28));
    Title->SetHorzTextPadding(0);
    Title->SetVertAlignment(vaTop);
    Title->SetVertTextPadding(0);
    Bold(Title);
    return Result;
}

// One sample panel of the panel card, with its caption inside.
TZYQPanel *Sample(QWidget *ACard, const char *AName, const QString &ACaption)
{
    TZYQPanel *Result = Panel(ACard, AName, alTop, 100, 50);
    SetAlignWithMargins(Result, true);
    SetMargins(Result, DesignMargins(0, 0, 0, 10));
    Result->SetBgColor(0xFFFFFF);
    Result->SetUseParentColor(false);
    Result->SetPadding(DesignMargins(10, 0, 10, 0));
    Label(Result, "lblSample", ACaption, alClient);
    return Result;
}

// One line of the label card: a description on the left, the sample on the right.
TZYQLabel *Row(QWidget *ACard, const char *AName, const QString &AWhat, const QString &ACaption,
               TCustomZYQLabel::TLabelKind AKind)
{
    TZYQPanel *Line = Panel(ACard, AName, alTop, 100, 30);
    Line->Border().SetEnabled(false);
    TZYQLabel *What = Label(Line, "lblWhat", AWhat, alLeft, TCustomZYQLabel::lkDescription);
    What->SetAutoSize(false);
    What->resize(DesignValue(140), What->height());
    What->SetHorzTextPadding(0);
    return Label(Line, "lblSample", ACaption, alClient, AKind);
}

} // namespace

TControlGallery CreateControlGallery()
{
    TControlGallery Gallery;
    auto *Form = new QWidget;
    Gallery.Form = Form;
    Form->setObjectName(QStringLiteral("frmControlGallery"));
    Form->setWindowTitle(QStringLiteral("Steuerelemente"));
    Form->resize(DesignSize(920, 490));
    QPalette FormPalette = Form->palette();
    FormPalette.setColor(QPalette::Window, Qt::white);
    Form->setPalette(FormPalette);
    new TVclAlignLayout(Form);

    // Header: a gradient band with a bottom line.
    TZYQPanel *Header = Panel(Form, "pnlHeader", alTop, 100, 70);
    Header->SetUseParentColor(false);
    Header->Gradient().SetEnabled(true);
    Header->Gradient().SetHeightPerc(100);
    Header->Gradient().SetEndColor(16250098);
    Header->Border().SetEnabledLines({TBorder::elBottom});
    Header->Border().SetColor(CCardBorder);
    Header->SetPadding(DesignMargins(16, 10, 16, 8));
    TZYQLabel *Title = Label(Header, "lblHeader", QStringLiteral("Steuerelemente"), alTop);
    Title->resize(Title->width(), DesignValue(30));
    Title->SetHorzTextPadding(0);
    Bold(Title, 13);
    Label(Header, "lblHeaderInfo", QStringLiteral("Flächen, Rahmen und Beschriftungen, aus denen jede Seite besteht"),
          alTop, TCustomZYQLabel::lkDescription)
        ->SetHorzTextPadding(0);

    // Status line: the top line only, text on the left, a link on the right.
    TZYQPanel *Status = Panel(Form, "pnlStatus", alBottom, 100, 30);
    Status->SetBgColor(CCardColor);
    Status->SetUseParentColor(false);
    Status->Border().SetEnabledLines({TBorder::elTop});
    Status->Border().SetColor(CLineColor);
    Status->SetPadding(DesignMargins(12, 0, 12, 0));
    Label(Status, "lblStatus", QStringLiteral("Bereit"), alLeft, TCustomZYQLabel::lkDescription);
    Label(Status, "lblHelp", QStringLiteral("Hilfe"), alRight, TCustomZYQLabel::lkLink)->SetHorzAlignment(haRight);

    TZYQPanel *Body = Panel(Form, "pnlBody", alClient, 100, 100);
    Body->Border().SetEnabled(false);
    Body->SetPadding(DesignMargins(16, 14, 16, 14));

    TZYQPanel *Panels = Card(Body, "pnlPanels", alLeft, QStringLiteral("Flächen und Rahmen"));
    Panels->resize(DesignValue(330), Panels->height());
    TZYQPanel *Flat = Sample(Panels, "pnlFlat", QStringLiteral("Einfarbig, eckiger Rahmen"));
    Flat->Border().SetColor(CLineColor);
    TZYQPanel *Gradient = Sample(Panels, "pnlGradient", QStringLiteral("Farbverlauf"));
    Gradient->Gradient().SetEnabled(true);
    Gradient->Gradient().SetStartColor(0xFFFFFF);
    Gradient->Gradient().SetEndColor(15780518);
    Gradient->Gradient().SetHeightPerc(100);
    Gradient->Border().SetColor(CCardBorder);
    TZYQPanel *Rounded = Sample(Panels, "pnlRounded", QStringLiteral("Runder Rahmen"));
    Rounded->Border().SetRounded(true);
    Rounded->Border().SetColor(12497833);
    // The look of the choice buttons: rounded, with a colour run over nine tenths of the height.
    TZYQPanel *Choice = Sample(Panels, "pnlChoice", QStringLiteral("Runder Rahmen mit Farbverlauf"));
    Choice->Border().SetRounded(true);
    Choice->Border().SetColor(12497833);
    Choice->Gradient().SetEnabled(true);
    Choice->Gradient().SetStartColor(16250098);
    Choice->Gradient().SetEndColor(15657446);
    Choice->Gradient().SetHeightPerc(90);
    TZYQPanel *Line = Sample(Panels, "pnlLine", QStringLiteral("Nur die untere Linie"));
    Line->SetBgColor(CCardColor);
    Line->Border().SetEnabledLines({TBorder::elBottom});
    Line->Border().SetColor(CLineColor);

    TZYQPanel *Labels = Card(Body, "pnlLabels", alClient, QStringLiteral("Beschriftungen"));
    SetAlignWithMargins(Labels, true);
    SetMargins(Labels, DesignMargins(16, 0, 0, 0));
    Row(Labels, "pnlInfo", QStringLiteral("Angabe"), QStringLiteral("/home/anna/Bilder/Urlaub 2024"),
        TCustomZYQLabel::lkInfo);
    Row(Labels, "pnlValue", QStringLiteral("Wert"), QStringLiteral("1.284 Dateien, 3,2 GB"), TCustomZYQLabel::lkValue);
    TZYQLabel *Description =
        Row(Labels, "pnlDescription", QStringLiteral("Beschreibung"),
            QStringLiteral("Listet die Dateien der gewählten Ordner auf"), TCustomZYQLabel::lkDescription);
    QFont Italic = Description->font();
    Italic.setItalic(true);
    Description->setFont(Italic);
    Row(Labels, "pnlLink", QStringLiteral("Verknüpfung"), QStringLiteral("Profil öffnen"), TCustomZYQLabel::lkLink);
    Gallery.HoverLink = Row(Labels, "pnlLinkHovered", QStringLiteral("Unter dem Zeiger"),
                            QStringLiteral("Vorlage wählen"), TCustomZYQLabel::lkLink);
    Row(Labels, "pnlLinkDisabled", QStringLiteral("Nicht verfügbar"), QStringLiteral("Bericht drucken"),
        TCustomZYQLabel::lkLink)
        ->setEnabled(false);
    Gallery.TrimmedLabel = Row(Labels, "pnlTrimmed", QStringLiteral("Gekürzt"),
                               QStringLiteral("/home/anna/Dokumente/Projekte/Quillon/Berichte/2024/Jahresübersicht der "
                                              "Abteilungen und Standorte.pdf"),
                               TCustomZYQLabel::lkInfo);
    Gallery.TrimmedLabel->SetAutoSize(false);
    TZYQLabel *Right = Row(Labels, "pnlRight", QStringLiteral("Rechtsbündig"), QStringLiteral("12.345.678 Bytes"),
                           TCustomZYQLabel::lkValue);
    Right->SetHorzAlignment(haRight);
    TZYQLabel *Wrapped = Label(Labels, "lblWrapped",
                               QStringLiteral("Lange Beschreibungen werden an Leerzeichen umbrochen; was keinen "
                                              "Platz mehr findet, endet mit drei Punkten."),
                               alClient, TCustomZYQLabel::lkDescription);
    Wrapped->SetWordWrap(true);
    Wrapped->SetHorzTextPadding(0);
    Wrapped->SetVertAlignment(vaTop);
    SetAlignWithMargins(Wrapped, true);
    SetMargins(Wrapped, DesignMargins(0, 10, 0, 0));

    finishLoading(Form);
    return Gallery;
}
