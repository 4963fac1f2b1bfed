#pragma once

// JPEG encoding of the pictures a PDF embeds, through libjpeg.

#include <QByteArray>

class QImage;

// The image as a baseline JPEG file (RGB, eight bits per component) of the given quality (1 to 100). Empty when
// the image is empty, larger than the format allows, or the encoder fails; nothing is ever written elsewhere.
QByteArray frxEncodeJPEG(const QImage &AImage, int AQuality);
