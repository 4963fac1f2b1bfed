#pragma once

// Profile files ("*.qnlp"): XML with the root "Quillon-Profile", written as version 5 in UTF-8 without
// declaration or indentation; files of versions 0 to 4 are read with their conversions. The serializer
// keeps a private working profile that is never reset as a whole: a value a file lacks keeps the value of
// the profile loaded or saved last in this run.
// Lengths (column widths, margins, a custom paper's size) are written in the options' length unit, which the
// file records as "Info"/"TypeUnit"; a file without that record is in millimetres. Reading converts them into
// the options' unit, so a profile prints the same whatever unit it was saved or is loaded under.

#include "QEM.RTL.Metrics.h"
#include "XmlDocument.h"

#include <QString>

#include <cstdint>
#include <memory>

class TProfile;

// The "Displays" part: one element per page element with its font, frame, colours and own values.
class TPeInfoSerializer {
public:
    TPeInfoSerializer(TProfile *ASerProfile, TXmlNode AParentNode);
    // Both do nothing when the parent element is missing.
    void Load();
    void Save();

private:
    TProfile *FSerProfile;
    TXmlNode FParentNode;
};

class TSerializer {
public:
    static constexpr int32_t CurrentVersion = 5;

    TSerializer();
    ~TSerializer();
    TSerializer(const TSerializer &) = delete;
    TSerializer &operator=(const TSerializer &) = delete;

    // Reads the file into the current profile and announces msgProfileLoaded in every case. A file
    // that cannot be read leaves the current profile as it was and shows "Das Profil konnte nicht
    // geladen werden."; a missing file changes nothing and shows nothing. True when the file was applied.
    bool Load(const QString &AFileName);
    // Why the last Load did not apply its file, translated; empty after a load that applied it or found no file.
    QString LoadError() const { return FLoadError; }
    // Writes the current profile, creating the file's folder when needed. The old file is replaced only
    // once the new one is completely written. False, with the reason in AError, when it could not be
    // written; the caller reports it.
    [[nodiscard]] bool Save(const QString &AFileName, QString *AError = nullptr);

    // The working profile (what the last load or save left in it).
    const TProfile &SerProfile() const { return *FSerProfile; }

private:
    // Converts the working profile's lengths into AUnit, the unit the current profile's are in.
    void SetWorkingUnit(TTypeUnit AUnit);
    // Fills the working profile from the file; throws on any failure.
    void ReadFile(const QString &AFileName);
    void ReadFilter(const TXmlNode &ARoot);
    void ReadSort(const TXmlNode &ARoot);
    void ReadColumns(const TXmlNode &ARoot);
    void ReadOtherSettings(const TXmlNode &ARoot);
    void ReadPage(const TXmlNode &ARoot);
    void ReadExportAndSpaces(const TXmlNode &ARoot);
    void ReadFileKind(const TXmlNode &ARoot);

    std::unique_ptr<TProfile> FSerProfile;
    // The unit the working profile's lengths are in; its built-in defaults are millimetres.
    TTypeUnit FSerUnit = typMillimeter;
    int32_t FVersion = 0;
    // The unit the lengths of the file being read are written in.
    TTypeUnit FFileUnit = typMillimeter;
    QString FLoadError;
};

extern TSerializer *Serializer;

void CreateSerializer();
void FreeSerializer();
