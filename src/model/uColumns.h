#pragma once

// The report's columns: one column per file property in the report's order, the catalogue of every
// column that can be added (by group), the widths in the options' length unit and the check whether
// the columns fit on the printable page.

#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Metrics.h"
#include "uMessages.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TVertDirection : int { vdUp, vdDown };

// Value names as stored in profiles ("taLeftJustify", ...); reading ignores case.
QString GetAlignmentName(TAlignment AAlignment);
TAlignment AlignmentFromName(const QString &AName, bool *AOk = nullptr);

// The width the column width calculator computed for a property, in report units (0 when none).
// The calculator installs its lookup when it is created and removes it (nullptr) when it is freed;
// without one every computed width is 0.
using TCalculatedWidthSource = double (*)(TFileProperty AKind);
void SetCalculatedWidthSource(TCalculatedWidthSource ASource);

// The default column caption of a property in the current language.
QString GetDefaultColumnCaption(TFileProperty AKind);

class TColumnInfo {
    Q_GADGET
    Q_PROPERTY(QString CatName READ CatName WRITE SetCatName)
    Q_PROPERTY(int CatID READ CatID WRITE SetCatID)
    Q_PROPERTY(TFileProperty Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QString CustomCaption READ CustomCaption WRITE SetCustomCaption)
    Q_PROPERTY(bool AutoWidth READ AutoWidth WRITE SetAutoWidth)

public:
    // The empty values: no group, sokNone, width 100, left-aligned, no automatic width, no caption.
    TColumnInfo();
    // A catalogue entry.
    TColumnInfo(const QString &ACatName, int32_t AWidth, TFileProperty AKind, int32_t ACatID);
    // A new column for a property, with the property's default width and alignment.
    explicit TColumnInfo(TFileProperty AKind);
    TColumnInfo(const TColumnInfo &AInfo) = default;
    TColumnInfo &operator=(const TColumnInfo &AInfo) = default;

    // The German caption of the catalogue group the column came from; empty for a profile column.
    QString CatName() const { return FCatName; }
    void SetCatName(const QString &AValue) { FCatName = AValue; }
    int32_t CatID() const { return FCatID; }
    void SetCatID(int32_t AValue) { FCatID = AValue; }
    TFileProperty Kind() const { return FKind; }
    void SetKind(TFileProperty AValue) { FKind = AValue; }
    // In the options' length unit.
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t AValue) { FWidth = AValue; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue) { FAlignment = AValue; }
    QString CustomCaption() const { return FCustomCaption; }
    void SetCustomCaption(const QString &AValue) { FCustomCaption = AValue; }
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool AValue) { FAutoWidth = AValue; }

    // The typed caption, else the default one (empty for the white-space column).
    QString Caption() const;
    // In report units: the computed width for an automatic column or any column of a CSV profile,
    // else Width converted from the options' unit.
    double WidthAsExtended() const;
    // The width text of the column layout page: the width, or "Auto (" + computed millimetres + ")".
    QString GetWidthColumnCaption() const;
    QString GetHAlignAsString() const;

    static QString GetHAlignAsString(TAlignment AAlignment);
    static int32_t GetDefaultWidth(TFileProperty AKind);
    static TAlignment GetDefaultHAlign(TFileProperty AKind);
    static QString GetDefaultCaption(TFileProperty AKind);

private:
    bool UsesCalculatedWidth() const;

    QString FCatName;
    int32_t FCatID = 0;
    int32_t FWidth = 100;
    TFileProperty FKind = sokNone;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoWidth = false;
    QString FCustomCaption;
};

// An ordered list of columns that owns them. Every list re-checks the current profile's column
// widths when something that changes them is announced on the bus.
class TColumnInfoList {
public:
    class TNotifier : public IReceiveMessages {
    public:
        TNotifier();
        ~TNotifier();
        TNotifier(const TNotifier &) = delete;
        TNotifier &operator=(const TNotifier &) = delete;
        void OnMessage(const TMsgInfo &AMsg) override;
    };

    TColumnInfoList();
    ~TColumnInfoList();
    TColumnInfoList(const TColumnInfoList &) = delete;
    TColumnInfoList &operator=(const TColumnInfoList &) = delete;

    int Count() const { return int(FItems.size()); }
    TColumnInfo *Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }

    // Appends a new column for the property (duplicates allowed) and returns it.
    TColumnInfo *Add(TFileProperty AKind);
    TColumnInfo *Add(std::unique_ptr<TColumnInfo> AInfo);
    // Deletes the last column of that property, if any.
    void Remove(TFileProperty AKind);
    void Delete(int AIndex);
    void Clear();
    // Moves the column one place towards the front (vdUp) or the end (vdDown); the target must exist.
    void MoveItem(int AIndex, TVertDirection ADirection);
    // Empties this list and appends a copy of every column of AList, in order.
    void Assign(const TColumnInfoList &AList);

    bool ContainsFileProperty(TFileProperty AKind) const;
    // The first column of that property, or nullptr.
    TColumnInfo *FindColumn(TFileProperty AKind) const;

    // Sum of the columns' report widths, in report units.
    double GetTotalColumnsWidth() const;
    int64_t GetColumnsWidthAsPx() const;
    double GetColumnsWidthAsMMExt() const;
    int64_t GetColumnsWidthAsMM() const;

    // The path the folder rows show: sokFullPath when a column shows it; else sokPath when columns
    // show sokPath and sokName; else sokName.
    TFileProperty GetFolderInfoPathKind() const;

    // Converts the widths of the current profile's columns (whatever list it is called on) to
    // another length unit, rounded half to even.
    void UpdateMetricValues(TTypeUnit APrevTypeUnit, TTypeUnit ACurrTypeUnit) const;
    // The same for this list's own columns.
    void ConvertWidths(TTypeUnit AFromUnit, TTypeUnit AToUnit);

    // Whether the current profile's columns fit between its margins. Sends msgColumnsFit, or
    // msgColumnsTooWide with the excess in whole millimetres (qint64).
    void CheckWidthValidity() const;

private:
    std::vector<std::unique_ptr<TColumnInfo>> FItems;
    std::unique_ptr<TNotifier> FNotifier;
};

// Every column that can be added, group by group (CatID 0 "Allgemein" to 9 "Sonstiges").
extern TColumnInfoList *ColumnCatalog;

// Registers the group, alignment and default caption texts, then fills the catalogue from the
// property groups.
void CreateColumnCatalog();
void FreeColumnCatalog();
