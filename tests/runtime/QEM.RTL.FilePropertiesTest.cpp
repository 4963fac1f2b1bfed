/*
 * Checks the table of file properties that profiles store by ordinal and name. The free tests
 * check that fixed ordinals keep their names, that every name maps back to its value in any ASCII
 * case, and that each value's kind, boolean flag, unit suffix and German caption match. The
 * fixture tests change two pieces of process-wide state: the language manager's language and the
 * UseShortSizeCaption flag. TearDown restores German and turns the flag off, so each test starts
 * from the default. German captions are the keys, and English ones come through the language
 * manager once the language file is loaded.
 */
#include "QEM.RTL.FileProperties.h"

#include "QEM.RTL.Translation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Makes a property from a raw ordinal, so the loops can walk 0 to FilePropertyCount-1 and also
// probe one past the end.
TFileProperty Prop(int AOrdinal) { return TFileProperty(AOrdinal); }

// An inserted or removed value shifts every later anchor or changes the total of 182, so at least
// one check fails.
TEST(FileProperties, AnchorsKeepTheirOrdinalsAndNames)
{
    // Ordinals and names are stored in profiles: a value that moves breaks every saved file.
    const struct {
        TFileProperty Value;
        int Ordinal;
        const char *Name;
    } Cases[] = {
        {sokNone, 0, "sokNone"},
        {sokExtension, 4, "sokExtension"},
        {sokAccessTime, 13, "sokAccessTime"},
        {sokSize, 14, "sokSize"},
        {sokOwner, 22, "sokOwner"},
        {sokIsType, 32, "sokIsType"},
        {sokIsFile, 33, "sokIsFile"},
        {sokHasNoEmailData, 52, "sokHasNoEmailData"},
        {sokExifDate, 53, "sokExifDate"},
        {sokExifApertureValue, 65, "sokExifApertureValue"},
        {sokExifXPTitle, 79, "sokExifXPTitle"},
        {sokIptcObjectName, 80, "sokIptcObjectName"},
        {sokImageWidth, 90, "sokImageWidth"},
        {sokAudioArtist, 96, "sokAudioArtist"},
        {sokBPM, 108, "sokBPM"},
        {sokPdfVersion, 109, "sokPdfVersion"},
        {sokDocAuthor, 119, "sokDocAuthor"},
        {sokVideoEncodedStartTime, 135, "sokVideoEncodedStartTime"},
        {sokVideoTitle, 149, "sokVideoTitle"},
        {sokEMailMessageDate, 150, "sokEMailMessageDate"},
        {sokCurrentName, 158, "sokCurrentName"},
        {sokNewTextEncoding, 174, "sokNewTextEncoding"},
        {sokWhiteSpace, 178, "sokWhiteSpace"},
        {sokData3, 181, "sokData3"},
    };
    // The count pins the end: a value appended after sokData3 at 181 keeps every anchor but fails
    // here.
    EXPECT_EQ(FilePropertyCount, 182);
    for (const auto &C : Cases) {
        // Tags each failure with the anchor's name, so the value that moved is named in the
        // output.
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(int(C.Value), C.Ordinal);
        EXPECT_EQ(GetPropertyName(C.Value), QString::fromLatin1(C.Name));
    }
}

TEST(FileProperties, NamesAreUniqueAndFoundBackIgnoringCase)
{
    // Names are collected lower-cased, so two names that differ only in case fail the insert; a
    // case-blind lookup could not tell them apart.
    std::set<QString> Seen;
    for (int I = 0; I < FilePropertyCount; ++I) {
        const QString Name = GetPropertyName(Prop(I));
        SCOPED_TRACE(Name.toStdString());
        EXPECT_TRUE(Name.startsWith(QLatin1String("sok")));
        EXPECT_TRUE(Seen.insert(Name.toLower()).second);
        // Lookup must round-trip whether the name is given as stored, upper-cased or lower-cased.
        EXPECT_EQ(PropertyFromName(Name), Prop(I));
        EXPECT_EQ(PropertyFromName(Name.toUpper()), Prop(I));
        EXPECT_EQ(PropertyFromName(Name.toLower()), Prop(I));
    }
}

