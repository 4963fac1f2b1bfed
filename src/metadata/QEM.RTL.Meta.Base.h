#pragma once

// The base of every metadata reader: whether the last file gave values, the template fill over a
// reader's named parts, and the small text helpers the readers share.

#include <QString>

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

// A German text in the current language (as it stands before the language manager exists).
QString MetaText(const char *AGerman);
