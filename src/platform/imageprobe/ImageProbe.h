#pragma once

// A small reader of picture headers: pixel size, resolution, bits per sample, samples per pixel and
// the number of images, without decoding a single pixel. The format is recognised by the content;
// the file name is only a hint for the two formats that carry no signature (TGA, and WMF without
// the placeable header).
//
// What the probe answers, per format (resolutions in dots per inch, rounded to whole numbers; a
// resolution the file does not state is 0, and the caller decides what to show for it):
//
// | format    | size                         | resolution                                 | bits x samples            |
// images            |
// |-----------|------------------------------|--------------------------------------------|---------------------------|-------------------|
// | JPEG      | first SOFn frame (as stored, | JFIF density (unit 1 dpi, unit 2 dots per  | precision x components    |
// 1                 | |           | 0 included)                  | cm x 2.54); else EXIF IFD0 X/YResolution   | (24
// RGB, 8 grey, 32 CMYK) |                   | |           |                              | with its ResolutionUnit | |
// | | PNG       | IHDR                         | pHYs with unit 1: pixels per metre x 0.0254| bit depth x channels of
// | 1                 | |           |                              |                                            | the
// colour type (palette 1)|                  | | GIF       | logical screen               | 0 | colour-table bits x 1 |
// image descriptors | | BMP       | info header (top-down: abs.) | X/YPelsPerMeter x 0.0254                   |
// biBitCount (24 = 8 x 3)   | 1                 | | ICO, CUR  | first directory entry        | 0 | first image's bit
// count   | directory entries | |           | (0 stands for 256)           | | (its PNG or DIB header)   | | | TIFF |
// first IFD                    | X/YResolution with ResolutionUnit (2 inch, | BitsPerSample[0] x        | IFDs in the
// chain | |           |                              | 3 cm; 1 "none" gives 0)                    | SamplesPerPixel | |
// | TGA       | header                       | 0                                          | pixel depth x 1           |
// 1                 | | PNM, PAM  | header (P1-P7)               | 0                                          | 1, 8 or
// 16 (by maxval) x  | 1                 | |           |                              | | 1 or 3 (PAM: DEPTH)       | |
// | JP2       | ihdr box                     | res box (resc, else resd), per metre       | (bpc & 0x7f) + 1 x NC     |
// 1                 | | J2K       | SIZ marker (extent - offset) | 0                                          | (Ssiz &
// 0x7f) + 1 x Csiz  | 1                 | | EMF       | rclBounds (inclusive)        | reference device pixels /
// millimetres      | 8 x 3 (drawn as RGB)      | 1                 | | WMF       | placeable: bounding box at   | 96 |
// 8 x 3                     | 1                 | |           | 96 dpi; else SetWindowExt    | 0 | | |
//
// The TIFF IFD chain (also the one inside a JPEG's EXIF block) is followed with a guard against
// loops and against absurd lengths. The probe never reads outside the data it is given (every
// read is bounds-checked, offsets are 64-bit) and never allocates by a size taken from the file.
// A file whose header is cut short, or whose values are impossible (a size of 0 where the format
// needs one, a negative offset), is not recognised; values that come after the main header (the
// image count, a resolution) keep what was read before a later part of the file turned out bad.

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;

enum TImageFormat {
    ifUnknown,
    ifJpeg,
    ifPng,
    ifGif,
    ifBmp,
    ifIco,
    ifCur,
    ifTiff,
    ifTga,
    ifPnm,
    ifJp2,
    ifJ2k,
    ifEmf,
    ifWmf
};

struct TImageHeader {
    TImageFormat Format = ifUnknown;
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t DpiX = 0; // 0: not stated
    uint32_t DpiY = 0;
    uint32_t BitsPerSample = 0;
    uint32_t SamplesPerPixel = 0;
    uint32_t ImageCount = 0;

    uint32_t BitDepth() const { return BitsPerSample * SamplesPerPixel; }
};

// Reads the header from a random-access device (a file or a buffer), the data starting at position 0. The
// name only hints TGA and non-placeable WMF. False when the content is no format the probe knows.
bool ProbeImage(QIODevice &ADevice, const QString &AFileNameHint, TImageHeader &AHeader);
bool ProbeImageBytes(const QByteArray &AData, const QString &AFileNameHint, TImageHeader &AHeader);
bool ProbeImageFile(const QString &AFileName, TImageHeader &AHeader);

// The length of a JPEG's head up to the start of its first scan: every header and metadata segment
// lies inside it. 0 when the bytes end before the scan, -1 when they are no JPEG or its segments
// are broken.
qint64 JpegHeadLength(const QByteArray &AData);
