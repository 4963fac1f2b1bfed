#pragma once

#include <QApplication>

// The application object: an exception that leaves an event handler (a slot, a timer, a posted event)
// is handed to the crash reporter instead of ending the program inside Qt's event loop.
class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    TGuardedApplication(int &AArgc, char **AArgv);

    bool notify(QObject *AReceiver, QEvent *AEvent) override;
};
