#pragma once

#include <QApplication>

// The application object: an exception that leaves an event handler (a slot, a timer, a posted event)
// is handed to the crash reporter instead of ending the program inside Qt's event loop. It keeps the C
// library's character type UTF-8 (see EnsureUtf8CType) once Qt has set the locale from the environment.
class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    TGuardedApplication(int &AArgc, char **AArgv);

    bool notify(QObject *AReceiver, QEvent *AEvent) override;
};

// Sets the C library's locale from the environment and makes its character type UTF-8 ("C.UTF-8" when the
// environment's codeset is another, as under LANG=C or an empty environment): libraries that turn wide texts
// into file names with the process locale (the media-information library) then reach every path.
void EnsureUtf8CType();
