/*
 * Builds the property lists that each chooser offers, all filled once in the constructor.
 * CreateFilePropertyGroups makes the one shared instance, and FreeFilePropertyGroups deletes it
 * and nulls the global again. Most groups are runs of the TFileProperty enumeration, so their
 * contents follow the enum's order; the general, other, sort and filter lists are written out by
 * hand.
 */
#include "uFilePropertyGroups.h"

TFilePropertyGroups *FilePropertyGroups = nullptr;

namespace {

// Appends each enum value from AFirst to ALast inclusive, so reordering the enumeration changes
// the group; with ALast before AFirst nothing is added.
void AddRange(QList<TFileProperty> &AList, TFileProperty AFirst, TFileProperty ALast)
{
    for (int P = AFirst; P <= ALast; ++P)
        AList.append(TFileProperty(P));
}

} // namespace

TFilePropertyGroups::TFilePropertyGroups()
{
    FExifList = {sokExifDate,        sokExifCameraMake, sokExifCameraModel, sokExifArtist,      sokExifImageDescription,
                 sokExifUserComment, sokExifImageWidth, sokExifImageHeight, sokExifXResolution, sokExifYResolution,
                 sokExifFlashFired};
    // The Exif group is the hand-picked head, followed by the run from aperture value to XP title.
    AddRange(FExifList, sokExifApertureValue, sokExifXPTitle);

    AddRange(FIptcList, sokIptcObjectName, sokIptcSource);
    AddRange(FImageList, sokImageWidth, sokImageNumberOfImages);
    AddRange(FAudioList, sokAudioArtist, sokBPM);

    // The encoding start time is offered nowhere; the end time comes last.
    AddRange(FVideoList, sokVideoWidth, sokVideoTitle);
    FVideoList.append(sokVideoEncodedTime);

    AddRange(FPdfList, sokPdfVersion, sokPdfProducer);
    // The PDF times and the page count follow the run, in this order.
    FPdfList.append({sokPdfCreatedTime, sokPdfLastModifiedTime, sokPdfPageCount});

    AddRange(FDocumentList, sokDocAuthor, sokDocCharacterCount);
    AddRange(FEmailList, sokEMailMessageDate, sokEMailRecipientDomain);

    FGeneralList = {sokName,         sokNameWithoutExt,   sokPath,       sokFullPath, sokExtension,
                    sokCreationDate, sokModificationDate, sokAccessDate, sokSize,     sokPathLength,
                    sokNameLength,   sokFileAttributes};
    FOtherList = {sokNumbering, sokFileNumbering, sokFolderNumbering, sokWhiteSpace};
    FSortGeneralList = {sokName,       sokPath, sokFullPath,   sokExtension,  sokCreationDate,   sokModificationDate,
                        sokAccessDate, sokSize, sokPathLength, sokNameLength, sokFileAttributes, sokDomainName,
                        sokOwner};
    FFileFilterList = {sokNameWithoutExt,   sokPath,       sokFullPath, sokExtension,  sokCreationDate,
                       sokModificationDate, sokAccessDate, sokSize,     sokPathLength, sokNameLength,
                       sokFileAttributes,   sokDomainName, sokOwner};
    FFolderFilterList = {sokName,       sokPath,       sokFullPath,       sokCreationDate, sokModificationDate,
                         sokPathLength, sokNameLength, sokFileAttributes, sokDomainName,   sokOwner};
}

void CreateFilePropertyGroups()
{
    // A second call keeps the existing instance.
    if (!FilePropertyGroups)
        FilePropertyGroups = new TFilePropertyGroups();
}

void FreeFilePropertyGroups()
{
    delete FilePropertyGroups;
    // Nulled so that a later Create builds a fresh instance and a second Free deletes nothing.
    FilePropertyGroups = nullptr;
}
