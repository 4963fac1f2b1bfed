#pragma once

// The hint component: reports the name of the control under the mouse pointer on every mouse move, so
// the main window can show that control's hint in its status bar instead of tooltips.
//
// The program has one instance (the main window's); creating a second one throws. Run() starts the
// watching. The name reported is that of the control itself or, for the parts of a composite control
// (the inner edit of an edit or a spin edit, the spin edit's arrows) and for Qt's own unnamed helper
// widgets (a combo box's line edit, a list's viewport), of the nearest named control above it inside
// the same window; "" when there is none. hint() comes again with every move, also with the same
// name, so what it is connected to must be cheap.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class TZyqHints : public QObject {
    Q_OBJECT
public:
    // Throws std::logic_error "Diese Komponente darf nur einmal pro Anwendung existieren!" when another
    // instance exists.
    explicit TZyqHints(QObject *AParent = nullptr);
    ~TZyqHints() override;

    // Starts watching the mouse moves of the application (once; a second call changes nothing).
    void Run();
    bool Running() const { return FRunning; }

    // The name to report for the control at AGlobalPos; false when no visible control is there.
    static bool ControlNameAt(const QPoint &AGlobalPos, QString &AName);
    // The name to report for AControl: walks up over inner parts and unnamed helper widgets, never
    // past a window.
    static QString ControlName(const QWidget *AControl);

    // The control whose name the last hint signal gave (none once it is gone).
    const QWidget *HintControl() const { return FHintControl; }

signals:
    void hint(const QString &AControlName);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool FRunning = false;
    QPointer<const QWidget> FHintControl;
};
