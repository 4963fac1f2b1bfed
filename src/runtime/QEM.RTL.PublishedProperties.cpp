/*
 * Reads and writes published properties as text by name, and stores them as XML child elements.
 * GetText and SetText resolve the property and then choose a text form in a fixed order: a form
 * registered for the property's meta type, then the meta-object's enumeration or flag names, then
 * built-in cases per scalar type, and last a plain variant conversion. The registered forms sit in
 * one process-wide hash guarded by a mutex, which is filled by RegisterPropertyTextForm and
 * consulted on every conversion. Reading from XML swallows failures, while writing lets them
 * propagate.
 */
#include "QEM.RTL.PublishedProperties.h"

#include "QEM.RTL.EnumNames.h"

#include <QHash>
#include <QLocale>
#include <QMetaEnum>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Keyed by meta-type id, so each type has at most one form.
struct TTextFormRegistry {
    std::mutex Lock;
    QHash<int, TPropertyTextForm> Forms;
};

TTextFormRegistry &Registry()
{
    // Constructed on first call, which C++ makes thread-safe, so registrations find the registry
    // ready whatever the order of initialization.
    static TTextFormRegistry Instance;
    return Instance;
}

bool FindTextForm(QMetaType AType, TPropertyTextForm &AForm)
{
    TTextFormRegistry &R = Registry();
    std::lock_guard Guard(R.Lock);
    const auto It = R.Forms.constFind(AType.id());
    if (It == R.Forms.constEnd())
        return false;
    // The form is copied out under the lock, so its functions later run without holding it.
    AForm = *It;
    return true;
}

[[noreturn]] void Fail(const QString &AName, const QString &AText)
{
    throw EPropertyConvertError(QStringLiteral("\"%1\" is no valid value of the property %2").arg(AText, AName));
}

// Enumerations and flags are stored in a variant as their underlying integer.
qint64 RawEnumValue(const QVariant &AValue)
{
    const void *Data = AValue.constData();
    // The variant's storage width picks the read; widths other than 1, 2 and 8 are read as 32
    // bits. Reads are signed, so a one-byte value of 200 comes back as -56.
    switch (AValue.metaType().sizeOf()) {
    case 1:
        return *static_cast<const qint8 *>(Data);
    case 2:
        return *static_cast<const qint16 *>(Data);
    case 8:
        return *static_cast<const qint64 *>(Data);
    default:
        return *static_cast<const qint32 *>(Data);
    }
}

QVariant EnumVariant(QMetaType AType, qint64 AValue)
{
    // All narrowed copies exist up front so that the chosen one's address can be handed to the
    // QVariant constructor, which copies the bytes; the type's width picks which one, mirroring
    // RawEnumValue.
    const qint8 V1 = qint8(AValue);
    const qint16 V2 = qint16(AValue);
    const qint32 V4 = qint32(AValue);
    switch (AType.sizeOf()) {
    case 1:
        return QVariant(AType, &V1);
    case 2:
        return QVariant(AType, &V2);
    case 8:
        return QVariant(AType, &AValue);
    default:
        return QVariant(AType, &V4);
    }
}

int KeyIndex(const QMetaEnum &AEnum, const QString &AName)
{
    // A linear scan with the case-ignoring SameEnumName, in which the first matching key wins.
    for (int I = 0; I < AEnum.keyCount(); ++I)
        if (SameEnumName(AName, AEnum.key(I)))
            return I;
    return -1;
}

// True for exactly one set bit: 8 & 7 is 0 but 6 & 5 is 4; zero and negative values are excluded.
bool IsSingleBit(qint64 AValue) { return AValue > 0 && (AValue & (AValue - 1)) == 0; }

QString EnumText(const QMetaEnum &AEnum, qint64 AValue)
{
    if (!AEnum.isFlag()) {
        const char *Key = AEnum.valueToKey(int(AValue));
        // A plain value without a key is written as its number.
        return Key ? QString::fromLatin1(Key) : QString::number(AValue);
    }
    QStringList Names;
    // Only single-bit keys are listed, so combined keys never appear. With keys A=1, B=4 and AB=5,
    // the value 5 gives "A,B"; bits without a key are dropped, and 0 gives an empty text.
    for (int I = 0; I < AEnum.keyCount(); ++I)
        if (IsSingleBit(AEnum.value(I)) && (AValue & AEnum.value(I)))
            Names << QString::fromLatin1(AEnum.key(I));
    return Names.join(QLatin1Char(','));
}

bool EnumFromText(const QMetaEnum &AEnum, const QString &AText, qint64 &AValue)
{
    if (!AEnum.isFlag()) {
        const int Index = KeyIndex(AEnum, AText.trimmed());
        if (Index < 0)
            return false;
        AValue = AEnum.value(Index);
        return true;
    }
    // Member values are ORed together, so an empty text gives 0 and a single unknown name fails
    // the whole text.
    AValue = 0;
    for (const QString &Name : SplitSetText(AText)) {
        const int Index = KeyIndex(AEnum, Name);
        if (Index < 0)
            return false;
        AValue |= AEnum.value(Index);
    }
    return true;
}