// The cases cover an empty string, the bare prefix, an extra trailing letter, a leading space, the
// ordinal as text and another prefix. A near match must still give sokNone.
TEST(FileProperties, UnknownNamesGiveNone)
{
    // The long s folds to "s" under Unicode case folding; value names fold ASCII letters only.
    for (const QString &Name : {QStringLiteral("Size"), QString(), QStringLiteral("sok"), QStringLiteral("sokBPMx"),
                                QStringLiteral(" sokBPM"), QStringLiteral("108"), QStringLiteral("expPdf"),
                                QString(QChar(0x017F)) + QStringLiteral("okBPM")})
        EXPECT_EQ(PropertyFromName(Name), sokNone) << Name.toStdString();
    // An all-caps name is still found, so the long-s case fails only because the folding is
    // ASCII-only.
    EXPECT_EQ(PropertyFromName(QStringLiteral("SOKBPM")), sokBPM);
    // One past the last value is out of range: it has an empty name and the kind pvkNone.
    EXPECT_TRUE(GetPropertyName(Prop(FilePropertyCount)).isEmpty());
    EXPECT_EQ(GetPropertyValueKind(Prop(FilePropertyCount)), pvkNone);
}

TEST(FileProperties, ValueKinds)
{
    std::map<TPropertyValueKind, int> Counts;
    for (int I = 0; I < FilePropertyCount; ++I)
        ++Counts[GetPropertyValueKind(Prop(I))];
    // The five counts add up to 182 (40+89+36+1+16), which is FilePropertyCount, so every value
    // has one of these five kinds.
    EXPECT_EQ(Counts[pvkNone], 40);
    EXPECT_EQ(Counts[pvkText], 89);
    EXPECT_EQ(Counts[pvkInteger], 36);
    EXPECT_EQ(Counts[pvkSize], 1);
    EXPECT_EQ(Counts[pvkDateTime], 16);

    // The spots include kinds that the names do not suggest: the creation time has no kind, disc
    // number and numbering are text, and duration and frame rate are integers.
    const std::pair<TFileProperty, TPropertyValueKind> Cases[] = {
        {sokCreationTime, pvkNone},
        {sokIsFile, pvkNone},
        {sokExifData, pvkNone},
        {sokSize, pvkSize},
        {sokExifXPRating, pvkInteger},
        {sokEMailMessageDate, pvkDateTime},
        {sokName, pvkText},
        {sokVideoDuration, pvkInteger},
        {sokDiscNumber, pvkText},
        {sokNumbering, pvkText},
        {sokData1, pvkNone},
        {sokPdfLastModifiedTime, pvkDateTime},
        {sokVideoFrameRate, pvkInteger},
        {sokNewModifiedDate, pvkDateTime},
    };
    for (const auto &[Property, Kind] : Cases)
        EXPECT_EQ(GetPropertyValueKind(Property), Kind) << GetPropertyName(Property).toStdString();
}

TEST(FileProperties, TestItemsAreTheBooleanOnes)
{
    int Count = 0;
    for (int I = 0; I < FilePropertyCount; ++I)
        if (IsBooleanProperty(Prop(I))) {
            ++Count;
            // The boolean values fill ordinals 33 to 52, from sokIsFile to sokHasNoEmailData. That
            // span holds exactly 20 ordinals (52-33+1), so with a count of 20 every value in it is
            // boolean.
            EXPECT_GE(I, 33);
            EXPECT_LE(I, 52);
        }
    EXPECT_EQ(Count, 20);
    // sokIsType at 32 lies just before the block and sokExifDate at 53 just after it; neither is
    // boolean.
    EXPECT_FALSE(IsBooleanProperty(sokIsType));
    EXPECT_TRUE(IsBooleanProperty(sokIsFile));
    EXPECT_TRUE(IsBooleanProperty(sokHasNoEmailData));
    EXPECT_FALSE(IsBooleanProperty(sokExifDate));
}

