/*
 * Decides whether a filterable object passes a list of filter items, and stores the items as text.
 * A TFilterItem reads one property through GetData. It then picks a rule by the property and the
 * compare type: truth of a boolean, text or character-class tests, PCRE2 regular expressions, or
 * ordered comparisons on integers, sizes and dates. Each item keeps its compiled pattern in its
 * own mutex-guarded cache, which recompiles only when the pattern text changes. TFilterItemList
 * owns its items and passes an object only when every active item accepts it. Items are saved as
 * <Item> … </Item> blocks of Name:Value lines; an item with a value that fails to parse is dropped
 * on load.
 */
#include "QEM.RTL.FileProperties.Filter.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Strings.Utils.h"

// Must come before pcre2.h so that the unsuffixed PCRE2 names select the 8-bit (UTF-8) library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <mutex>

namespace {

// Bounds on the regular-expression search: a pattern that backtracks catastrophically on a value
// gives up after this much work and counts as no match, instead of freezing the filter run.
constexpr uint32_t CRegexMatchLimit = 1000000;
constexpr uint32_t CRegexDepthLimit = 100000;

// Looked up by ordinal, so entry i names TSizeUnit value i.
const char *const GSizeUnitNames[] = {"suByte", "suKiloByte", "suMegaByte", "suGigaByte", "suTeraByte", "suPetaByte"};
constexpr int SizeUnitCount = 6;

// Indices into GPublishedNames; pubCount sizes that array and bounds the name search.
enum TPublished {
    pubFileProperty,
    pubCompareType,
    pubSizeUnit,
    pubText,
    pubCharType,
    pubWholeWordsOnly,
    pubIgnoreCase,
    pubActive,
    pubCount
};
const char *const GPublishedNames[pubCount] = {"FileProperty", "CompareType",    "SizeUnit",   "Text",
                                               "CharType",     "WholeWordsOnly", "IgnoreCase", "Active"};

int PublishedIndex(const QString &AName) { return IndexOfEnumName(AName, GPublishedNames, pubCount); }

QString BoolText(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

// Accepts True or False in any case after trimming, or any number, where nonzero means true. On
// failure AValue is left as it was, so a failed SetPublishedText keeps the old setting.
bool BoolFromText(const QString &AText, bool &AValue)
{
    const QString Text = AText.trimmed();
    if (SameEnumName(Text, "True")) {
        AValue = true;
        return true;
    }
    if (SameEnumName(Text, "False")) {
        AValue = false;
        return true;
    }
    bool Ok = false;
    const double Number = Text.toDouble(&Ok);
    if (Ok)
        AValue = Number != 0;
    return Ok;
}

// The value of a test item: "True"/"False" or a number; anything else counts as true.
bool TestItemValue(const QString &AValue)
{
    bool Result = true;
    // Result starts true and BoolFromText leaves it so on failure. Empty or unparsable text
    // therefore accepts the object, "0" rejects it and "2.5" accepts it.
    return BoolFromText(AValue, Result) ? Result : true;
}

// cmpIsEmpty and cmpIsNotEmpty are neither positive nor negative. TextRule answers them before it
// uses these tests.
bool IsPositiveTextType(TCompareType AType)
{
    return AType == cmpContainsStr || AType == cmpStartsStr || AType == cmpEndsStr || AType == cmpIsEqualToStr;
}

bool IsNegativeTextType(TCompareType AType)
{
    return AType == cmpContainsNotStr || AType == cmpStartsNotStr || AType == cmpEndsNotStr ||
           AType == cmpIsUnequalToStr;
}

// Lines split at CR LF, CR or LF; a final line break adds no empty line.
QStringList SplitLines(const QString &AText)
{
    // Example: "a\r\nb\rc\n" gives a, b and c. "a\n\nb" keeps the empty middle line, which
    // TextRule later removes.
    QStringList Lines;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText.at(I);
        if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
            continue;
        Lines << AText.mid(Start, I - Start);
        // CR LF is one break, so it produces no empty line between CR and LF.
        if (C == QLatin1Char('\r') && I + 1 < AText.size() && AText.at(I + 1) == QLatin1Char('\n'))
            ++I;
        Start = I + 1;
    }
    if (Start < AText.size())
        Lines << AText.mid(Start);
    return Lines;
}

template <class T> bool CompareOrdered(TCompareType AType, T AValue, T ACriterion)
{
    // Only the six ordered compare types are handled; any other type rejects.
    switch (AType) {
    case cmpIsEqual:
        return AValue == ACriterion;
    case cmpIsUnequal:
        return AValue != ACriterion;
    case cmpLessThan:
        return AValue < ACriterion;
    case cmpLessThanOrEqual:
        return AValue <= ACriterion;
    case cmpGreaterThan:
        return AValue > ACriterion;
    case cmpGreaterThanOrEqual:
        return AValue >= ACriterion;
    default:
        return false;
    }
}

// A date as milliseconds on one running scale, its milliseconds set to 500: a criterion date keeps
// whole seconds only, so a value re-read from its display text must sit in the same place of its
// second to be equal to it.
bool DateToMidSecondMSecs(TDateTime AValue, int64_t &AMSecs)
{
    int64_t Days = 0;
    int32_t MSecsOfDay = 0;
    if (!DecodeDateTimeStamp(AValue, Days, MSecsOfDay))
        return false;
    // Example: 12:34:56.789 becomes 12:34:56.500, so a value re-read from text showing 12:34:56
    // equals a criterion of 12:34:56. Days times MSecsPerDay plus the forward-running milliseconds
    // keeps calendar order.
    AMSecs = Days * MSecsPerDay + (MSecsOfDay / 1000) * 1000 + 500;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct TFilterItem::TRegexCache {
    // Guards every member, since CodeFor can be reached from const methods of the item.
    std::mutex Lock;
    QString Pattern;
    // Set once a pattern has been tried, even when it failed, so a bad pattern is not recompiled
    // for each value tested.
    bool Compiled = false;
    std::shared_ptr<pcre2_code> Code; // null after a compile error
    QString Error;                    // PCRE2's reason for the compile error

    // The compiled pattern, null when it does not compile (AError, when given, gets PCRE2's reason).
    std::shared_ptr<pcre2_code> CodeFor(const QString &APattern, QString *AError = nullptr)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        // The returned shared_ptr keeps the compiled code alive after the lock is released, even
        // if a later call recompiles.
        if (!Compiled || Pattern != APattern)
            Compile(APattern);
        if (AError)
            *AError = Error;
        return Code;
    }

private:
    void Compile(const QString &APattern)
    {
        Pattern = APattern;
        Compiled = true;
        Code.reset();
        Error.clear();
        const QByteArray Utf8 = APattern.toUtf8();
        pcre2_compile_context *Context = pcre2_compile_context_create(nullptr);
        // Without a context, Code stays null and Error stays empty, and RegexMatches does not
        // count that as an invalid pattern.
        if (!Context)
            return;
        // Any Unicode line ending counts as a newline for ^, $ and dot.
        pcre2_set_newline(Context, PCRE2_NEWLINE_ANY);
        int ErrorCode = 0;
        PCRE2_SIZE ErrorOffset = 0;
        // The length is given in UTF-8 code units. With PCRE2_UTF the pattern must be valid UTF-8.
        pcre2_code *Compiled8 = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Utf8.constData()), Utf8.size(), PCRE2_UTF,
                                              &ErrorCode, &ErrorOffset, Context);
        pcre2_compile_context_free(Context);
        if (Compiled8) {
            Code.reset(Compiled8, pcre2_code_free);
            return;
        }
        PCRE2_UCHAR Message[256];
        // A non-positive length means PCRE2 gave no message, and the error code is shown as a
        // number instead.
        const int Length = pcre2_get_error_message(ErrorCode, Message, sizeof(Message));
        Error = Length > 0 ? QString::fromUtf8(reinterpret_cast<const char *>(Message), Length)
                           : QString::number(ErrorCode);
    }
};

