#pragma once

// The IPTC-IIM block of a picture as the file stores it: every item in file order, repeated
// datasets included (a general metadata library keeps only the first item of a dataset that the
// standard does not let repeat, while pictures in the wild do repeat them and the last one counts).

#include <QByteArray>
#include <QList>

class QIODevice;

struct TIptcItem {
    int Record = 0;  // 1 envelope, 2 application, ...
    int Dataset = 0; // the dataset number inside its record
    QByteArray Bytes;
};

// The items of an IIM block: each starts with the tag marker 0x1C, its record and dataset numbers and
// its length (two bytes, or the extended form). Reading stops at the first byte that is no marker or
// at an item that would run past the block; the items before it stay.
QList<TIptcItem> SplitIptcBlock(const QByteArray &ABlock);

// The IIM block inside Photoshop image resources ("8BIM" resource 0x0404); empty when there is none.
QByteArray IptcBlockOfPhotoshopResources(const QByteArray &AResources);

// The Photoshop image resources of a JPEG: the data of its APP13 "Photoshop 3.0" segments before the
// scan, joined. Empty when the device holds no JPEG or no such segment.
QByteArray JpegPhotoshopResources(QIODevice &ADevice);
