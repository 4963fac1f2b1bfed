#pragma once

// Data sets that feed the data bands. A user data set has no data of its own: its owner drives it through
// the callbacks, and the engine only walks it.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TfrxDataSet {
public:
    virtual ~TfrxDataSet() = default;

    QString Name;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() = 0;
    virtual QVariant Value(const QString &AField) = 0;
    // The value as the engine prints it.
    QString DisplayText(const QString &AField);
};

class TfrxUserDataSet : public TfrxDataSet {
public:
    QStringList Fields;

    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;
    std::function<void(bool &AEof)> OnCheckEOF; // without it, the set is at its end at once
    std::function<void(const QString &AVarName, QVariant &AValue)> OnGetValue;

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() override;
    QVariant Value(const QString &AField) override;
};

// The text form of a value: strings as they are, truth values "True"/"False", numbers in C notation.
QString frxVariantToText(const QVariant &AValue);