// Every item owns its own cache, so no two items share a compiled pattern.
TFilterItem::TFilterItem() : FRegex(std::make_unique<TRegexCache>()) {}

TFilterItem::~TFilterItem() = default;

// Copies only the settings. The regex cache and the hit counters stay with this item, and the
// cache recompiles when it sees the new pattern text.
void TFilterItem::Assign(const TFilterItem &ASource)
{
    if (&ASource == this)
        return;
    FFileProperty = ASource.FFileProperty;
    FCompareType = ASource.FCompareType;
    FSizeUnit = ASource.FSizeUnit;
    FText = ASource.FText;
    FCharType = ASource.FCharType;
    FWholeWordsOnly = ASource.FWholeWordsOnly;
    FIgnoreCase = ASource.FIgnoreCase;
    FActive = ASource.FActive;
}

// Treats the range cmpContainsType .. cmpEndsNotType as the character-class tests.
bool TFilterItem::ComparesCharType() const { return FCompareType >= cmpContainsType && FCompareType <= cmpEndsNotType; }

bool TFilterItem::IsValid(IAmFilterable &AObj, bool AAllowSplitting) const
{
    // An item without a property accepts everything. Boolean properties ignore the compare type
    // and test only the value's truth.
    if (FFileProperty == sokNone)
        return true;
    const QString Value = AObj.GetData(FFileProperty);
    if (IsBooleanProperty(FFileProperty))
        return TestItemValue(Value);
    switch (FCompareType) {
    case cmpUnknown:
        // cmpUnknown accepts, as does any compare type not listed here.
        return true;
    case cmpContainsStr:
    case cmpContainsNotStr:
    case cmpStartsStr:
    case cmpStartsNotStr:
    case cmpEndsStr:
    case cmpEndsNotStr:
    case cmpIsEqualToStr:
    case cmpIsUnequalToStr:
    case cmpIsEmpty:
    case cmpIsNotEmpty:
        return TextRule(Value, AAllowSplitting);
    case cmpContainsType:
    case cmpContainsNotType:
    case cmpStartsType:
    case cmpStartsNotType:
    case cmpEndsType:
    case cmpEndsNotType:
        return CharTypeRule(Value);
    case cmpMatchesRegex:
        return RegexMatches(Value);
    case cmpDoesNotContainRegex:
        return !RegexMatches(Value);
    case cmpIsEqual:
    case cmpIsUnequal:
    case cmpLessThan:
    case cmpLessThanOrEqual:
    case cmpGreaterThan:
    case cmpGreaterThanOrEqual:
        // Ordered comparisons choose their rule by the property's value kind. A text kind goes to
        // TextRule, which counts these types as neither positive nor negative: it rejects when the
        // criterion has any non-empty line and accepts otherwise.
        switch (GetPropertyValueKind(FFileProperty)) {
        case pvkNone:
            return true;
        case pvkText:
            return TextRule(Value, AAllowSplitting);
        case pvkInteger:
            return IntegerRule(Value);
        case pvkSize:
            return SizeRule(Value);
        case pvkDateTime:
            return DateRule(Value);
        }
        return true;
    }
    return true;
}

