#include "uStartUpSteps.h"

#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.Translation.h"
#include "frmFolderSelection.h"
#include "frmMain.h"
#include "modData.h"
#include "uActionHandler.h"
#include "uMessages.h"
#include "uModelRequests.h"
#include "uParamManager.h"
#include "uPaths.h"
#include "uProfile.h"
#include "uProfileHistory.h"
#include "uStyler.h"
#include "uUser.h"

#include <QWidget>

void InitStyler()
{
    TStyler *Styler = dmData ? dmData->Styler() : nullptr;
    if (!Styler)
        return;
    Styler->SetMainPagerStyler(FormMain ? FormMain->AdvOfficePagerOfficeStyler1 : nullptr);
    Styler->SetColorStyle(Styler->ColorStyle());
}

void LoadSettingsAndDefaultProfile()
{
    if (dmData && dmData->Styler())
        dmData->Styler()->UpdateDialogs();
    // The forms were built at the screen's scale already.
    Settings->Load();
    // The options come before the default profile: its lengths are read into the options' length unit, and
    // the built-in defaults the profile holds until then are millimetres.
    Options->Load();
    if (Profile)
        Profile->ConvertLengths(typMillimeter, Options->TypeUnit());
    TPathes Pathes;
    GetPathes(Pathes);
    ProfileHistory->SetLastProfileName(Pathes.OfFile.DefaultProfile);
    LoadProfileFile(Pathes.OfFile.DefaultProfile);
}

void SaveSettingsAndOptions()
{
    if (ParamManager->ParamType() == ptCmdMode)
        return;
    if (FormFolderSelection)
        FormFolderSelection->StoreLayout();
    Settings->Save();
    Options->Save();
}

void InitApplication()
{
    // The options were read with the settings (LoadSettingsAndDefaultProfile).
    LanguageManager->Load(GetExeFolder() + QStringLiteral("languages.xml"));
    LanguageManager->SetLanguage(Options->LanguageType());
    LanguageManager->AddControlProperties();
    // Command mode binds the media library only when a listed file needs it.
    const QString MediaLibrary = GetExeFolder() + QStringLiteral("libmediainfo.so.0");
    if (ParamManager && ParamManager->ParamType() == ptCmdMode)
        TMetaInfo::LoadVideoDLLOnFirstUse(MediaLibrary);
    else
        TMetaInfo::LoadVideoDLL(MediaLibrary);
    Messenger->InformReceivers(msgLanguageChanged);
    Messenger->InformReceivers(msgOptionsChanged);
    Messenger->InformReceivers(msgAdjustLayout);
    ActionHandler->StartTimer();
}

void RegisterColumnCaptionTexts()
{
    LanguageManager->Add(QStringLiteral("Größe"));
    LanguageManager->Add(QStringLiteral("Typ"));
    LanguageManager->Add(QStringLiteral("Name ohne Endung"));
}

void StoreMainWindowPlacement(QWidget *AWindow)
{
    if (!Settings || !AWindow)
        return;
    TMainWindowValues &Values = Settings->MainWindow;
    Values.WindowState = AWindow->isMaximized() ? wsMaximized : AWindow->isMinimized() ? wsMinimized : wsNormal;
    if (Values.WindowState == wsNormal) {
        const QRect Frame = AWindow->frameGeometry();
        Values.Left = Frame.left();
        Values.Top = Frame.top();
        Values.Width = Frame.width();
        Values.Height = Frame.height();
    }
}
