/*
 * Checks the fixed property lists that the choosers offer. Each list getter is called through a
 * table of member-function pointers, and both its length and its exact order are compared with
 * expected numbers. A second test gathers every list into one set, then checks two things: a fixed
 * group of properties appears in none of them, and each property that does appear has a value
 * kind.
 */
#include "uFilePropertyGroups.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Builds the vector from the list's iterators, so each property is compared as its plain number
// and a failure prints readable integers.
std::vector<int> Ordinals(const QList<TFileProperty> &AList) { return std::vector<int>(AList.begin(), AList.end()); }

// Both ends are included: Range(80, 89) yields 10 numbers, and a first above the last yields an
// empty vector.
std::vector<int> Range(int AFirst, int ALast)
{
    std::vector<int> Result;
    for (int I = AFirst; I <= ALast; ++I)
        Result.push_back(I);
    return Result;
}

// Takes the head by value so it can append to that copy and return it.
std::vector<int> Concat(std::vector<int> AHead, const std::vector<int> &ATail)
{
    AHead.insert(AHead.end(), ATail.begin(), ATail.end());
    return AHead;
}

struct TListCase {
    const char *Name;
    // Points at a const getter that returns a reference, so the loop can call any list on whatever
    // instance it is given.
    const QList<TFileProperty> &(TFilePropertyGroups::*List)() const;
    std::vector<int> Expected;
};

TEST(FilePropertyGroups, ListsHoldTheirPropertiesInChooserOrder)
{
    ASSERT_NE(FilePropertyGroups, nullptr);
    const TListCase Cases[] = {
        {"General", &TFilePropertyGroups::GeneralList, {1, 18, 2, 3, 4, 5, 8, 11, 14, 19, 20, 17}},
        {"Exif", &TFilePropertyGroups::ExifList, Concat({53, 54, 55, 61, 62, 63, 56, 57, 58, 59, 60}, Range(65, 79))},
        {"Iptc", &TFilePropertyGroups::IptcList, Range(80, 89)},
        {"Image", &TFilePropertyGroups::ImageList, Range(90, 95)},
        {"Audio", &TFilePropertyGroups::AudioList, Range(96, 108)},
        {"Pdf", &TFilePropertyGroups::PdfList, Concat(Range(109, 115), {117, 118, 116})},
        {"Document", &TFilePropertyGroups::DocumentList, Range(119, 134)},
        {"Video", &TFilePropertyGroups::VideoList, Concat(Range(137, 149), {136})},
        {"Email", &TFilePropertyGroups::EmailList, Range(150, 157)},
        {"Other", &TFilePropertyGroups::OtherList, {175, 176, 177, 178}},
        {"FileFilter", &TFilePropertyGroups::FileFilterList, {18, 2, 3, 4, 5, 8, 11, 14, 19, 20, 17, 21, 22}},
        {"FolderFilter", &TFilePropertyGroups::FolderFilterList, {1, 2, 3, 5, 8, 19, 20, 17, 21, 22}},
        {"SortGeneral", &TFilePropertyGroups::SortGeneralList, {1, 2, 3, 4, 5, 8, 11, 14, 19, 20, 17, 21, 22}},
    };
    // Matched to Cases by index, so a wrong length is reported apart from a wrong order. For
    // example, Exif is 11 listed numbers plus Range(65, 79), 15 more, giving 26.
    const size_t Sizes[] = {12, 26, 10, 6, 13, 10, 16, 14, 8, 4, 13, 10, 13};
    for (size_t I = 0; I < std::size(Cases); ++I) {
        // Tags every failure in this pass with the case's name.
        SCOPED_TRACE(Cases[I].Name);
        const QList<TFileProperty> &List = (FilePropertyGroups->*Cases[I].List)();
        EXPECT_EQ(size_t(List.size()), Sizes[I]);
        EXPECT_EQ(Ordinals(List), Cases[I].Expected);
    }
}

TEST(FilePropertyGroups, SomePropertiesAreNeverOffered)
{
    // Builds its own instance instead of using the global one that the first test checks.
    const TFilePropertyGroups Groups;
    std::set<TFileProperty> Offered;
    for (const QList<TFileProperty> *List :
         {&Groups.ExifList(), &Groups.IptcList(), &Groups.ImageList(), &Groups.AudioList(), &Groups.VideoList(),
          &Groups.PdfList(), &Groups.DocumentList(), &Groups.EmailList(), &Groups.GeneralList(), &Groups.OtherList(),
          &Groups.FileFilterList(), &Groups.FolderFilterList(), &Groups.SortGeneralList()})
        Offered.insert(List->begin(), List->end());
    // These properties must be absent from every list above.
    for (TFileProperty P : {sokNone, sokCreationTime, sokFileCount, sokFolderCount, sokExifCopyright,
                            sokVideoEncodedStartTime, sokIsFile, sokCurrentName, sokNewTextEncoding, sokData1})
        EXPECT_EQ(Offered.count(P), 0u) << GetPropertyName(P).toStdString();
    // Every property that some list offers must have a value kind other than pvkNone.
    for (TFileProperty P : Offered)
        EXPECT_NE(GetPropertyValueKind(P), pvkNone) << GetPropertyName(P).toStdString();
}

} // namespace
