/*
 * Exports the module's single entry point, which gives the program one static table of function
 * pointers for the picture, PDF, ZIP and compound-file readers. The table opens with a version
 * number and its own size, so a caller can check both before it uses any slot. The first call also
 * runs the one-time set-up of the picture and compound libraries, so the table must be fetched
 * before any of its functions is called.
 */
#include "ReaderLibraries.h"

#include <mutex>

extern "C" __attribute__((visibility("default"))) const TReaderFunctions *QuillonReaderFunctions()
{
    using namespace Readers;
    // Aggregate initialization fills the fields in order, so this list must follow the declaration
    // of TReaderFunctions slot by slot.
    static const TReaderFunctions CFunctions{CReaderFunctionsVersion,
                                             sizeof(TReaderFunctions),
                                             PictureReadFile,
                                             PictureReadBytes,
                                             PdfOpenFile,
                                             PdfOpenMemory,
                                             PdfClose,
                                             PdfInformation,
                                             PdfPageCount,
                                             ZipOpenFile,
                                             ZipOpenMemory,
                                             ZipClose,
                                             ZipContains,
                                             ZipRead,
                                             CompoundOpenFile,
                                             CompoundOpenMemory,
                                             CompoundRelease,
                                             CompoundIsStorage,
                                             CompoundName,
                                             CompoundChildCount,
                                             CompoundChildName,
                                             CompoundChild,
                                             CompoundChildByName,
                                             CompoundSize,
                                             CompoundReadAll,
                                             CompoundBuild,
                                             CompoundCopyStorage};
    // The libraries' one-time set-up, before the first file reaches them (the XMP parser's is not
    // thread-safe, so it must not wait for two readers to meet).
    static std::once_flag Once;
    // A second thread that calls while set-up is running waits in call_once until it finishes, so
    // no caller gets the table before both libraries are ready.
    std::call_once(Once, [] {
        InitPictureLibrary();
        InitCompoundLibrary();
    });
    return &CFunctions;
}