bool TFilterItem::TextRule(const QString &AValue, bool AAllowSplitting) const
{
    if (FCompareType == cmpIsEmpty)
        return AValue.isEmpty();
    if (FCompareType == cmpIsNotEmpty)
        return !AValue.isEmpty();

    QString Text = FText;
    // With splitting allowed, '|' separates alternatives just as a line break does, so "jpg|png"
    // gives two lines.
    if (AAllowSplitting)
        Text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    QStringList Lines = SplitLines(Text);
    // Blank lines are dropped, so an all-blank criterion leaves no lines at all.
    Lines.removeAll(QString());
    // For extension tests other than contains, each alternative gets a leading dot, so "txt" tests
    // like ".txt".
    if (FFileProperty == sokExtension && FCompareType != cmpContainsStr)
        for (QString &Line : Lines)
            if (!Line.startsWith(QLatin1Char('.')))
                Line.prepend(QLatin1Char('.'));

    // Positive types accept when any line matches. With no lines they accept everything.
    if (IsPositiveTextType(FCompareType)) {
        if (Lines.isEmpty())
            return true;
        for (const QString &Line : Lines)
            if (LineMatches(Line, AValue))
                return true;
        return false;
    }
    // Negative types reject as soon as a line matches. For any other type, one line is enough to
    // reject.
    const bool Negative = IsNegativeTextType(FCompareType);
    for (const QString &Line : Lines)
        if (!Negative || LineMatches(Line, AValue))
            return false;
    return true;
}