TEST(FileProperties, UnitSuffixes)
{
    const std::map<TFileProperty, QString> Expected = {
        {sokExifImageWidth, "Pixel"}, {sokExifImageHeight, "Pixel"}, {sokImageWidth, "Pixel"},
        {sokImageHeight, "Pixel"},    {sokExifXResolution, "DPI"},   {sokExifYResolution, "DPI"},
        {sokImageDpiX, "DPI"},        {sokImageDpiY, "DPI"},         {sokImageBitDepth, "Bit"},
        {sokAudioBitrate, "kbit/s"},
    };
    for (int I = 0; I < FilePropertyCount; ++I) {
        const auto It = Expected.find(Prop(I));
        // Every property is checked: one in Expected must carry that suffix, and any other must
        // give an empty string, so a suffix on an unlisted property fails.
        EXPECT_EQ(GetPropertyUnitSuffix(Prop(I)), It == Expected.end() ? QString() : It->second)
            << GetPropertyName(Prop(I)).toStdString();
    }
}

TEST(FileProperties, CaptionEntries)
{
    // Two kinds of missing caption: the reserved values carry an empty caption, the day-of-week and
    // time parts none at all.
    const std::set<TFileProperty> NoEntry = {sokCreationDateDayOfWeek,     sokCreationTime,
                                             sokModificationDateDayOfWeek, sokModificationTime,
                                             sokAccessDateDayOfWeek,       sokAccessTime};
    const std::set<TFileProperty> EmptyCaption = {sokNone, sokData1, sokData2, sokData3};
    int LeadingBlanks = 0;
    for (int I = 0; I < FilePropertyCount; ++I) {
        const TFileProperty P = Prop(I);
        SCOPED_TRACE(GetPropertyName(P).toStdString());
        // Only the six NoEntry values lack an entry; the reserved values in EmptyCaption do have
        // one.
        EXPECT_EQ(HasPropertyCaptionEntry(P), !NoEntry.count(P));
        const QString Caption = GetPropertyGermanCaption(P);
        // The two sets are disjoint, so the sum is 0 or 1. The caption is empty exactly when the
        // property is in one of them.
        EXPECT_EQ(Caption.isEmpty(), NoEntry.count(P) + EmptyCaption.count(P) > 0);
        EXPECT_FALSE(Caption.endsWith(QLatin1Char(' ')));
        // A caption may start with at most one blank.
        EXPECT_FALSE(Caption.startsWith(QLatin1String("  ")));
        if (Caption.startsWith(QLatin1Char(' ')))
            ++LeadingBlanks;
    }
    // The spots below show " Blendenzahl" and " Belichtungszeit", so these are the only two
    // captions that start with a blank.
    EXPECT_EQ(LeadingBlanks, 2);

    // Different properties may share a caption, as sokName and sokNameWithoutExt both read "Name".
    const std::pair<TFileProperty, const char *> Spots[] = {
        {sokName, "Name"},
        {sokNameWithoutExt, "Name"},
        {sokFullPath, "Vollständiger Pfad"},
        {sokSize, "Dateigröße"},
        {sokDomainName, "Name der Domäne"},
        {sokIsType, "Ist vom Typ"},
        {sokHasNoExifDate, "Aufnahmedatum"},
        {sokExifImageWidth, "Bildbreite (Orig.)"},
        {sokExifXResolution, "Horz. Auflösung (Orig.)"},
        {sokExifApertureValue, " Blendenzahl"},
        {sokExifExposureTime, " Belichtungszeit"},
        {sokExifFocalLength35mm, "35mm Brennweite"},
        {sokExifXPAuthor, "Autor (XP)"},
        {sokIptcCountryCode, "Länderkürzel"},
        {sokBPM, "BPM"},
        {sokPdfKeywords, "Schlüsselwörter"},
        {sokDocLastModifiedBy, "Zuletzt gespeichert von"},
        {sokVideoDuration, "Länge (min)"},
        {sokEMailMessageDate, "Übermittlungsdatum"},
        {sokCurrentNameWithoutExt, "Aktueller Name"},
        {sokNewTextEncoding, "Neue Kodierung"},
        {sokWhiteSpace, "Spaltenabstand"},
    };
    for (const auto &[Property, Caption] : Spots)
        EXPECT_EQ(GetPropertyGermanCaption(Property), QString::fromUtf8(Caption));
}

