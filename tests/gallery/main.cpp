// Shows the control gallery; with a file name, writes a screenshot of it there and ends. The screenshot
// shows every sample in its state (under the pointer, pressed, focused: each captured while it really is in
// that state), the balloon of a ":" typed into the file-name edit, and the sort button with its menu and
// one sub-menu open.
// Usage: quillon_control_gallery [out.png]

#include "ControlGallery.h"

#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQMouseEventPanel.h"
#include "ZyqBalloonHint.h"
#include "ZyqBasicEdit.h"
#include "ZyqEdit.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

void Settle(const std::function<bool()> &ADone, int AMilliseconds = 3000)
{
    QDeadlineTimer Deadline(AMilliseconds);
    while (!ADone() && !Deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
}

void MovePointer(QWidget *AOver)
{
    QCursor::setPos(AOver->mapToGlobal(AOver->rect().center()));
    Settle([] { return false; }, 150);
}

// A widget's picture and where it goes in the form's picture.
struct TPatch {
    QPoint At;
    QPixmap Picture;
};

TPatch Capture(QWidget *AForm, QWidget *AWidget) { return {AWidget->mapTo(AForm, QPoint(0, 0)), AWidget->grab()}; }

// Puts ASample into its state, captures it and takes the state away again.
TPatch CaptureSample(QWidget *AForm, QWidget *AElsewhere, const TGallerySample &ASample)
{
    QWidget *Control = ASample.Control;
    TPatch Patch;
    switch (ASample.State) {
    case TGallerySample::gsHovered:
        MovePointer(AElsewhere);
        MovePointer(Control);
        Patch = Capture(AForm, Control);
        break;
    case TGallerySample::gsPressed: {
        MovePointer(Control);
        const QPoint Centre = Control->rect().center();
        QMouseEvent Press(QEvent::MouseButtonPress, Centre, Control->mapToGlobal(Centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Control, &Press);
        Patch = Capture(AForm, Control);
        // Released away from the control: no click.
        const QPoint Outside(-20, -20);
        QMouseEvent Release(QEvent::MouseButtonRelease, Outside, Control->mapToGlobal(Outside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Control, &Release);
        break;
    }
    case TGallerySample::gsFocused:
        MovePointer(AElsewhere);
        Control->setFocus(Qt::TabFocusReason);
        Settle([Control] { return Control->hasFocus(); }, 1000);
        Patch = Capture(AForm, Control);
        break;
    }
    MovePointer(AElsewhere);
    return Patch;
}

// The filter-criteria lists, written to AFileName.
int WriteFilterGallery(const QString &AFileName)
{
    TFilterGallery Gallery = CreateFilterGallery();
    QWidget *Form = Gallery.Form;
    Form->show();
    Settle([Form] { return Form->windowHandle() && Form->windowHandle()->isExposed(); }, 5000);
    Settle([] { return false; }, 200);
    const bool Saved = Form->grab().toImage().save(AFileName);
    delete Form;
    if (!Saved) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(AFileName));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    TControlGallery Gallery = CreateControlGallery();
    QWidget *Form = Gallery.Form;
    Form->show();
    if (argc < 2) {
        // Beside it, the filter lists to add, edit and delete criteria in.
        const std::unique_ptr<QWidget> Filter(CreateFilterGallery().Form);
        Filter->show();
        return QApplication::exec();
    }

    Settle([Form] { return Form->windowHandle() && Form->windowHandle()->isExposed(); }, 5000);
    if (!Form->windowHandle()->isExposed())
        return 1;
    Form->activateWindow();
    Settle([Form] { return Form->isActiveWindow(); }, 2000);
    QWidget *Elsewhere = Form->findChild<QWidget *>(QStringLiteral("pnlHeader"));

    std::vector<TPatch> Patches;
    for (const TGallerySample &Sample : Gallery.Samples)
        Patches.push_back(CaptureSample(Form, Elsewhere, Sample));

    // A ":" typed at the end of the file name: refused, and explained in the balloon above the edit.
    TBasicEdit *FileName = Gallery.FileNameEdit->Edit();
    FileName->setFocus(Qt::MouseFocusReason);
    FileName->end(false);
    QTest::keyClick(FileName, ':');
    Settle([FileName] { return FileName->BalloonHint() && FileName->BalloonHint()->isVisible(); });
    TPatch Balloon;
    QRegion BalloonShape;
    if (TBalloonHint *Hint = FileName->BalloonHint(); Hint && Hint->isVisible()) {
        Balloon = {Hint->pos() - Form->mapToGlobal(QPoint(0, 0)), Hint->grab()};
        BalloonShape = Hint->Shape().translated(Balloon.At);
    }
    Patches.push_back(Capture(Form, Gallery.FileNameEdit));
    if (FileName->BalloonHint())
        FileName->BalloonHint()->HideHint();

    // The sort button with its menu open and the first group's sub-menu shown beside it.
    TZYQDropDownButton *Button = Gallery.MenuButton;
    MovePointer(Button);
    const QPoint Centre = Button->rect().center();
    QTest::mouseClick(Button, Qt::LeftButton, {}, Centre);
    QMenu *Menu = Button->menu();
    Settle([Menu] { return Menu && Menu->isVisible(); });
    if (!Menu || !Menu->isVisible())
        return 1;
    QAction *Group = nullptr;
    for (QAction *Action : Menu->actions())
        if (Action->menu()) {
            Group = Action;
            break;
        }
    QMenu *Sub = Group ? Group->menu() : nullptr;
    if (Sub) {
        Menu->setActiveAction(Group);
        Sub->popup(Menu->mapToGlobal(Menu->actionGeometry(Group).topRight()));
        Settle([Sub] { return Sub->isVisible(); });
        if (!Sub->actions().isEmpty())
            Sub->setActiveAction(Sub->actions().at(1));
    }
    Settle([] { return false; }, 200);

    QImage Shot = Form->grab().toImage();
    QPainter Painter(&Shot);
    for (const TPatch &Patch : Patches)
        Painter.drawPixmap(Patch.At, Patch.Picture);
    if (!BalloonShape.isEmpty()) {
        Painter.setClipRegion(BalloonShape);
        Painter.drawPixmap(Balloon.At, Balloon.Picture);
        Painter.setClipping(false);
    }
    const QPoint Origin = Form->mapToGlobal(QPoint(0, 0));
    for (QMenu *Open : {Menu, Sub})
        if (Open && Open->isVisible())
            Painter.drawPixmap(Open->geometry().topLeft() - Origin, Open->grab());
    Painter.end();
    if (!Shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    Menu->hide();
    delete Form;
    // The filter lists go beside the gallery ("gallery-filter.png") unless a second name is given.
    QString FilterFile = QString::fromLocal8Bit(argc > 2 ? argv[2] : argv[1]);
    if (argc <= 2) {
        if (FilterFile.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            FilterFile.chop(4);
        FilterFile += QStringLiteral("-filter.png");
    }
    return WriteFilterGallery(FilterFile);
}
