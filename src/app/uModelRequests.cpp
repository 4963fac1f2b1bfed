/*
 * Thin entry points from the window into the model; each checks that the global or page it needs
 * exists and otherwise fails quietly.
 */
#include "uModelRequests.h"

#include "frmPreviewFR.h"
#include "uActionHandler.h"
#include "uMessages.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uUser.h"

void RequestReportUpdate()
{
    // Abort comes first, so the running build stops before the new one is planned.
    Messenger->InformReceivers(msgAbortReport);
    ActionStates->GenerateReport.MarkAsPlanned();
}

bool ExportCurrentReport(const QString &AFileName, TReportGenerator::TOutputTarget ATarget,
                         TExistingExportFile AExisting, const TReportGenerator::TExportDone &ADone)
{
    if (!FormPreviewFR || !FormPreviewFR->ReportGenerator()) {
        // ADone hears the failure at once too, with an empty second argument.
        if (ADone)
            ADone(false, {});
        return false;
    }
    return FormPreviewFR->ReportGenerator()->ExportReport(AFileName, ATarget, AExisting, ADone);
}

bool LoadProfileFile(const QString &AFileName) { return Serializer && Serializer->Load(AFileName); }

void BookFolders(const QStringList &AFolders)
{
    if (Planner)
        Planner->BookAddItems(AFolders);
}

void SetRealtimePreview(bool AValue)
{
    if (Settings)
        Settings->SetRealtimePreview(AValue);
}
