#pragma once

// One entry of the scanned tree: the file-system values of a folder or file, its metadata, and for a
// folder the entries of its files. GetData is the single place where a property becomes its text.

#include "QEM.RTL.FileProperties.Filter.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "QEM.RTL.Meta.Utils.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>

#include <memory>
#include <vector>

class TFMInfo;

// The file entries of a folder entry, keyed by path, kept in the order they were added so that every
// walk over them (and so every tie in a sort) comes out the same on every run. Owns its entries. Few
// entries are searched in order; the key index exists only for larger folders.
class TFMInfoDict {
public:
    TFMInfoDict();
    ~TFMInfoDict();
    TFMInfoDict(const TFMInfoDict &) = delete;
    TFMInfoDict &operator=(const TFMInfoDict &) = delete;

    // An entry under a key already present replaces (and frees) the old one in its place.
    void Add(const QString &AKey, std::unique_ptr<TFMInfo> AEntry);
    // Appends an entry under a key the dictionary does not hold (the caller knows: a copy of another
    // dictionary's entries). No search; the key index is made when a search first needs it, so such a
    // dictionary is for one thread.
    void Append(const QString &AKey, std::unique_ptr<TFMInfo> AEntry);
    void Reserve(int ACount) { FEntries.reserve(size_t(ACount)); }
    TFMInfo *Find(const QString &AKey) const;
    bool ContainsKey(const QString &AKey) const { return IndexOf(AKey) >= 0; }
    bool Remove(const QString &AKey);
    void Clear();

    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    TFMInfo *At(int AIndex) const { return FEntries[size_t(AIndex)].second.get(); }
    const QString &KeyAt(int AIndex) const { return FEntries[size_t(AIndex)].first; }
    // The entries in the order they were added (not owned by the list).
    QList<TFMInfo *> Values() const;

private:
    int IndexOf(const QString &AKey) const;
    void RebuildIndex() const;

    std::vector<std::pair<QString, std::unique_ptr<TFMInfo>>> FEntries;
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexStale = false;
};

class TFMInfo : public IAmFilterable {
public:
    // Reads the values of APath (in the scan thread), and a file's metadata when the option
    // ReadMetadata is on (never for FIFOs, sockets or devices). AListedType is the kind the scan listed
    // it as; a path that vanishes before it is read keeps that kind. AContent: a folder's content as
    // the scan's listing of it counted it (none: the folder is listed here). Raises EFifoPathError for
    // a path that cannot name anything.
    explicit TFMInfo(const QString &APath, TFileType AListedType = ftUnknown, const TFolderContent *AContent = nullptr);
    // A file the folder walk has listed and stat'ed: takes those values (APath's parent folder and
    // name as the walk holds them) and reads only the metadata.
    TFMInfo(const QString &APath, const QString &AParent, const QString &AName, const TStatValues &AValues);
    // An empty entry, for copies.
    TFMInfo();
    ~TFMInfo() override;
    TFMInfo(const TFMInfo &) = delete;
    TFMInfo &operator=(const TFMInfo &) = delete;

    // Copies the values, not the children. An entry's values never change once it is made, so copies share
    // them: a copy costs the entry itself, not its texts and metadata again.
    void Assign(const TFMInfo &ASource);
    // A new entry with this one's values and no children; the caller owns it.
    std::unique_ptr<TFMInfo> GetCopy() const;

    // The text of any property, the paths shown with the current profile's path switches. Metadata
    // properties have values for files only.
    QString GetData(TFileProperty AKind) override;
    QString GetData(TFileProperty AKind) const;
    // The same with the two path display switches given.
    QString GetData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const;

    const TFifo &FifoInfo() const { return d->Fifo; }
    // The metadata and the children exist only where there are some (a scan holds an entry for
    // every file); reading them otherwise gives an empty aggregate and an empty dictionary.
    const TMetaInfo &MetaInfo() const;
    TFMInfoDict &ChildDict();
    const TFMInfoDict &ChildDict() const;
    bool HasChilds() const { return FChildDict && !FChildDict->IsEmpty(); }

private:
    struct TData : QSharedData {
        TData() = default;
        explicit TData(const QString &APath) : Fifo(APath, sdtSubsExcluded, fsoSize) {}
        TFifo Fifo;
        std::unique_ptr<TMetaInfo> Meta;
    };
    explicit TFMInfo(const QExplicitlySharedDataPointer<TData> &AData) : d(AData) {}

    QString GetMetaData(TFileProperty AKind) const;
    void LoadMetaData(const QString &APath);

    QExplicitlySharedDataPointer<TData> d;
    std::unique_ptr<TFMInfoDict> FChildDict;
};
