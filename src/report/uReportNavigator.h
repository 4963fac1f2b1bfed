#pragma once

// The two data set drivers of the report: the master walks the filtered folder list in sorted order, the
// details walk the files of the current folder row (or, for a flat file list, all files at once). They keep
// the three row numberings, drop duplicate file rows, and turn each raw value into the text the report prints.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class TFMInfo;
class TFMInfoDict;
class TfrxUserDataSet;

class TMasterNavigator {
public:
    TMasterNavigator(TfrxUserDataSet *ADs, const QList<TFMInfo *> &AList);
    virtual ~TMasterNavigator();
    TMasterNavigator(const TMasterNavigator &) = delete;
    TMasterNavigator &operator=(const TMasterNavigator &) = delete;

    // Takes the folder list (not owned) and computes the folder row order.
    void UpdateList(const QList<TFMInfo *> &AList);
    void UpdateList(const std::vector<std::unique_ptr<TFMInfo>> &AList);

    // The files of the folder at the current row; none past the end.
    const TFMInfoDict *ChildDict() const;
    const QList<TFMInfo *> &List() const { return FList; }
    // The rows printed so far, for duplicate removal.
    QSet<QString> &RowTextDict() { return FRowTextDict; }
    int32_t FileNumberingIndex() const { return FFileNumberingIndex; }
    void SetFileNumberingIndex(int32_t AValue) { FFileNumberingIndex = AValue; }
    int32_t FolderNumberingIndex() const { return FFolderNumberingIndex; }
    int32_t OverallNumberingIndex() const { return FOverallNumberingIndex; }
    void SetOverallNumberingIndex(int32_t AValue) { FOverallNumberingIndex = AValue; }

protected:
    virtual void GetValue(const QString &AVarName, QVariant &AValue);

private:
    void First();
    void Next();
    void Prior();
    bool IsEof() const;
    TFMInfo *Current() const;
    int64_t TotalFileSize(const TFMInfo &AFolder) const;
    int64_t TotalSubFolderSize(const TFMInfo &AFolder);
    void PrepareSubFolderSizes();

    TfrxUserDataSet *FDs = nullptr;
    int32_t FIndex = 0;
    QList<TFMInfo *> FList;
    QHash<int, int> FIndexDict;
    int32_t FOverallNumberingIndex = 1;
    int32_t FFileNumberingIndex = 1;
    int32_t FFolderNumberingIndex = 1;
    QSet<QString> FRowTextDict;
    // The folders' own file sizes by path (with "/" at the end), sorted by path, and the sub-folder totals
    // already computed; both rebuilt for every list.
    std::vector<std::pair<QString, int64_t>> FOwnSizes;
    QHash<const TFMInfo *, int64_t> FSubFolderSizes;
};

class TDetailsNavigator {
public:
    TDetailsNavigator(TfrxUserDataSet *ADetailsDs, TMasterNavigator *AMaster);
    virtual ~TDetailsNavigator();
    TDetailsNavigator(const TDetailsNavigator &) = delete;
    TDetailsNavigator &operator=(const TDetailsNavigator &) = delete;

protected:
    virtual void GetValue(const QString &AVarName, QVariant &AValue);

private:
    void First();
    void Next();
    bool IsEof() const { return FIndex >= FList.size(); }
    void SkipDuplicates();
    // The row's cells, each prefixed with its length, so different rows never give the same key.
    QString RowKey();

    TfrxUserDataSet *FDs = nullptr;
    int32_t FIndex = 0;
    QList<TFMInfo *> FList;
    TMasterNavigator *FMaster = nullptr;
    int32_t FSeparateFileNumberingIndex = 1;
};