QString DecimalSeparator()
{
    const QString Point = QLocale::system().decimalPoint();
    return Point.isEmpty() ? QStringLiteral(".") : Point;
}

QString FloatText(double AValue)
{
    // Fifteen significant digits in 'g' form (0.1 gives "0.1", 1e20 gives "1e+20"), after which
    // the point is swapped for the locale's separator.
    QString Text = QString::number(AValue, 'g', 15);
    Text.replace(QLatin1Char('.'), DecimalSeparator());
    return Text;
}

// The locale's separator and the other of "," and "." are both read, so a value written under a
// locale with a decimal comma is not lost under one with a decimal point, or the reverse.
bool FloatFromText(const QString &AText, double &AValue)
{
    QString Text = AText.trimmed();
    const QString Separator = DecimalSeparator();
    if (Separator != QLatin1String("."))
        Text.replace(Separator, QStringLiteral("."));
    // After the locale separator has become '.', more than one ',' or '.' in total is refused
    // rather than guessed, so "1.234,5" fails, while under a comma locale "1,5" and "1.5" both
    // read as 1.5.
    if (Text.count(QLatin1Char(',')) + Text.count(QLatin1Char('.')) > 1)
        return false;
    Text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    AValue = Text.toDouble(&Ok);
    return Ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TPublishedObject::TPublishedObject(QObject *AObject)
    : FMetaObject(AObject ? AObject->metaObject() : nullptr), FInstance(AObject), FObject(AObject)
{
}

QMetaProperty TPublishedObject::Property(const QString &AName) const
{
    // A TPublishedObject made from a null QObject has no meta-object, so every lookup on it finds
    // nothing.
    if (!FMetaObject || !FInstance)
        return QMetaProperty();
    const int Index = FMetaObject->indexOfProperty(AName.toUtf8().constData());
    if (Index >= 0)
        return FMetaObject->property(Index);
    // Property names are matched ignoring case, as the class library does.
    for (int I = 0; I < FMetaObject->propertyCount(); ++I)
        if (SameEnumName(AName, FMetaObject->property(I).name()))
            return FMetaObject->property(I);
    return QMetaProperty();
}

bool TPublishedObject::HasProperty(const QString &AName) const { return Property(AName).isValid(); }

QString TPublishedObject::GetText(const QString &AName) const
{
    const QMetaProperty Prop = Property(AName);
    if (!Prop.isValid() || !Prop.isReadable())
        throw EPropertyConvertError(QStringLiteral("Unknown property %1").arg(AName));
    // QObject properties go through read, and gadgets go through readOnGadget on the raw instance
    // pointer.
    const QVariant Value = FObject ? Prop.read(FObject) : Prop.readOnGadget(FInstance);
    TPropertyTextForm Form;
    // A registered form outranks the built-in handling, even for enumeration types.
    if (FindTextForm(Prop.metaType(), Form))
        return Form.ToText(Value);
    if (Prop.isEnumType())
        return EnumText(Prop.enumerator(), RawEnumValue(Value));
    switch (Prop.metaType().id()) {
    case QMetaType::Bool:
        // These are the two words SetText accepts, in any case.
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatText(Value.toDouble());
    default:
        return Value.toString();
    }
}

void TPublishedObject::SetText(const QString &AName, const QString &AText) const
{
    const QMetaProperty Prop = Property(AName);
    if (!Prop.isValid() || !Prop.isWritable())
        throw EPropertyConvertError(QStringLiteral("Unknown property %1").arg(AName));
    const QMetaType Type = Prop.metaType();
    QVariant Value;
    TPropertyTextForm Form;
    // The same order as in GetText, so each text written reads back through the same path.
    if (FindTextForm(Type, Form)) {
        if (!Form.FromText(AText, Value))
            Fail(AName, AText);
    } else if (Prop.isEnumType()) {
        qint64 Raw = 0;
        if (!EnumFromText(Prop.enumerator(), AText, Raw))
            Fail(AName, AText);
        Value = EnumVariant(Type, Raw);
    } else {
        bool Ok = false;
        switch (Type.id()) {
        case QMetaType::QString:
            Value = AText;
            break;
        case QMetaType::Bool:
            if (AText.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                Value = true;
            else if (AText.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                Value = false;
            else
                Fail(AName, AText);
            break;
        case QMetaType::Int: {
            // Parsed as 64 bits so that values out of int range are refused rather than truncated:
            // "3000000000" fails.
            const qlonglong V = AText.trimmed().toLongLong(&Ok);
            if (!Ok || V < std::numeric_limits<int>::min() || V > std::numeric_limits<int>::max())
                Fail(AName, AText);
            Value = int(V);
            break;
        }
        case QMetaType::UInt: {
            const qulonglong V = AText.trimmed().toULongLong(&Ok);
            if (!Ok || V > std::numeric_limits<uint>::max())
                Fail(AName, AText);
            Value = uint(V);
            break;
        }
        case QMetaType::LongLong:
            Value = AText.trimmed().toLongLong(&Ok);
            if (!Ok)
                Fail(AName, AText);
            break;
        case QMetaType::ULongLong:
            Value = AText.trimmed().toULongLong(&Ok);
            if (!Ok)
                Fail(AName, AText);
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            double V = 0;
            if (!FloatFromText(AText, V))
                Fail(AName, AText);
            Value = V;
            break;
        }
        default:
            // Any other type is tried through QVariant's conversion from a string.
            Value = AText;
            if (!Value.convert(Type))
                Fail(AName, AText);
            break;
        }
    }
    // A write that the property refuses is reported as the same conversion error.
    const bool Written = FObject ? Prop.write(FObject, Value) : Prop.writeOnGadget(FInstance, Value);
    if (!Written)
        Fail(AName, AText);
}

// ---------------------------------------------------------------------------------------------

void ReadPublishedProperty(const TXmlNode &AElement, const TPublishedObject &AObject, const QString &AName)
{
    if (AElement.IsNull())
        return;
    try {
        // Using the marker as the default tells a missing child, which keeps the property as it
        // is, from an empty one, which sets it to empty text.
        const QString Value = AElement.ReadValue(AName, CNoDataMarker);
        // Names the object does not publish are skipped without an error.
        if (Value != CNoDataMarker && AObject.HasProperty(AName))
            AObject.SetText(AName, Value);
    } catch (...) {
        // A value that cannot be applied leaves the property as it was.
    }
}

void ReadPublishedProperties(const TXmlNode &AElement, const TPublishedObject &AObject, const QStringList &ANames)
{
    for (const QString &Name : ANames)
        ReadPublishedProperty(AElement, AObject, Name);
}

void WritePublishedProperty(TXmlNode AElement, const TPublishedObject &AObject, const QString &AName)
{
    // Unlike reading, writing raises on a null element and lets errors from GetText propagate.
    if (AElement.IsNull())
        throw EPropertyConvertError(QStringLiteral("No element to write the property %1 into").arg(AName));
    const QString Text = AObject.GetText(AName);
    const TXmlNode Child = AElement.Child(AName);
    // An existing child is reused, so repeated writes do not add duplicate elements.
    if (Child.IsNull())
        AElement.WriteChild(AName, Text);
    else
        TXmlNode(Child).SetText(Text);
}

void WritePublishedProperties(TXmlNode AElement, const TPublishedObject &AObject, const QStringList &ANames)
{
    for (const QString &Name : ANames)
        WritePublishedProperty(AElement, AObject, Name);
}

// ---------------------------------------------------------------------------------------------

void CopyOwnPublishedProperties(const QMetaObject &AClass, void *ATarget, const void *ASource,
                                std::initializer_list<const char *> AExcept)
{
    // Reading does not change the source; the meta-object's gadget access takes a writable pointer.
    void *Source = const_cast<void *>(ASource);
    // Properties are copied in declaration order, so a setter sees the properties declared before
    // it already copied.
    for (int I = AClass.propertyOffset(); I < AClass.propertyCount(); ++I) {
        const QMetaProperty Prop = AClass.property(I);
        // Names in AExcept must match exactly, case included, unlike the case-ignoring lookups of
        // TPublishedObject.
        if (std::any_of(AExcept.begin(), AExcept.end(),
                        [&](const char *AName) { return std::strcmp(AName, Prop.name()) == 0; }))
            continue;
        Prop.writeOnGadget(ATarget, Prop.readOnGadget(Source));
    }
}

// ---------------------------------------------------------------------------------------------

void RegisterPropertyTextForm(QMetaType AType, const TPropertyTextForm &AForm)
{
    TTextFormRegistry &R = Registry();
    std::lock_guard Guard(R.Lock);
    // Registering a type again replaces its earlier form.
    R.Forms.insert(AType.id(), AForm);
}

QStringList SplitSetText(const QString &AText)
{
    QString Text = AText.trimmed();
    // Brackets are removed only as a pair around the whole text, and empty pieces are dropped, so
    // "[a,,b]" gives a and b, while "" and "[]" give an empty list.
    if (Text.startsWith(QLatin1Char('[')) && Text.endsWith(QLatin1Char(']')))
        Text = Text.mid(1, Text.size() - 2);
    QStringList Names;
    for (const QString &Part : Text.split(QLatin1Char(','))) {
        const QString Name = Part.trimmed();
        if (!Name.isEmpty())
            Names << Name;
    }
    return Names;
}

int IndexOfValueName(const QString &AName, const char *const *ANames, int ACount)
{
    // Property value names match by the same rule as enumeration names elsewhere.
    return IndexOfEnumName(AName, ANames, ACount);
}
