/*
 * Creates and frees the program's global instances by walking one table of rows, each a name with
 * a create and a free routine. Creation runs the rows top to bottom and freeing runs them bottom
 * to top, so each instance is freed before the ones it was built on. Rows that only register texts
 * have no free routine and are skipped when freeing. A file-local flag makes a repeated call of
 * either routine do nothing until the other one has run.
 */
#include "uGlobals.h"

#include "QEM.RTL.AppState.h"
#include "QEM.RTL.CSV.h"
#include "QEM.RTL.Client.Connections.h"
#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Filter.Utils.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.Translation.h"
#include "frmExplorerFavorites.h"
#include "frxExportFile.h"
#include "frxExportHTML.h"
#include "frxExportXLS.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uControlTexts.h"
#include "uDisplay.h"
#include "uExtensionImages.h"
#include "uFilePropertyGroups.h"
#include "uFolderHistory.h"
#include "uHints.h"
#include "uIOInfo.h"
#include "uMessages.h"
#include "uParamManager.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uProfileHistory.h"
#include "uReportUtils.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uStartUpSteps.h"
#include "uTemplates.h"
#include "uUser.h"
#include "uWidthCalculator.h"

namespace {

struct TGlobalSlot {
    const char *Name;
    void (*Create)();
    // Null for rows with nothing to undo, such as the text registrations; the freeing loop skips
    // them.
    void (*Free)();
};

// One row per global instance, in the start-up order; receiver orders on the bus and the scheduler follow
// this table.
// A unit without a global instance registers its German texts with a row {"<Unit> texts", Register<Unit>Texts,
// nullptr} right after the unit's place in this order.
const TGlobalSlot GSlots[] = {
    {"Messenger", CreateMessenger, FreeMessenger},
    {"LanguageManager", CreateLanguageManager, FreeLanguageManager},
    {"FileProperties texts", RegisterFilePropertiesTexts, nullptr},
    {"Filter.Utils texts", RegisterFilterUtilsTexts, nullptr},
    {"Meta.Date texts", RegisterDateTexts, nullptr},
    {"Meta.Fifo texts", RegisterFifoTexts, nullptr},
    {"MessageDialog texts", RegisterMessageDialogTexts, nullptr},
    {"ZyqLvButton texts", RegisterLvButtonTexts, nullptr},
    {"ZyqEdit texts", RegisterEditTexts, nullptr},
    {"ZYQFilter texts", RegisterFilterTexts, nullptr},
    {"ActionStates", CreateActionStates, FreeActionStates},
    {"ActionHandler", CreateActionHandler, FreeActionHandler},
    {"MetaReaders", CreateMetaReaders, FreeMetaReaders},
    {"ExportFile texts", RegisterExportFileTexts, nullptr},
    {"CSV texts", RegisterCsvTexts, nullptr},
    {"ExportHTML texts", RegisterHTMLExportTexts, nullptr},
    {"FastReport.Export texts", RegisterFastReportExportTexts, nullptr},
    {"ExportXLS texts", RegisterXlsExportTexts, nullptr},
    {"FilePropertyGroups", CreateFilePropertyGroups, FreeFilePropertyGroups},
    {"DisplayFormatter", CreateDisplayFormatter, FreeDisplayFormatter},
    {"PeInfo texts", RegisterPeInfoTexts, nullptr},
    {"ReportHelper", CreateReportHelper, FreeReportHelper},
    {"WidthCalculator", CreateWidthCalculator, FreeWidthCalculator},
    {"ColumnCatalog", CreateColumnCatalog, FreeColumnCatalog},
    {"ExtImages", CreateExtImages, FreeExtImages},
    {"FolderHistory", CreateFolderHistory, FreeFolderHistory},
    {"ExplorerFavorites", CreateExplorerFavorites, FreeExplorerFavorites},
    {"Metrics texts", RegisterMetricsTexts, nullptr},
    {"FastReport.Page texts", RegisterFastReportPageTexts, nullptr},
    {"Options", CreateOptions, FreeOptions},
    {"Settings", CreateSettings, FreeSettings},
    {"IOReader", CreateIOReader, FreeIOReader},
    {"BookingLock", CreateBookingLock, FreeBookingLock},
    {"SourceInfoRoot", CreateSourceInfoRoot, FreeSourceInfoRoot},
    {"Planner", CreatePlanner, FreePlanner},
    {"Profile", CreateProfile, FreeProfile},
    {"ParamManager", CreateParamManager, FreeParamManager},
    {"Serializer", CreateSerializer, FreeSerializer},
    {"ProfileHistory", CreateProfileHistory, FreeProfileHistory},
    {"Templates", CreateTemplates, FreeTemplates},
    {"StartUpSteps texts", RegisterColumnCaptionTexts, nullptr},
    {"Client.Connections texts", RegisterClientConnectionsTexts, nullptr},
    {"Hints texts", RegisterHintTexts, nullptr},
};

// True between a completed create and the next free, so neither routine runs twice in a row.
bool GCreated = false;

} // namespace

void CreateGlobalInstances()
{
    if (GCreated)
        return;
    // The destroying state is cleared first, so a create that follows an earlier shutdown, which
    // the main routine begins by setting the state to true, starts with it off again.
    SetApplicationDestroying(false);
    for (const TGlobalSlot &Slot : GSlots)
        if (Slot.Create)
            Slot.Create();
    // The flag is set only after every row has run, so a create routine that throws leaves it
    // false, and a later free then does nothing.
    GCreated = true;
}

void FreeGlobalInstances()
{
    if (!GCreated)
        return;
    // Reverse iteration over the array frees the last row created first: Hints texts,
    // Client.Connections texts and StartUpSteps texts have no free routine, so Templates comes
    // first, then ProfileHistory, and so on back to Messenger.
    for (auto It = std::rbegin(GSlots); It != std::rend(GSlots); ++It)
        if (It->Free)
            It->Free();
    // Cleared afterwards, so a following create runs the whole table again.
    GCreated = false;
}
