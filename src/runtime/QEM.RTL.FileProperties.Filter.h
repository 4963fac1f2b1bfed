#pragma once

// Filter criteria: one criterion tests one file property of an object against a text, a number, a
// size with unit, a date, a character class or a regular expression; ordered lists of criteria form
// the file and folder filters of a profile and the exclusions of the options.

#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Filter.Utils.h"
#include "QEM.RTL.Meta.Size.h"
#include "QEM.RTL.Strings.Lib.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

// An object that filter criteria can test: it hands out its value of a property as text (dates and
// numbers as the entry formats them, test items as "True" or "False").
class IAmFilterable {
public:
    virtual ~IAmFilterable() = default;
    virtual QString GetData(TFileProperty AProperty) = 0;
};

class TFilterItem {
public:
    TFilterItem();
    ~TFilterItem();
    TFilterItem(const TFilterItem &) = delete;
    TFilterItem &operator=(const TFilterItem &) = delete;

    // Copies all eight published values.
    void Assign(const TFilterItem &ASource);
    // True for the six character-class compare types.
    bool ComparesCharType() const;
    // Whether the object passes this criterion (IsValid means "matches"). With AAllowSplitting every "|" of the text
    // separates alternatives as a line break does. Never raises: unreadable values refuse, regular-expression errors
    // and exhausted match limits count as no match.
    bool IsValid(IAmFilterable &AObj, bool AAllowSplitting) const;
    // How many values the regular expression gave up on (a match, depth or heap limit) since the last
    // call; the count starts again at 0. Safe while other threads test objects.
    int TakeLimitHits() const { return FLimitHits.exchange(0); }
    // How many values were tested against a regular expression that does not compile (they counted as no
    // match) since the last call; the count starts again at 0. Safe while other threads test objects.
    int TakeInvalidHits() const { return FInvalidHits.exchange(0); }
    // PCRE2's reason why the text does not compile as a regular expression; empty when it does.
    QString RegexError() const;

    TFileProperty FileProperty() const { return FFileProperty; }
    void SetFileProperty(TFileProperty AValue) { FFileProperty = AValue; }
    TCompareType CompareType() const { return FCompareType; }
    void SetCompareType(TCompareType AValue) { FCompareType = AValue; }
    TSizeUnit SizeUnit() const { return FSizeUnit; }
    void SetSizeUnit(TSizeUnit AValue) { FSizeUnit = AValue; }
    // May hold several lines; a date criterion holds its date as "yyyymmddThhnnss".
    QString Text() const { return FText; }
    void SetText(const QString &AValue) { FText = AValue; }
    TCharType CharType() const { return FCharType; }
    void SetCharType(TCharType AValue) { FCharType = AValue; }
    bool WholeWordsOnly() const { return FWholeWordsOnly; }
    void SetWholeWordsOnly(bool AValue) { FWholeWordsOnly = AValue; }
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool AValue) { FIgnoreCase = AValue; }
    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }

    // The published values by name, in their stored text forms (enumerations by value name,
    // switches "True"/"False", the text as it is). Names are compared ignoring case.
    static const QStringList &PublishedNames();
    static bool HasPublishedProperty(const QString &AName);
    // Empty for an unknown name.
    QString GetPublishedText(const QString &AName) const;
    // False, leaving the value unchanged, for an unknown name or a text that names no value.
    bool SetPublishedText(const QString &AName, const QString &AText);

private:
    struct TRegexCache;

    bool TextRule(const QString &AValue, bool AAllowSplitting) const;
    bool LineMatches(const QString &ALine, const QString &AValue) const;
    bool CharTypeRule(const QString &AValue) const;
    bool RegexMatches(const QString &AValue) const;
    bool IntegerRule(const QString &AValue) const;
    bool SizeRule(const QString &AValue) const;
    bool DateRule(const QString &AValue) const;

    TFileProperty FFileProperty = sokNone;
    TCompareType FCompareType = cmpUnknown;
    TSizeUnit FSizeUnit = suByte;
    QString FText;
    TCharType FCharType = chtDigit;
    bool FWholeWordsOnly = false;
    bool FIgnoreCase = true;
    bool FActive = true;
    std::unique_ptr<TRegexCache> FRegex;
    mutable std::atomic<int> FLimitHits{0};
    mutable std::atomic<int> FInvalidHits{0};
};

// An ordered list that owns its criteria.
class TFilterItemList {
public:
    TFilterItemList();
    ~TFilterItemList();
    TFilterItemList(const TFilterItemList &) = delete;
    TFilterItemList &operator=(const TFilterItemList &) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TFilterItem *Items(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
    // Appends a criterion and returns it.
    TFilterItem *Add(std::unique_ptr<TFilterItem> AItem);
    TFilterItem *Add();
    TFilterItem *Insert(int AIndex, std::unique_ptr<TFilterItem> AItem);
    void Delete(int AIndex);
    void Clear();
    int IndexOf(const TFilterItem *AItem) const;

    // Empties the list, then appends a copy of every criterion of the other list, in order.
    void Assign(const TFilterItemList &ASource);
    // Whether the object matches the list: true when every active criterion accepts it (tested in order, stopping at
    // the first refusal); an empty list accepts.
    bool IsValid(IAmFilterable &AObj, bool AAllowSplitting) const;

    // One block per criterion: "<Item>", a line "Name:Value" per name of AProps, "</Item>".
    void SaveToStringList(QStringList &AList, const QStringList &AProps) const;
    // Rebuilds the list from that form. A criterion with a value that cannot be assigned is dropped;
    // unknown names are ignored; lines outside "<Item>" ... "</Item>" are discarded.
    void LoadFromStringList(const QStringList &AList);

private:
    std::vector<std::unique_ptr<TFilterItem>> FItems;
};

// The value names of the size units ("suByte" ... "suPetaByte") as stored with criteria.
QString GetSizeUnitValueName(TSizeUnit AUnit);
bool SizeUnitFromValueName(const QString &AName, TSizeUnit &AUnit);
