/*
 * Implements the single hint component. The constructor stores the instance in a file-wide pointer
 * and refuses a second one; Run installs an application-wide event filter. Every mouse move a
 * window receives is resolved to the widget under the pointer and then to a name to report, which
 * hint carries. The destructor removes the filter and clears the pointer only when it holds this
 * instance.
 */
#include "ZyqHints.h"

#include "ZyqInnerControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <stdexcept>

namespace {

TZyqHints *GInstance = nullptr;

// Qt's own helper widgets: unnamed, or named by Qt itself ("qt_scrollarea_viewport", …).
bool IsHelperWidget(const QWidget *AWidget)
{
    const QString Name = AWidget->objectName();
    // An empty name or one starting with Qt's prefix marks a helper widget.
    return Name.isEmpty() || Name.startsWith(QLatin1String("qt_"));
}

} // namespace

TZyqHints::TZyqHints(QObject *AParent) : QObject(AParent)
{
    if (GInstance)
        throw std::logic_error("Diese Komponente darf nur einmal pro Anwendung existieren!");
    GInstance = this;
}

TZyqHints::~TZyqHints()
{
    if (FRunning && qApp)
        qApp->removeEventFilter(this);
    if (GInstance == this)
        GInstance = nullptr;
}

void TZyqHints::Run()
{
    if (FRunning || !qApp)
        return;
    qApp->installEventFilter(this);
    FRunning = true;
}

QString TZyqHints::ControlName(const QWidget *AControl)
{
    const QWidget *Control = AControl;
    // The walk stops at a window even when that window is unnamed, which then gives an empty name.
    while (Control && !Control->isWindow() && (dynamic_cast<const IInnerControl *>(Control) || IsHelperWidget(Control)))
        Control = Control->parentWidget();
    if (!Control || IsHelperWidget(Control))
        return QString();
    return Control->objectName();
}

bool TZyqHints::ControlNameAt(const QPoint &AGlobalPos, QString &AName)
{
    const QWidget *Control = QApplication::widgetAt(AGlobalPos);
    // Visible with every parent: a control inside a hidden panel is not on the screen.
    if (!Control || !Control->isVisible())
        return false;
    AName = ControlName(Control);
    return true;
}

bool TZyqHints::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Every move reaches the window first, whatever the widgets' mouse tracking.
    if (AEvent->type() == QEvent::MouseMove && AWatched->isWindowType()) {
        const QPoint At = static_cast<QMouseEvent *>(AEvent)->globalPosition().toPoint();
        QString Name;
        if (ControlNameAt(At, Name)) {
            // Stores the widget under the pointer itself, not the named control the walk ended on.
            FHintControl = QApplication::widgetAt(At);
            emit hint(Name);
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}
