#include "QEM.RTL.Meta.Audio.h"

#include "QEM.RTL.Translation.h"

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Interpret",
                                  "Album",
                                  "Titel",
                                  "Jahr",
                                  "Kommentar",
                                  "Track",
                                  "Genre",
                                  "Bitrate",
                                  "Album-Interpret",
                                  "Komponist",
                                  "CD-Nummer",
                                  "Anfangsbuchstabe - Interpret",
                                  "Anfangsbuchstabe - Album-Interpret"};

} // namespace

void TAudioInfo::LoadFromFile(void *ADLLHandle, const QString &AFileName)
{
    Reset();
    Q_UNUSED(ADLLHandle);
    Q_UNUSED(AFileName);
}

void CreateAudioInfoUnit() { RegisterTexts(CTexts); }
