#pragma once

// Stores an object's published properties in XML, property by property: each named property is one
// child element named after it, holding the value as text. Objects publish their properties through
// Qt's meta-object system (Q_GADGET or Q_OBJECT with Q_PROPERTY); enumerations declared with Q_ENUM
// and sets declared with Q_FLAG are written by their value names, and enumerations or sets declared
// elsewhere get their value names through RegisterEnumTextForm / RegisterSetTextForm.
//
// Text forms: text as it is; integers in decimal; switches "True"/"False"; enumerations by value
// name; sets as the comma-separated names of their members; floating-point numbers with the decimal
// separator of the current locale.

#include "XmlDocument.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>

// The default handed to the element lookup, so that a missing element can be told from an empty one.
// It is never written.
inline const QString CNoDataMarker = QStringLiteral("&%cNoData%&");

// A property that does not exist, or a text that does not convert to the property's type.
class EPropertyConvertError : public std::runtime_error {
public:
    explicit EPropertyConvertError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}
};

// An object whose published properties are reached by name: a Q_GADGET value or a QObject.
class TPublishedObject {
public:
    template <class T>
    requires(!std::is_base_of_v<QObject, T>) TPublishedObject(T &AGadget)
        : FMetaObject(&T::staticMetaObject), FInstance(&AGadget)
    {
    }
    TPublishedObject(QObject *AObject);

    bool HasProperty(const QString &AName) const;
    // The property's value in its text form.
    QString GetText(const QString &AName) const;
    // Converts the text to the property's type and assigns it; raises EPropertyConvertError for an
    // unknown property or a text that does not convert, leaving the property unchanged.
    void SetText(const QString &AName, const QString &AText) const;

private:
    QMetaProperty Property(const QString &AName) const;

    const QMetaObject *FMetaObject = nullptr;
    void *FInstance = nullptr;
    QObject *FObject = nullptr;
};

void ReadPublishedProperty(const TXmlNode &AElement, const TPublishedObject &AObject, const QString &AName);
void ReadPublishedProperties(const TXmlNode &AElement, const TPublishedObject &AObject, const QStringList &ANames);
void WritePublishedProperty(TXmlNode AElement, const TPublishedObject &AObject, const QString &AName);
void WritePublishedProperties(TXmlNode AElement, const TPublishedObject &AObject, const QStringList &ANames);

// ---------------------------------------------------------------------------------------------
// Copying a settings gadget's values: the properties it publishes are the one list of what it holds.

// Copies the properties that AClass declares itself (not those of its base classes) from the gadget at
// ASource to the gadget at ATarget, each through its getter and setter; both point to objects of AClass.
// The properties named in AExcept are left to the caller.
void CopyOwnPublishedProperties(const QMetaObject &AClass, void *ATarget, const void *ASource,
                                std::initializer_list<const char *> AExcept = {});

// The values T publishes itself, copied from ASource into ATarget; see CopyOwnPublishedProperties.
template <class T>
requires(!std::is_base_of_v<QObject, T>) void AssignPublishedProperties(
    T &ATarget, const T &ASource, std::initializer_list<const char *> AExcept = {})
{
    if (&ATarget != &ASource)
        CopyOwnPublishedProperties(T::staticMetaObject, &ATarget, &ASource, AExcept);
}

// ---------------------------------------------------------------------------------------------
// Text forms of property types that the meta-object system does not describe by itself.

struct TPropertyTextForm {
    std::function<QString(const QVariant &)> ToText;
    // False when the text names no value of the type.
    std::function<bool(const QString &, QVariant &)> FromText;
};

void RegisterPropertyTextForm(QMetaType AType, const TPropertyTextForm &AForm);

// Splits a stored set text ("a,b", "[a, b]", "") into member names.
QStringList SplitSetText(const QString &AText);
// The index of AName among ANames, case ignored (ASCII letters only); -1 when absent.
int IndexOfValueName(const QString &AName, const char *const *ANames, int ACount);

// A plain enumeration whose value names are ANames, by ordinal.
template <class E> void RegisterEnumTextForm(const char *const *ANames, int ACount)
{
    RegisterPropertyTextForm(QMetaType::fromType<E>(),
                             {[ANames, ACount](const QVariant &AValue) {
                                  const int Index = int(AValue.value<E>());
                                  return Index >= 0 && Index < ACount ? QString::fromLatin1(ANames[Index])
                                                                      : QString::number(Index);
                              },
                              [ANames, ACount](const QString &AText, QVariant &AValue) {
                                  const int Index = IndexOfValueName(AText.trimmed(), ANames, ACount);
                                  if (Index < 0)
                                      return false;
                                  AValue = QVariant::fromValue(E(Index));
                                  return true;
                              }});
}

// A set type S of the plain enumeration E (with Contains and Include, one member per ordinal).
template <class S, class E> void RegisterSetTextForm(const char *const *ANames, int ACount)
{
    RegisterPropertyTextForm(QMetaType::fromType<S>(), {[ANames, ACount](const QVariant &AValue) {
                                                            const S Set = AValue.value<S>();
                                                            QStringList Names;
                                                            for (int I = 0; I < ACount; ++I)
                                                                if (Set.Contains(E(I)))
                                                                    Names << QString::fromLatin1(ANames[I]);
                                                            return Names.join(QLatin1Char(','));
                                                        },
                                                        [ANames, ACount](const QString &AText, QVariant &AValue) {
                                                            S Set;
                                                            for (const QString &Name : SplitSetText(AText)) {
                                                                const int Index =
                                                                    IndexOfValueName(Name, ANames, ACount);
                                                                if (Index < 0)
                                                                    return false;
                                                                Set.Include(E(Index));
                                                            }
                                                            AValue = QVariant::fromValue(Set);
                                                            return true;
                                                        }});
}
