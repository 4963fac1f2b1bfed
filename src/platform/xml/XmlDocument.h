#pragma once

// The XML store behind the language file, options, settings and profiles.
//
// Reading keeps values as they stand: a whitespace-only text is kept, indentation between elements is
// dropped, and line ends inside values are not normalised, so CR LF survives a load and a save.
// Reading takes UTF-8, UTF-16 and UTF-32 (with or without byte-order mark) and documents declared as
// ISO-8859-1 (latin1); a document declaring any other encoding does not load, nor does one whose text
// refers to NUL or to a surrogate (&#0;, &#xD800;), which no value can hold. A caller may say how the
// bytes of a document that declares no encoding and is not UTF-8 are read (TXmlLoadOptions). A document
// type declaration is skipped, and only noted (HadDocumentType): its entities are never expanded.
// Writing is UTF-8 without a byte-order mark.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

// A file that cannot be read or parsed, or a file that cannot be written.
class TXmlError : public std::runtime_error {
public:
    explicit TXmlError(const QString &AMessage);
    QString Message() const { return QString::fromUtf8(what()); }
};

enum TXmlNameCase { xncExact, xncIgnoreCase };

// An element of a document (or a null node). Cheap to copy; valid while its document lives.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit TXmlNode(pugi::xml_node_struct *ANode) : FNode(ANode) {}

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    bool operator==(const TXmlNode &AOther) const = default;

    QString Name() const;
    // The element's own text (its text and CDATA children joined).
    QString Text() const;
    // Replaces the element's text children by one text.
    void SetText(const QString &AValue);

    // A value named X is the first node under the element with that name, an attribute or a child
    // element (attributes come first in document order). A missing value reads as ADefault.
    bool HasValue(const QString &AName, TXmlNameCase ACase = xncExact) const;
    QString ReadValue(const QString &AName, const QString &ADefault = QString(), TXmlNameCase ACase = xncExact) const;

    QString Attribute(const QString &AName, const QString &ADefault = QString()) const;
    void SetAttribute(const QString &AName, const QString &AValue);

    // Child elements only (text, comments and processing instructions are never counted).
    TXmlNode Child(const QString &AName, TXmlNameCase ACase = xncExact) const;
    QList<TXmlNode> Children() const;
    QList<TXmlNode> Children(const QString &AName, TXmlNameCase ACase = xncExact) const;
    int ChildCount() const;

    TXmlNode AddChild(const QString &AName);
    // Adds a child element holding AValue as its text, also when AValue is empty.
    TXmlNode WriteChild(const QString &AName, const QString &AValue);
    void RemoveChild(const TXmlNode &AChild);

    pugi::xml_node_struct *Handle() const { return FNode; }

private:
    pugi::xml_node_struct *FNode = nullptr;
};

struct TXmlLoadOptions {
    // How the bytes of a document without a byte-order mark and without a declared encoding are read when
    // they are not UTF-8; null reads them as UTF-8 all the same (a stray byte becomes U+FFFD).
    QString (*ReadUndeclaredBytes)(const QByteArray &ABytes) = nullptr;
};

struct TXmlSaveOptions {
    bool Declaration = true; // <?xml version="1.0" encoding="UTF-8"?>
    bool Indent = true;      // one tab per level; false writes everything on one line
};

class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument &) = delete;
    TXmlDocument &operator=(const TXmlDocument &) = delete;

    // Replace the content; throw TXmlError (with the file name and the parser's message) on failure,
    // leaving the document empty.
    void LoadFromFile(const QString &AFileName, const TXmlLoadOptions &AOptions = TXmlLoadOptions());
    void LoadFromBytes(const QByteArray &AData, const TXmlLoadOptions &AOptions = TXmlLoadOptions());
    // The same without exceptions: false and the message in AError.
    bool TryLoadFromFile(const QString &AFileName, QString *AError = nullptr,
                         const TXmlLoadOptions &AOptions = TXmlLoadOptions());
    bool TryLoadFromBytes(const QByteArray &AData, QString *AError = nullptr,
                          const TXmlLoadOptions &AOptions = TXmlLoadOptions());
    // Whether the document last loaded held a document type declaration (<!DOCTYPE ...>).
    bool HadDocumentType() const { return FHadDocumentType; }
    // Reads as much of a damaged file as can be trusted: every element that was closed before the damage
    // begins. The element open where it begins is dropped with what it holds, since its value may be cut
    // short; its ancestors stay with their complete children. xlPartial when the file is damaged but keeps an
    // element below its document element, xlFailed (empty document) when it cannot be read at all; AError says why.
    enum TLoadResult { xlClean, xlPartial, xlFailed };
    TLoadResult LoadReadablePartFromFile(const QString &AFileName, QString *AError = nullptr);

    // UTF-8 without byte-order mark. SaveToFile replaces the file only once the new content is
    // completely written (the old file survives a failed write); the folder must exist.
    QByteArray SaveToBytes(const TXmlSaveOptions &AOptions = TXmlSaveOptions()) const;
    void SaveToFile(const QString &AFileName, const TXmlSaveOptions &AOptions = TXmlSaveOptions()) const;

    void Clear();
    // The length in UTF-8 bytes of the longest value: an element's own text or an attribute's value.
    size_t LongestValue() const;
    // The document element (null for an empty document).
    TXmlNode Root() const;
    // Clears the document and gives it a new document element.
    TXmlNode CreateRoot(const QString &AName);

private:
    std::unique_ptr<pugi::xml_document> FDoc;
    bool FHadDocumentType = false;
};
