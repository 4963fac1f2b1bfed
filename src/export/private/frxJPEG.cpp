#include "frxJPEG.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the encoder.
struct TErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

[[noreturn]] void ErrorExit(j_common_ptr AInfo)
{
    std::longjmp(reinterpret_cast<TErrorManager *>(AInfo->err)->Jump, 1);
}

// Warnings (a corrupt-data notice and the like) are of no use to anybody here.
void OutputMessage(j_common_ptr) {}

// The scanline of an image of Format_RGB32 as R, G, B bytes.
void ToRgb(const QImage &AImage, int ARow, std::vector<JSAMPLE> &ALine)
{
    const auto *Pixels = reinterpret_cast<const QRgb *>(AImage.constScanLine(ARow));
    for (int x = 0; x < AImage.width(); ++x) {
        ALine[size_t(3 * x)] = JSAMPLE(qRed(Pixels[x]));
        ALine[size_t(3 * x + 1)] = JSAMPLE(qGreen(Pixels[x]));
        ALine[size_t(3 * x + 2)] = JSAMPLE(qBlue(Pixels[x]));
    }
}

// Everything that must survive the jump back from the error handler lives outside the function that sets it.
struct TEncoder {
    jpeg_compress_struct Info{};
    TErrorManager Errors{};
    unsigned char *Buffer = nullptr;
    unsigned long Size = 0;
    std::vector<JSAMPLE> Line;

    ~TEncoder()
    {
        jpeg_destroy_compress(&Info);
        std::free(Buffer);
    }

    // No C++ object with a destructor is made between setjmp and a possible jump.
    bool Encode(const QImage &AImage, int AQuality)
    {
        Info.err = jpeg_std_error(&Errors.Base);
        Errors.Base.error_exit = ErrorExit;
        Errors.Base.output_message = OutputMessage;
        if (setjmp(Errors.Jump))
            return false;
        jpeg_create_compress(&Info);
        jpeg_mem_dest(&Info, &Buffer, &Size);
        Info.image_width = JDIMENSION(AImage.width());
        Info.image_height = JDIMENSION(AImage.height());
        Info.input_components = 3;
        Info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&Info);
        jpeg_set_quality(&Info, AQuality, TRUE);
        jpeg_start_compress(&Info, TRUE);
        while (Info.next_scanline < Info.image_height) {
            ToRgb(AImage, int(Info.next_scanline), Line);
            JSAMPROW Row = Line.data();
            jpeg_write_scanlines(&Info, &Row, 1);
        }
        jpeg_finish_compress(&Info);
        return true;
    }
};

} // namespace

QByteArray frxEncodeJPEG(const QImage &AImage, int AQuality)
{
    // The format counts rows and columns in 16 bits and reserves the top values.
    constexpr int MaxSide = 65500;
    if (AImage.isNull() || AImage.width() > MaxSide || AImage.height() > MaxSide)
        return {};
    const QImage Image =
        AImage.format() == QImage::Format_RGB32 ? AImage : AImage.convertToFormat(QImage::Format_RGB32);
    if (Image.isNull())
        return {};
    TEncoder Encoder;
    Encoder.Line.resize(size_t(3) * size_t(Image.width()));
    if (!Encoder.Encode(Image, std::clamp(AQuality, 1, 100)) || !Encoder.Buffer)
        return {};
    return QByteArray(reinterpret_cast<const char *>(Encoder.Buffer), qsizetype(Encoder.Size));
}
