#pragma once

// One frame of an ID3v2 tag: its header, the flags that decide whether its data can be read, and the
// texts of text and comment frames. Only reading; the frame kinds are those the audio values use.

#include <QByteArray>
#include <QString>

class QIODevice;

// The frame kinds the audio values come from.
enum TFrameIDs {
    IDv2_UNKNOWN,
    IDv2_ARTIST,
    IDv2_TITEL,
    IDv2_ALBUM,
    IDv2_YEAR,
    IDv2_GENRE,
    IDv2_TRACK,
    IDv2_COMPOSER,
    IDv2_BANDACCOMPANIMENT,
    IDv2_PARTOFASET,
    IDv2_COMMENT
};

// The ID of a frame kind in tags of version 2.2, 2.3 and 2.4.
struct TID3v2FrameDescriptionData {
    const char *IDv2;
    const char *IDv3;
    const char *IDv4;
};

// The ID a frame kind has in a tag of the major version (2, 3 or 4); empty for IDv2_UNKNOWN.
QByteArray FrameIDString(TFrameIDs AID, int AMajorVersion);

// Whether the bytes are a frame ID of the major version: 3 characters (version 2.2) or 4, each a digit
// 0-9 or a capital A-Z.
bool IsValidFrameID(const QByteArray &AID, int AMajorVersion);

// Undoes the unsynchronisation scheme: every 0x00 that directly follows a 0xFF is dropped, and the
// scan goes on after the dropped byte (FF 00 00 gives FF 00).
QByteArray RemoveUnsynchronisation(const QByteArray &AData);

// A 4-byte number of 7 bits per byte, most significant first.
quint32 SyncSafeToInt(const char *ABytes);

class TID3v2Frame final {
public:
    // A frame read from a tag of major version AVersion, whose ID AIDString was read already.
    TID3v2Frame(const QByteArray &AIDString, int AVersion);

    // Reads the rest of the header and the data from the stream, which stands after the frame's ID.
    // False when the header or the data would run past the end of the stream; nothing is allocated
    // then.
    bool ReadFromStream(QIODevice &AStream);

    // The text of a text frame; several values of one frame stay in one text, separated by zero
    // characters. Empty when the frame's data cannot be read or its encoding is unknown.
    QString GetText() const;
    // Language, description and text of a comment frame; all empty when the data is too short.
    void GetCommentsLyrics(QString &ALanguage, QString &ADescription, QString &AText) const;

    const QByteArray &IDString() const { return fIDString; }
    TFrameIDs ID() const { return fID; }
    // False when the frame's flags make its data unreadable (compressed, encrypted or unknown flags).
    bool Parsable() const { return fParsable; }
    const QByteArray &Data() const { return fData; }
    quint8 GroupID() const { return fGroupID; }

private:
    int fVersion;
    QByteArray fIDString;
    TFrameIDs fID = IDv2_UNKNOWN;
    QByteArray fHeader;
    QByteArray fData;
    quint8 fGroupID = 0;
    QByteArray fDataLength;
    bool fParsable = false;
};