bool TFilterItem::LineMatches(const QString &ALine, const QString &AValue) const
{
    switch (FCompareType) {
    case cmpContainsStr:
    case cmpContainsNotStr:
        return TextContains(ALine, AValue, FIgnoreCase, FWholeWordsOnly);
    case cmpStartsStr:
    case cmpStartsNotStr:
        return StartsWithText(ALine, AValue, FIgnoreCase, FWholeWordsOnly);
    case cmpEndsStr:
    case cmpEndsNotStr:
        return EndsWithText(ALine, AValue, FIgnoreCase, FWholeWordsOnly);
    case cmpIsEqualToStr:
    case cmpIsUnequalToStr:
        // Equality is exact and ignores FIgnoreCase and FWholeWordsOnly.
        return AValue == ALine;
    default:
        return false;
    }
}

bool TFilterItem::CharTypeRule(const QString &AValue) const
{
    switch (FCompareType) {
    case cmpContainsType:
        return ContainsCharType(AValue, FCharType);
    case cmpContainsNotType:
        return !ContainsCharType(AValue, FCharType);
    case cmpStartsType:
        return StartsWithCharType(AValue, FCharType);
    case cmpStartsNotType:
        return !StartsWithCharType(AValue, FCharType);
    case cmpEndsType:
        return EndsWithCharType(AValue, FCharType);
    case cmpEndsNotType:
        return !EndsWithCharType(AValue, FCharType);
    default:
        return false;
    }
}

bool TFilterItem::RegexMatches(const QString &AValue) const
{
    // An empty value never matches, so cmpDoesNotContainRegex accepts it.
    if (AValue.isEmpty())
        return false;
    QString Error;
    const std::shared_ptr<pcre2_code> Code = FRegex->CodeFor(FText, &Error);
    // Only a real compile error, one with a message, counts in FInvalidHits. Either way the value
    // does not match.
    if (!Code) {
        if (!Error.isEmpty())
            ++FInvalidHits;
        return false;
    }
    // A fresh match context and match data per call leave the shared compiled code untouched
    // during matching.
    pcre2_match_context *Context = pcre2_match_context_create(nullptr);
    pcre2_match_data *Data = pcre2_match_data_create_from_pattern(Code.get(), nullptr);
    bool Result = false;
    if (Context && Data) {
        pcre2_set_match_limit(Context, CRegexMatchLimit);
        pcre2_set_depth_limit(Context, CRegexDepthLimit);
        const QByteArray Subject = AValue.toUtf8();
        const int Rc = pcre2_match(Code.get(), reinterpret_cast<PCRE2_SPTR>(Subject.constData()), Subject.size(), 0, 0,
                                   Data, Context);
        // Any non-negative return is a match. Reaching a limit is no match and counts in
        // FLimitHits.
        Result = Rc >= 0;
        if (Rc == PCRE2_ERROR_MATCHLIMIT || Rc == PCRE2_ERROR_DEPTHLIMIT || Rc == PCRE2_ERROR_HEAPLIMIT)
            ++FLimitHits;
    }
    pcre2_match_data_free(Data);
    pcre2_match_context_free(Context);
    return Result;
}

QString TFilterItem::RegexError() const
{
    QString Error;
    // Compiles the current text if the cache holds another pattern. The result is empty when the
    // pattern compiles.
    FRegex->CodeFor(FText, &Error);
    return Error;
}

