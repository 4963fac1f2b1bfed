#pragma once

// The base of every metadata reader: whether the last file gave values, the template fill over a
// reader's named parts, and the small text helpers the readers share; the typed base TMetaReader that
// holds a reader's texts by part, and the start-up state (lock and texts) of a reader unit.

#include <QString>

#include <array>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>

class TMetaBase {
public:
    TMetaBase() = default;
    virtual ~TMetaBase() = default;
    TMetaBase(const TMetaBase &) = delete;
    TMetaBase &operator=(const TMetaBase &) = delete;

    // True when the part name equals (case-sensitively) one of the reader's part names; AValue is that
    // part's value then, else empty.
    virtual bool GetTagValue(const QString &ATagName, QString &AValue, bool AEnsureValidChars) const;
    // Whether the name is the reader's 'none' part, whose value is always empty.
    virtual bool IsNoneTag(const QString &ATagName) const;
    // Clears HasTagInfo; a reader then empties its own values.
    virtual void Reset();

    bool HasTagInfo() const { return FHasTagInfo; }
    void SetHasTagInfo(bool AValue) { FHasTagInfo = AValue; }

    // The template split at ":"; pieces naming a part become its value, other pieces stay as text.
    // "###IncompleteMetaData###" when a named part other than 'none' has no value.
    QString GetTaggedStr(const QString &ATemplate, bool AEnsureValidChars) const;

    // Control characters become "_", and  " * / : < > ? \ |  become "-".
    static QString EnsureValidChars(const QString &AText);
    // The first run of the digits 0-9, empty when there is none ("3/12" gives "3").
    static QString EnsureValidNumber(const QString &AText);
    // The text without blanks and control characters (up to U+0020) at either end.
    static QString TrimBlanks(const QString &AText);
    // "-" gives the empty text; a date-time in the user's format is written "yyyy-mm-dd hh-nn-ss";
    // any other text is returned as it stands.
    static QString GetValidDateTime(const QString &AText);

protected:
    // The reader's part names, the 'none' part first.
    virtual const char *const *PartNames(int &ACount) const = 0;
    virtual QString PartValue(int APart, bool AEnsureValidChars) const = 0;

    // Helpers for the readers' part-name operations (GetEnumName, GetEnumValue, IsEnumName): names are
    // looked up ignoring case there.
    static QString PartName(int APart, const char *const *ANames, int ACount);
    static int PartIndex(const QString &AName, const char *const *ANames, int ACount);
    // The part AName names, ADefault when it names none.
    template <class E> static E PartOfName(const QString &AName, E ADefault, const char *const *ANames, int ACount)
    {
        const int Part = PartIndex(AName, ANames, ACount);
        return Part >= 0 ? static_cast<E>(Part) : ADefault;
    }

    bool FHasTagInfo = false;
};

// The base of a reader whose values are one text per part of its part enumeration E. ANames holds the
// enumeration's value names in order, the 'none' part first: the template's part names and the names
// the part-name operations take. A reader adds its accessors over FValues, its other values (dates,
// flags: it resets and copies them itself after calling the base), LoadFromFile, GetValue for parts it
// computes, and PartValue when its template values are cleaned up.
template <class E, const auto &ANames> class TMetaReader : public TMetaBase {
public:
    static constexpr int CPartCount = static_cast<int>(std::size(ANames));

    static QString GetEnumName(E APart) { return PartName(APart, ANames, CPartCount); }
    static E GetEnumValue(const QString &AName, E ADefault) { return PartOfName(AName, ADefault, ANames, CPartCount); }
    static bool IsEnumName(const QString &AName) { return PartIndex(AName, ANames, CPartCount) >= 0; }

    // Clears HasTagInfo and every text.
    void Reset() override
    {
        TMetaBase::Reset();
        for (QString &Value : FValues)
            Value.clear();
    }
    // Every text and HasTagInfo into AInfo.
    void CopyValuesTo(TMetaReader &AInfo) const
    {
        AInfo.FValues = FValues;
        AInfo.FHasTagInfo = FHasTagInfo;
    }
    // The value a part names (the template value without clean-up); empty for the 'none' part.
    virtual QString GetValue(E APart) const
    {
        return APart > 0 && APart < CPartCount ? FValues[static_cast<std::size_t>(APart)] : QString();
    }

protected:
    const char *const *PartNames(int &ACount) const final
    {
        ACount = CPartCount;
        return ANames;
    }
    QString PartValue(int APart, bool AEnsureValidChars) const override
    {
        Q_UNUSED(AEnsureValidChars);
        return GetValue(static_cast<E>(APart));
    }

    const QString &Value(E APart) const { return FValues[static_cast<std::size_t>(APart)]; }
    QString &Value(E APart) { return FValues[static_cast<std::size_t>(APart)]; }

    // One text per part; the 'none' part's stays empty.
    std::array<QString, CPartCount> FValues;
};

// The start-up state of a reader unit: the process-wide lock its reads hold, because the outside
// components a reader drives are shared (made at unit start-up, freed at shut-down), and the German
// texts it registers then.
class TMetaReaderUnit final {
public:
    constexpr explicit TMetaReaderUnit(std::span<const char *const> ATexts = {}) : FTexts(ATexts) {}

    void Create();
    void Free() { FLock.reset(); }
    std::mutex &Lock() const { return *FLock; }

private:
    std::span<const char *const> FTexts;
    std::unique_ptr<std::mutex> FLock;
};

// A German text in the current language (as it stands before the language manager exists).
QString MetaText(const char *AGerman);
