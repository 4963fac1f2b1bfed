// The Outlook message parser on a compound file held in memory: the storage walk with its containers,
// text and fixed-size streams, properties streams and embedded objects, then the header values.

#include "CompoundFile.h"
#include "QEM.RTL.Meta.Email.h"
#include "smmsg.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// libgsf loses a few directory entries of some damaged files while it refuses them; that is the
// library's leak, not one of the parser's. Telling it by its module needs full stacks through glib.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char *__lsan_default_suppressions() { return "leak:libgsf-1.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv)
{
    static QCoreApplication App(*AArgc, *AArgv);
    InitCompoundFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TSMMSGFile Message;
    try {
        Message.LoadFromStream(Bytes);
    } catch (const ESMMessageError &) {
        return 0;
    }
    TEmailInfo Info;
    Info.LoadFromMessage(Message);
    for (int I = 0; I < Message.GetAttachmentCount(); ++I)
        TMSGProperties::AttachmentKind(*Message.GetAttachment(I));
    return 0;
}