bool TFilterItem::IntegerRule(const QString &AValue) const
{
    bool ValueOk = false;
    bool TextOk = false;
    const int32_t Value = AValue.toInt(&ValueOk);
    const int32_t Criterion = FText.toInt(&TextOk);
    // Both the value and the criterion must parse as 32-bit integers; if either fails, the object
    // is rejected.
    return ValueOk && TextOk && CompareOrdered(FCompareType, Value, Criterion);
}

bool TFilterItem::SizeRule(const QString &AValue) const
{
    bool ValueOk = false;
    bool TextOk = false;
    const int64_t Value = AValue.toLongLong(&ValueOk);
    int64_t Criterion = FText.toLongLong(&TextOk);
    if (!ValueOk || !TextOk)
        return false;
    // Only sokSize scales the criterion by FSizeUnit. Other size-kind properties compare the raw
    // numbers.
    if (FFileProperty == sokSize)
        Criterion = SizeToBytes(FSizeUnit, Criterion);
    return CompareOrdered(FCompareType, Value, Criterion);
}

bool TFilterItem::DateRule(const QString &AValue) const
{
    TDateTime Value = NoDateTime;
    // The value is parsed as display text and the criterion as ISO text. A failure on either side
    // rejects.
    if (!TryStrToDateTime(AValue, Value))
        return false;
    const TDateTime Criterion = StrToDateTimeIso(FText);
    if (IsNoDateTime(Criterion))
        return false;
    int64_t ValueMSecs = 0;
    int64_t CriterionMSecs = 0;
    if (!DateToMidSecondMSecs(Value, ValueMSecs) || !DateToMidSecondMSecs(Criterion, CriterionMSecs))
        return false;
    return CompareOrdered(FCompareType, ValueMSecs, CriterionMSecs);
}

const QStringList &TFilterItem::PublishedNames()
{
    // Built once, on the first call, in GPublishedNames order.
    static const QStringList Names = [] {
        QStringList List;
        for (const char *Name : GPublishedNames)
            List << QString::fromLatin1(Name);
        return List;
    }();
    return Names;
}

bool TFilterItem::HasPublishedProperty(const QString &AName) { return PublishedIndex(AName) >= 0; }

QString TFilterItem::GetPublishedText(const QString &AName) const
{
    switch (PublishedIndex(AName)) {
    case pubFileProperty:
        return GetPropertyName(FFileProperty);
    case pubCompareType:
        return GetCompareTypeName(FCompareType);
    case pubSizeUnit:
        return GetSizeUnitValueName(FSizeUnit);
    case pubText:
        return FText;
    case pubCharType:
        return GetCharTypeName(FCharType);
    case pubWholeWordsOnly:
        return BoolText(FWholeWordsOnly);
    case pubIgnoreCase:
        return BoolText(FIgnoreCase);
    case pubActive:
        return BoolText(FActive);
    default:
        return QString();
    }
}

