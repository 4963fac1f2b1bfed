/*
 * Checks ConvertLength against known unit pairs, that converting to the same unit keeps a value
 * while converting to or from typNone gives zero, that each unit's value name parses back to the
 * same unit regardless of case, and that the short and long display names follow the chosen
 * language.
 */
#include "QEM.RTL.Metrics.h"

#include "QEM.RTL.Translation.h"

#include <gtest/gtest.h>

namespace {

// Each expected value is allowed a difference of 1e-6, and a failure names both units through
// GetTypeUnitValueName.
TEST(Metrics, ConvertLengthGoesThroughMillimetres)
{
    const struct {
        TTypeUnit From, To;
        double Value, Expected;
    } Cases[] = {
        {typMillimeter, typPoint, 10, 28.346463}, {typPoint, typMillimeter, 28, 9.8777756},
        {typCentimeter, typMillimeter, 2.5, 25},  {typMillimeter, typCentimeter, 25, 2.5},
        {typInch, typCentimeter, 1, 2.54},        {typMillimeter, typInch, 25.4, 1},
        {typInch, typPoint, 1, 72.000016}, // the point factor is a truncated 25.4 / 72
        {typCentimeter, typInch, 5.08, 2},
    };
    for (const auto &C : Cases)
        EXPECT_NEAR(ConvertLength(C.From, C.To, C.Value), C.Expected, 1e-6)
            << GetTypeUnitValueName(C.From).toStdString() << " -> " << GetTypeUnitValueName(C.To).toStdString();
}

TEST(Metrics, SameUnitIsUnchangedAndNoneGivesZero)
{
    // The comparison is exact, so converting a value to its own unit must return it untouched; the
    // loop also includes typNone, for which the same-unit case keeps 7.3 rather than giving zero.
    for (int U = typNone; U <= typPoint; ++U)
        EXPECT_EQ(ConvertLength(TTypeUnit(U), TTypeUnit(U), 7.3), 7.3);
    // The loop starts after typNone, because typNone to typNone is the same-unit case above and
    // keeps its value.
    for (int U = typCentimeter; U <= typPoint; ++U) {
        EXPECT_EQ(ConvertLength(typNone, TTypeUnit(U), 7.3), 0.0);
        EXPECT_EQ(ConvertLength(TTypeUnit(U), typNone, 7.3), 0.0);
    }
}

TEST(Metrics, UnitValueNames)
{
    for (int U = typNone; U <= typPoint; ++U) {
        bool Ok = false;
        // The name is lowercased before it is parsed, so TypeUnitFromName must match regardless of
        // case. Ok is reset to false on each pass, so a true result shows that the call set it.
        EXPECT_EQ(TypeUnitFromName(GetTypeUnitValueName(TTypeUnit(U)).toLower(), &Ok), TTypeUnit(U));
        EXPECT_TRUE(Ok);
    }
    EXPECT_EQ(GetTypeUnitValueName(typMillimeter), QStringLiteral("typMillimeter"));
    // Ok starts true here so that only the call can turn it false for the unknown name.
    bool Ok = true;
    TypeUnitFromName(QStringLiteral("typMeter"), &Ok);
    EXPECT_FALSE(Ok);
}

class MetricsNames : public ::testing::Test {
protected:
    // The test switches the shared language manager to English, so German is restored for the
    // tests that follow.
    void TearDown() override { LanguageManager->SetLanguage(lngDe); }
};

TEST_F(MetricsNames, ShortAndLongNamesFollowTheLanguage)
{
    const struct {
        TTypeUnit Unit;
        const char *ShortDe, *LongDe, *ShortEn, *LongEn;
    } Cases[] = {
        {typNone, "", "", "", ""},
        {typCentimeter, "cm", "Zentimeter", "cm", "Centimeters"},
        {typMillimeter, "mm", "Millimeter", "mm", "Millimeters"},
        {typInch, "\"", "Zoll", "\"", "Inches"},
        {typPoint, "Pkt.", "Punkt", "pt", "Point"},
    };
    for (const auto &C : Cases) {
        EXPECT_EQ(GetTypeUnitName(C.Unit, true), QString::fromUtf8(C.ShortDe));
        EXPECT_EQ(GetTypeUnitName(C.Unit, false), QString::fromUtf8(C.LongDe));
    }
    // The German names are checked before any language file is loaded; the English ones come from
    // the languages.xml in the build directory.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    for (const auto &C : Cases) {
        EXPECT_EQ(GetTypeUnitName(C.Unit, true), QString::fromUtf8(C.ShortEn));
        EXPECT_EQ(GetTypeUnitName(C.Unit, false), QString::fromUtf8(C.LongEn));
    }
}

} // namespace
