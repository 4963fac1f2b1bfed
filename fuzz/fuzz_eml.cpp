// The Internet mail parser on a file held in memory: lines, header blocks, encoded words, the multipart
// walk and the bodies' transfer encodings, then the header values the e-mail reader asks for.

#include "QEM.RTL.Meta.Email.h"
#include "smmsg.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv)
{
    static QCoreApplication App(*AArgc, *AArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TSMEMLFile Message;
    Message.LoadFromStream(Bytes);
    TEmailInfo Info;
    Info.LoadFromMessage(Message);
    for (int I = 0; I < Message.GetAttachmentCount(); ++I)
        TMSGProperties::AttachmentKind(*Message.GetAttachment(I));
    Message.GetBody();
    Message.GetHTMLBody();
    TSMEMLFile::DecodeEncodedWords(QString::fromLatin1(Bytes));
    return 0;
}