bool TFilterItem::SetPublishedText(const QString &AName, const QString &AText)
{
    switch (PublishedIndex(AName)) {
    case pubFileProperty: {
        const TFileProperty Property = PropertyFromName(AText.trimmed());
        // A sokNone result counts as an unknown name unless the text spells out sokNone itself.
        if (Property == sokNone && !SameEnumName(AText.trimmed(), "sokNone"))
            return false;
        FFileProperty = Property;
        return true;
    }
    case pubCompareType:
        return CompareTypeFromName(AText.trimmed(), FCompareType);
    case pubSizeUnit:
        return SizeUnitFromValueName(AText.trimmed(), FSizeUnit);
    case pubText:
        // Stored untrimmed, unlike every other published value.
        FText = AText;
        return true;
    case pubCharType:
        return CharTypeFromName(AText.trimmed(), FCharType);
    case pubWholeWordsOnly:
        return BoolFromText(AText, FWholeWordsOnly);
    case pubIgnoreCase:
        return BoolFromText(AText, FIgnoreCase);
    case pubActive:
        return BoolFromText(AText, FActive);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------

TFilterItemList::TFilterItemList() = default;

TFilterItemList::~TFilterItemList() = default;

TFilterItem *TFilterItemList::Add(std::unique_ptr<TFilterItem> AItem)
{
    // Takes ownership. The returned pointer stays valid while the item remains in the list.
    FItems.push_back(std::move(AItem));
    return FItems.back().get();
}

TFilterItem *TFilterItemList::Add() { return Add(std::make_unique<TFilterItem>()); }

TFilterItem *TFilterItemList::Insert(int AIndex, std::unique_ptr<TFilterItem> AItem)
{
    // A negative index inserts at the front, and an index past the end appends.
    const size_t Index = AIndex < 0 ? 0 : std::min(static_cast<size_t>(AIndex), FItems.size());
    return FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(Index), std::move(AItem))->get();
}

// AIndex must lie in 0 .. count - 1.
void TFilterItemList::Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

void TFilterItemList::Clear() { FItems.clear(); }

int TFilterItemList::IndexOf(const TFilterItem *AItem) const
{
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].get() == AItem)
            return static_cast<int>(I);
    return -1;
}

void TFilterItemList::Assign(const TFilterItemList &ASource)
{
    if (&ASource == this)
        return;
    Clear();
    // Each source item is copied into a new item, so the two lists share no items.
    for (const auto &Item : ASource.FItems)
        Add()->Assign(*Item);
}

bool TFilterItemList::IsValid(IAmFilterable &AObj, bool AAllowSplitting) const
{
    // Inactive items are skipped, and an empty list accepts every object.
    for (const auto &Item : FItems)
        if (Item->Active() && !Item->IsValid(AObj, AAllowSplitting))
            return false;
    return true;
}

void TFilterItemList::SaveToStringList(QStringList &AList, const QStringList &AProps) const
{
    AList.clear();
    for (const auto &Item : FItems) {
        // Only the names in AProps are written, in their given order. A name that is not published
        // writes an empty value.
        AList << QStringLiteral("<Item>");
        for (const QString &Name : AProps)
            AList << Name + QLatin1Char(':') + Item->GetPublishedText(Name);
        AList << QStringLiteral("</Item>");
    }
}

void TFilterItemList::LoadFromStringList(const QStringList &AList)
{
    Clear();
    QStringList Pending;
    for (const QString &Line : AList) {
        if (Line == QLatin1String("<Item>")) {
            // Lines seen since the last <Item> form the block. <Item> starts the collection
            // afresh, and lines outside any block are discarded by the next <Item>.
            Pending.clear();
        } else if (Line == QLatin1String("</Item>")) {
            auto Item = std::make_unique<TFilterItem>();
            bool Ok = true;
            for (const QString &Entry : Pending) {
                // Splits at the first colon, so a Text value may itself contain colons. Lines
                // without a colon, and names that are not published, are skipped.
                const qsizetype Colon = Entry.indexOf(QLatin1Char(':'));
                if (Colon < 0)
                    continue;
                const QString Name = Entry.left(Colon);
                if (TFilterItem::HasPublishedProperty(Name) && !Item->SetPublishedText(Name, Entry.mid(Colon + 1))) {
                    Ok = false;
                    break;
                }
            }
            // A single rejected value drops the whole item; the other items still load.
            if (Ok)
                Add(std::move(Item));
        } else {
            Pending << Line;
        }
    }
}

QString GetSizeUnitValueName(TSizeUnit AUnit)
{
    // An out-of-range unit gives an empty name.
    return EnumNameAt(static_cast<int>(AUnit), GSizeUnitNames, SizeUnitCount);
}

bool SizeUnitFromValueName(const QString &AName, TSizeUnit &AUnit)
{
    // An unknown name returns false and leaves AUnit unchanged.
    return EnumValueOfName(AName, GSizeUnitNames, SizeUnitCount, AUnit);
}
