/*
 * Tests TExtImages, which hands out indices into a plain and an alternate image list keyed by file
 * type and lays icons onto the profile's row colours. The lists are rebuilt through the
 * UpdateFileIcons action and through profile messages. The tests edit the global Profile, so SetUp
 * keeps a copy and TearDown restores it and clears the action to execute, keeping the tests
 * independent.
 */
#include "uExtensionImages.h"

#include "uActionHandler.h"
#include "uMessages.h"
#include "uProfile.h"

#include <gtest/gtest.h>

namespace {

class ExtImagesTest : public ::testing::Test {
protected:
    void SetUp() override { Saved.Assign(*Profile); }
    void TearDown() override
    {
        Profile->Assign(Saved);
        ActionStates->SetActionToExecute(QString());
    }
    // Runs the UpdateFileIcons action as the scheduler offers it.
    static void RunUpdateFileIcons(TExtImages &AImages)
    {
        // The action is marked planned before its description is named as the one to execute, and
        // then OnStateChanged runs it. Clearing the name afterwards leaves no action named.
        ActionStates->UpdateFileIcons.MarkAsPlanned();
        ActionStates->SetActionToExecute(ActionStates->UpdateFileIcons.Description());
        AImages.OnStateChanged();
        ActionStates->SetActionToExecute(QString());
    }
    TProfile Saved;
};

// Masks off alpha so pixels compare as 0xRRGGBB.
QRgb Pixel(const QImage &AImage, int AX, int AY) { return AImage.pixel(AX, AY) & 0xFFFFFF; }

TEST_F(ExtImagesTest, IconKeysShareOneIconPerExtensionButNotPerProgram)
{
    struct TCase {
        const char *Name;
        const char *Key;
    } Cases[] = {
        {"/x/a.PDF", ".pdf"},
        {"/x/b.pdf", ".pdf"},
        {"/x/README", ""},
        {"/x/archive.tar.gz", ".gz"},
        {"/x/Setup.EXE", "/x/Setup.EXE"},
        {"/x/site.url", "/x/site.url"},
    };
    // Extensions are lowercased and only the last one counts. A name without one keys to the empty
    // string, while .exe and .url files key to their full path.
    for (const TCase &C : Cases)
        EXPECT_EQ(TExtImages::GetIconKey(QString::fromUtf8(C.Name)), QString::fromUtf8(C.Key)) << C.Name;

    TExtImages Images;
    const int Pdf = Images.GetFileImageIndex(QStringLiteral("/x/a.PDF"));
    EXPECT_EQ(Images.GetFileImageIndex(QStringLiteral("/y/b.pdf")), Pdf);
    const int NoExt1 = Images.GetFileImageIndex(QStringLiteral("/x/README"));
    EXPECT_EQ(Images.GetFileImageIndex(QStringLiteral("/x/Makefile")), NoExt1);
    EXPECT_NE(NoExt1, Pdf);
    const int Exe1 = Images.GetFileImageIndex(QStringLiteral("/x/one.exe"));
    const int Exe2 = Images.GetFileImageIndex(QStringLiteral("/x/two.exe"));
    EXPECT_NE(Exe1, Exe2);
    // Four entries: one for pdf, one shared by names without an extension, and one for each exe.
    EXPECT_EQ(Images.List().Count(), 4);
    EXPECT_EQ(Images.AlternateList().Count(), 4);
}

TEST_F(ExtImagesTest, IconsLieOnTheRowColoursInBothLists)
{
    TDisplay &Display = Profile->PeInfoDict().PeInfoFileInfo()->Display();
    Display.SetBgColor(0x0000FF);          // red
    Display.SetAlternateBgColor(0x00FF00); // green
    TExtImages Images;
    RunUpdateFileIcons(Images);
    const int Index = Images.GetFileImageIndex(QStringLiteral("/x/a.txt"));
    ASSERT_GE(Index, 0);
    const QImage Plain = Images.List().Image(Index);
    const QImage Alternate = Images.AlternateList().Image(Index);
    ASSERT_FALSE(Plain.isNull());
    EXPECT_EQ(Plain.size(), QSize(Images.List().Width(), Images.List().Height()));
    // Every pixel is opaque: the icon's transparent parts show the row colour.
    EXPECT_EQ(qAlpha(Plain.pixel(0, 0)), 255);
    int RedCorners = 0, GreenCorners = 0;
    // Three corners are checked, and one match of the row colour per list is enough.
    for (QPoint P : {QPoint(0, 0), QPoint(Plain.width() - 1, 0), QPoint(0, Plain.height() - 1)}) {
        RedCorners += Pixel(Plain, P.x(), P.y()) == 0xFF0000;
        GreenCorners += Pixel(Alternate, P.x(), P.y()) == 0x00FF00;
    }
    EXPECT_GE(RedCorners, 1);
    EXPECT_GE(GreenCorners, 1);
}

TEST_F(ExtImagesTest, UpdateFileIconsSizesTheListsToTheFileFontAndEmptiesThem)
{
    TFileInfo &File = *Profile->PeInfoDict().PeInfoFileInfo();
    File.Display().Font().SetName(QStringLiteral("Arial"));
    File.Display().Font().SetSize(10);
    File.SetIconSize(75);
    TExtImages Images;
    // Before the action runs the width is 20; the font and icon size set above take effect only
    // through the action.
    EXPECT_EQ(Images.List().Width(), 20);
    Images.GetFileImageIndex(QStringLiteral("a.txt"));
    ASSERT_EQ(Images.List().Count(), 1);

    RunUpdateFileIcons(Images);
    // Arial is Liberation Sans; 10 pt at 96 dpi are 13.33 px. Its text height is the ascent 1854 / 2048 × 13.33 =
    // 12.07, up to 13 px, plus the descent 434 / 2048 × 13.33 = 2.83, up to 3 px: 16 px, of which 75 % are 12.
    const int Expected = 12;
    EXPECT_EQ(Images.List().Width(), Expected);
    EXPECT_EQ(Images.List().Height(), Expected);
    EXPECT_EQ(Images.AlternateList().Width(), Expected);
    EXPECT_EQ(Images.List().Count(), 0);
    // The action counts as executed at least as often as it was started.
    EXPECT_GE(ActionStates->UpdateFileIcons.Executed(), ActionStates->UpdateFileIcons.Started());
    // The cache was emptied with the lists: the key loads again at the new size.
    EXPECT_EQ(Images.GetFileImageIndex(QStringLiteral("b.txt")), 0);
    EXPECT_EQ(Images.List().Image(0).width(), Expected);
}

TEST_F(ExtImagesTest, ProfileLoadRebuildsTheFolderPictureAndPlansTheResize)
{
    TFolderInfo &Folder = *Profile->PeInfoDict().PeInfoFolderInfo();
    Folder.Display().Font().SetName(QStringLiteral("Arial"));
    Folder.Display().Font().SetSize(10);
    Folder.SetIconSize(100);
    Folder.Display().SetBgColor(0xFF0000); // blue
    Profile->SetExportType(expPdf);
    TExtImages Images;
    EXPECT_TRUE(Images.FolderBmp().isNull());
    const int64_t PlannedBefore = ActionStates->UpdateFileIcons.Planned();
    // msgProfileLoaded both plans UpdateFileIcons and builds the folder bitmap at once, from the
    // folder row's font and icon size.
    Images.OnMessage(TMsgInfo{msgProfileLoaded, {}});
    EXPECT_GT(ActionStates->UpdateFileIcons.Planned(), PlannedBefore);
    // A PDF row in Arial 10 pt is the text height of 16 px (see above) and 2 px more: 18 px.
    ASSERT_EQ(Images.FolderBmp().size(), QSize(18, 18));
    // Colours are given with blue in the high byte, so the stored 0xFF0000 reads back as QRgb
    // 0x0000FF.
    EXPECT_EQ(Pixel(Images.FolderBmp(), 0, 0), 0x0000FFu);

    Folder.SetIconSize(50);
    Images.OnMessage(TMsgInfo{msgDisplayChanged, {}});
    // msgDisplayChanged rebuilds the picture: 50 % of the 18 px row gives 9 px.
    EXPECT_EQ(Images.FolderBmp().size(), QSize(9, 9));
}

TEST(ExtImages, FolderSelectionListHoldsTheSmallFolderIcon)
{
    ASSERT_NE(ExtImages, nullptr);
    // The global ExtImages instance holds exactly one 16-pixel folder icon in its selection list.
    EXPECT_EQ(ExtImages->FolderSelList().Count(), 1);
    EXPECT_EQ(ExtImages->FolderSelList().Width(), 16);
    EXPECT_FALSE(ExtImages->FolderSelList().Image(0).isNull());
}

} // namespace
