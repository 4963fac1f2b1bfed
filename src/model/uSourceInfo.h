#pragma once

// One entry of the scanned tree: the file-system values of a folder or file, its metadata, and for a
// folder the entries of its files. GetData is the single place where a property becomes its text.

#include "QEM.RTL.FileProperties.Filter.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "QEM.RTL.Meta.Utils.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TFMInfo;

// The file entries of a folder entry, keyed by path, kept in the order they were added so that every
// walk over them (and so every tie in a sort) comes out the same on every run. Owns its entries.
class TFMInfoDict {
public:
    TFMInfoDict();
    ~TFMInfoDict();
    TFMInfoDict(const TFMInfoDict &) = delete;
    TFMInfoDict &operator=(const TFMInfoDict &) = delete;

    // An entry under a key already present replaces (and frees) the old one in its place.
    void Add(const QString &AKey, std::unique_ptr<TFMInfo> AEntry);
    TFMInfo *Find(const QString &AKey) const;
    bool ContainsKey(const QString &AKey) const { return FIndex.contains(AKey); }
    bool Remove(const QString &AKey);
    void Clear();

    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    TFMInfo *At(int AIndex) const { return FEntries[size_t(AIndex)].second.get(); }
    const QString &KeyAt(int AIndex) const { return FEntries[size_t(AIndex)].first; }
    // The entries in the order they were added (not owned by the list).
    QList<TFMInfo *> Values() const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TFMInfo>>> FEntries;
    QHash<QString, int> FIndex;
};

class TFMInfo : public IAmFilterable {
public:
    // Reads the values of APath (in the scan thread), and a file's metadata when the option
    // ReadMetadata is on (never for FIFOs, sockets or devices). AListedType is the kind the scan listed
    // it as; a path that vanishes before it is read keeps that kind. Raises EFifoPathError for a path
    // that cannot name anything.
    explicit TFMInfo(const QString &APath, TFileType AListedType = ftUnknown);
    // An empty entry, for copies.
    TFMInfo();
    ~TFMInfo() override;
    TFMInfo(const TFMInfo &) = delete;
    TFMInfo &operator=(const TFMInfo &) = delete;

    // Copies the values, not the children.
    void Assign(const TFMInfo &ASource);
    // A new entry with this one's values and no children; the caller owns it.
    std::unique_ptr<TFMInfo> GetCopy() const;

    // The text of any property, the paths shown with the current profile's path switches. Metadata
    // properties have values for files only.
    QString GetData(TFileProperty AKind) override;
    QString GetData(TFileProperty AKind) const;
    // The same with the two path display switches given.
    QString GetData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const;

    TFifo &FifoInfo() { return FFifoInfo; }
    const TFifo &FifoInfo() const { return FFifoInfo; }
    TMetaInfo &MetaInfo() { return FMetaInfo; }
    const TMetaInfo &MetaInfo() const { return FMetaInfo; }
    TFMInfoDict &ChildDict() { return FChildDict; }
    const TFMInfoDict &ChildDict() const { return FChildDict; }
    bool HasChilds() const { return !FChildDict.IsEmpty(); }

private:
    QString GetMetaData(TFileProperty AKind) const;

    TFifo FFifoInfo;
    TMetaInfo FMetaInfo;
    TFMInfoDict FChildDict;
};
