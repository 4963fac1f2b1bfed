#pragma once

// Compound files written by libgsf for tests: streams given by their path of storage names, joined by
// "/" ("__recip_version1.0_#00000000/__substg1.0_0037001F"); storages are made as the paths need them.

#include "PropertySet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

struct TCompoundStream {
    QString Path;
    QByteArray Data;
};

QByteArray MakeCompoundFile(const QList<TCompoundStream> &AStreams);
bool WriteCompoundFile(const QString &AFileName, const QList<TCompoundStream> &AStreams);

// A property-set stream with one section, built byte by byte: values in the order they are added.
class TPropertySetBytes {
public:
    explicit TPropertySetBytes(const TFormatId &AFormatId = CFormatIdSummaryInformation) : FFormatId(AFormatId) {}

    TPropertySetBytes &Int16(uint32_t AId, int16_t AValue);
    TPropertySetBytes &Int32(uint32_t AId, int32_t AValue);
    TPropertySetBytes &FileTime(uint32_t AId, uint64_t AValue);
    // VT_LPSTR: the bytes and a terminating NUL.
    TPropertySetBytes &String8(uint32_t AId, const QByteArray &ABytes);
    // VT_LPWSTR: UTF-16LE characters and a terminating NUL.
    TPropertySetBytes &String16(uint32_t AId, const QString &AText);
    // Any value: its type, two bytes of padding and the data as given.
    TPropertySetBytes &Typed(uint32_t AId, uint16_t AType, const QByteArray &AData);

    QByteArray Bytes() const;
    // Where the first value's type lies in Bytes() and where the section begins.
    static constexpr int CSectionOffset = 48;

private:
    struct TEntry {
        uint32_t Id;
        QByteArray Value;
    };
    TFormatId FFormatId;
    QList<TEntry> FEntries;
};

// Little-endian bytes of a number.
QByteArray LittleEndian16(uint16_t AValue);
QByteArray LittleEndian32(uint32_t AValue);
QByteArray LittleEndian64(uint64_t AValue);
