#pragma once

// Sets an environment variable for the life of the object (or with nullopt removes it) and puts the old state back.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class TScopedEnv {
public:
    TScopedEnv(const char *AName, const std::optional<QByteArray> &AValue)
        : FName(AName), FWasSet(qEnvironmentVariableIsSet(AName)), FOld(qgetenv(AName))
    {
        if (AValue)
            qputenv(AName, *AValue);
        else
            qunsetenv(AName);
    }
    ~TScopedEnv()
    {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TScopedEnv(const TScopedEnv &) = delete;
    TScopedEnv &operator=(const TScopedEnv &) = delete;

private:
    const char *FName;
    bool FWasSet;
    QByteArray FOld;
};