class FilePropertyCaptions : public ::testing::Test {
protected:
    void TearDown() override
    {
        // GetPropertyCaption reads this flag, and if it stayed on, later tests would see the short
        // caption for sokSize.
        UseShortSizeCaption = false;
        LanguageManager->SetLanguage(lngDe);
    }
    static void SwitchToEnglish()
    {
        // The English captions come from this file, so it must be loaded before the switch.
        LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
        LanguageManager->SetLanguage(lngEn);
    }
};

// The short caption drops a parenthesised remark such as "(Orig.)" or "(min)" and the leading
// blank, but keeps "(XP)". A property without an entry gives an empty string.
TEST_F(FilePropertyCaptions, ShortCaptionsDropTheRemarkUnlessXP)
{
    const std::pair<TFileProperty, const char *> Cases[] = {
        {sokExifImageWidth, "Bildbreite"},
        {sokExifXResolution, "Horz. Auflösung"},
        {sokExifUserComment, "Kommentar"},
        {sokExifApertureValue, "Blendenzahl"},
        {sokExifXPAuthor, "Autor (XP)"},
        {sokVideoDuration, "Länge"},
        {sokName, "Name"},
        {sokSize, "Dateigröße"},
        {sokCreationTime, ""},
    };
    for (const auto &[Property, Caption] : Cases)
        EXPECT_EQ(GetPropertyShortCaption(Property), QString::fromUtf8(Caption))
            << GetPropertyName(Property).toStdString();
    // The full caption keeps the leading blank that the short one drops.
    EXPECT_EQ(GetPropertyCaption(sokExifApertureValue), QStringLiteral(" Blendenzahl"));
}

TEST_F(FilePropertyCaptions, SizeTakesTheShortCaptionOnceTheSortPageExists)
{
    // With the flag off sokSize shows its long caption, and with it on the short one.
    EXPECT_EQ(GetPropertyCaption(sokSize), QStringLiteral("Dateigröße"));
    UseShortSizeCaption = true;
    EXPECT_EQ(GetPropertyCaption(sokSize), QStringLiteral("Größe"));
    // The flag touches sokSize only: the file count keeps its caption.
    EXPECT_EQ(GetPropertyCaption(sokFileCount), QStringLiteral("Dateianzahl"));
    SwitchToEnglish();
    // The flag still applies after the switch, giving the English short caption.
    EXPECT_EQ(GetPropertyCaption(sokSize), QStringLiteral("Size"));
}

TEST_F(FilePropertyCaptions, EnglishCaptionsComeFromTheLanguageFile)
{
    SwitchToEnglish();
    const std::pair<TFileProperty, const char *> Cases[] = {
        {sokName, "Name"},
        {sokSize, "File size"},
        {sokIsFolder, "Folder"},
        {sokExifImageWidth, "Image width (orig.)"},
        {sokAudioTitle, "Title"},
        {sokVideoTitle, "Title"},
        {sokNone, ""},
    };
    // Different properties may translate alike, as the audio and video titles do; sokNone stays
    // empty.
    for (const auto &[Property, Caption] : Cases)
        EXPECT_EQ(GetPropertyCaption(Property), QString::fromUtf8(Caption)) << GetPropertyName(Property).toStdString();
    // The English short caption also drops the remark.
    EXPECT_EQ(GetPropertyShortCaption(sokExifImageWidth), QStringLiteral("Image width"));
    // Lookups go by the German text, which is the key into the language file.
    EXPECT_EQ(LanguageManager->Get(QStringLiteral("Ordner")), QStringLiteral("Folder"));
}

TEST_F(FilePropertyCaptions, EveryCaptionIsRegistered)
{
    // Each non-empty German caption must be a registered text, or it would have no translation.
    const QStringList Texts = LanguageManager->Texts();
    for (int I = 0; I < FilePropertyCount; ++I) {
        const QString Caption = GetPropertyGermanCaption(Prop(I));
        if (!Caption.isEmpty()) {
            EXPECT_TRUE(Texts.contains(Caption)) << Caption.toStdString();
        }
    }
    // "Größe" is checked on its own, since it serves as the short caption of sokSize.
    EXPECT_TRUE(Texts.contains(QStringLiteral("Größe")));
}

} // namespace
