#pragma once

// Small helpers the GUI and process tests share.

#include "QEM.RTL.MessageDialog.h"
#include "TestIsolation.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// Answers the first modal dialog of class T that opens while this object lives, once, from inside the dialog's
// own event loop. Nothing is left queued when the object goes: a dialog that never opened cannot be answered
// in a later test.
template <class T> class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(T *)> AAnswer) : FAnswer(std::move(AAnswer))
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            if (auto *Dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
                FPoll.stop();
                FAnswered = true;
                FAnswer(Dialog);
            }
        });
        FPoll.start(5);
    }
    TModalAnswer(const TModalAnswer &) = delete;
    TModalAnswer &operator=(const TModalAnswer &) = delete;

    bool Answered() const { return FAnswered; }

private:
    std::function<void(T *)> FAnswer;
    QTimer FPoll;
    bool FAnswered = false;
};

// Runs one test of this program again in a child process, with the screen scaled by AScale (the test main
// pins every other run to 1) and the extra variables. Its standard output; empty when it did not end within a
// minute.
inline QString RunTestInChild(const QString &ATestName, const QString &AScale,
                              const QProcessEnvironment &AExtra = QProcessEnvironment())
{
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(ChildScaleFactorVariable), AScale);
    for (const QString &Name : AExtra.keys())
        Env.insert(Name, AExtra.value(Name));
    Child.setProcessEnvironment(Env);
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + ATestName});
    if (!Child.waitForFinished(60000)) {
        Child.kill();
        Child.waitForFinished();
        ADD_FAILURE() << "the child run of " << ATestName.toStdString() << " did not end within a minute";
        return QString();
    }
    return QString::fromUtf8(Child.readAllStandardOutput());
}

// The standard output of a system tool (pdftotext, pdffonts, ...); empty, with a failure, when it did not end
// within a minute.
inline QString ToolOutput(const QString &AProgram, const QStringList &AArguments)
{
    QProcess Tool;
    Tool.start(AProgram, AArguments);
    if (!Tool.waitForFinished(60000)) {
        Tool.kill();
        Tool.waitForFinished();
        ADD_FAILURE() << AProgram.toStdString() << " did not end within a minute";
        return QString();
    }
    return QString::fromUtf8(Tool.readAllStandardOutput());
}

// Takes the message boxes while it lives: records each and answers with its default button.
class TMessageBoxRecorder : public IMessageBoxService {
public:
    TMessageBoxRecorder() : FPrevious(SetMessageBoxService(this)) {}
    ~TMessageBoxRecorder() override { SetMessageBoxService(FPrevious); }
    TMessageBoxRecorder(const TMessageBoxRecorder &) = delete;
    TMessageBoxRecorder &operator=(const TMessageBoxRecorder &) = delete;

    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        Boxes << ARequest;
        return ARequest.DefaultButton ? ARequest.DefaultButton : idOk;
    }

    QList<TMessageBoxRequest> Boxes;

private:
    IMessageBoxService *FPrevious;
};

// Writes a file by the bytes of its name (Qt cannot name one that is not UTF-8); false when it could not.
inline bool WriteFileByBytes(const QByteArray &AName, const QByteArray &AContent)
{
    const int Fd = ::open(AName.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    const bool Written = ::write(Fd, AContent.constData(), size_t(AContent.size())) == AContent.size();
    return ::close(Fd) == 0 && Written;
}

// Removes a tree by the bytes of its names: also names too long to name whole, and names that are not
// UTF-8, which Qt cannot name at all.
inline void RemoveTreeByBytes(int AParentFd, const char *AName)
{
    const int Fd = ::openat(AParentFd, AName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (Fd >= 0) {
        if (DIR *Dir = ::fdopendir(Fd)) {
            std::vector<std::string> Names;
            while (const dirent *Ent = ::readdir(Dir))
                if (strcmp(Ent->d_name, ".") && strcmp(Ent->d_name, ".."))
                    Names.emplace_back(Ent->d_name);
            for (const std::string &Name : Names)
                if (::unlinkat(::dirfd(Dir), Name.c_str(), 0) != 0)
                    RemoveTreeByBytes(::dirfd(Dir), Name.c_str());
            ::closedir(Dir);
        } else
            ::close(Fd);
    }
    ::unlinkat(AParentFd, AName, AT_REMOVEDIR);
}
