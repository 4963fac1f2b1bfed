/*
 * Reads a WMA file's ASF header and turns its attributes into tag texts. ReadWMAProperty reads the
 * header once and copies its stream fields. It fills the property's own Tag and returns the
 * attribute list to the caller. ReadTagsData rebuilds a TTagsData from that list under the unit's
 * lock. TakeAttributes is the shared step: names are compared in capitals, string attributes fill
 * fields through a table of member pointers, and picture and synchronised-lyrics attributes are
 * counted.
 */
#include "WMATagIO.h"

#include "QEM.RTL.Meta.Base.h"

#include <mutex>

namespace {

// Created and freed by the unit functions at the end of this file. Its lock serialises
// ReadTagsData.
TMetaReaderUnit GUnit;

// The tag texts of the string attributes, by their names in capitals.
void TakeAttributes(const Asf::TAttributeList &AAttributes, TTagsData &ATags)
{
    const struct {
        const char *Name;
        QString TTagsData::*Field;
    } CStrings[] = {{"TITLE", &TTagsData::Title},
                    {"AUTHOR", &TTagsData::Author},
                    {"WM/ALBUMTITLE", &TTagsData::Album},
                    {"WM/YEAR", &TTagsData::Year},
                    {"WM/TRACKNUMBER", &TTagsData::Track},
                    {"WM/GENRE", &TTagsData::Genre},
                    {"DESCRIPTION", &TTagsData::Comments},
                    {"COPYRIGHT", &TTagsData::CopyRight},
                    {"WM/ALBUMARTIST", &TTagsData::AlbumArtist},
                    {"WM/COMPOSER", &TTagsData::Composer},
                    {"WM/PARTOFSET", &TTagsData::DiscNumber},
                    {"WM/ENCODEDBY", &TTagsData::Encoder},
                    {"WM/AUTHORURL", &TTagsData::Url},
                    {"WM/LYRICS", &TTagsData::Lyrics}};
    for (const Asf::TAttribute &Attribute : AAttributes.Items) {
        // An upper-case copy, so "WM/AlbumTitle" matches "WM/ALBUMTITLE".
        QString Name = Attribute.Name;
        for (QChar &C : Name)
            C = C.toUpper();
        if (Attribute.Type == Asf::atString) {
            for (const auto &String : CStrings) {
                if (Name == QLatin1String(String.Name)) {
                    // The first matching table entry wins. A later attribute with the same name
                    // overwrites the text.
                    ATags.*String.Field = Attribute.Text();
                    break;
                }
            }
        } else if (Attribute.Type == Asf::atBinary) {
            if (Name == QLatin1String("WM/PICTURE"))
                ++ATags.NumPictures;
            else if (Name == QLatin1String("WM/LYRICS_SYNCHRONISED"))
                ++ATags.NumSyncLyrics;
        }
    }
}

} // namespace

bool ReadWMAProperty(QIODevice &ADevice, TWMAProperty &AProperty, Asf::TAttributeList &AAttributes)
{
    const Asf::THeader Header = Asf::ReadHeader(ADevice);
    // Starts from defaults, so fields the header does not set stay at their initial values, for
    // example an empty Version.
    AProperty = TWMAProperty();
    AProperty.Valid = Header.Valid;
    AProperty.Filesize = Header.FileSize;
    AProperty.HeaderSize = Header.HeaderSize;
    AProperty.CodecID = Header.CodecID;
    AProperty.Channels = Header.Channels;
    AProperty.SampleRate = Header.SampleRate;
    AProperty.Bitrate = Header.Bitrate;
    AProperty.BitsPerSample = Header.BitsPerSample;
    AProperty.Seekable = Header.Seekable;
    AProperty.Duration = Header.Duration;
    AProperty.VBR = Header.VBR;
    TakeAttributes(Header.Attributes, AProperty.Tag);
    AAttributes = Header.Attributes;
    // Returns whether the header was walked, not whether the stream values are plausible. Callers
    // check Valid separately.
    return Header.Walked;
}

bool ReadTagsData(const Asf::TAttributeList &AAttributes, TTagsData &ATags)
{
    const std::lock_guard Lock(GUnit.Lock());
    // Without this reset, the picture and lyrics counts would add to those of an earlier read.
    ATags = TTagsData();
    TakeAttributes(AAttributes, ATags);
    return AAttributes.Complete;
}

void CreateWMATagIOUnit() { GUnit.Create(); }

void FreeWMATagIOUnit() { GUnit.Free(); }
