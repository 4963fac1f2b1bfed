// Shows the control gallery; with a file name, writes a screenshot of it there (the pointer resting on
// one link) and ends. Usage: quillon_control_gallery [out.png]

#include "ControlGallery.h"

#include "ZYQLabel.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    TControlGallery Gallery = CreateControlGallery();
    Gallery.Form->show();
    if (argc < 2)
        return QApplication::exec();

    QDeadlineTimer Exposed(5000);
    while (!Gallery.Form->windowHandle() || !Gallery.Form->windowHandle()->isExposed()) {
        if (Exposed.hasExpired())
            return 1;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCursor::setPos(Gallery.HoverLink->mapToGlobal(Gallery.HoverLink->rect().center()));
    QDeadlineTimer Hovered(3000);
    while (!Gallery.HoverLink->font().underline() && !Hovered.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    if (!Gallery.Form->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    delete Gallery.Form;
    return 0;
}
