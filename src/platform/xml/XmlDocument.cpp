/*
 * Wraps a pugixml tree in the TXmlNode and TXmlDocument classes. A TXmlNode holds only a raw node
 * pointer into its document's tree, and it reads or changes the tree through the helpers here,
 * which look up children and attributes by exact or case-insensitive name. Loading runs in stages.
 * First, bytes that declare no encoding and are not UTF-8 may be converted by the caller. Next
 * comes a parse that keeps the declaration and doctype so they can be checked and removed. Last,
 * when the bytes hold a '#', a second raw parse looks for references to NUL or surrogates. Saving
 * writes its own declaration in front of pugixml's output.
 */
#include "XmlDocument.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Whitespace-only texts kept, indentation dropped, values (also attribute values) left exactly as
// they stand: no end-of-line or whitespace normalisation.
constexpr unsigned int CParseOptions =
    (pugi::parse_default & ~(pugi::parse_eol | pugi::parse_wconv_attribute)) | pugi::parse_ws_pcdata_single;

// toStdString gives UTF-8, the form in which pugixml names and values are held here.
std::string ToUtf8(const QString &AText) { return AText.toStdString(); }

QString FromUtf8(const char *AText) { return QString::fromUtf8(AText); }

// AName and AQName are the same name in two forms, converted once by the caller so a loop over
// many nodes does not convert it for each one.
bool SameName(const char *ANodeName, const std::string &AName, const QString &AQName, TXmlNameCase ACase)
{
    // Exact matching compares UTF-8 bytes; ignoring case converts the node name to QString so Qt's
    // Unicode case folding applies.
    if (ACase == xncExact)
        return AName == ANodeName;
    return QString::compare(FromUtf8(ANodeName), AQName, Qt::CaseInsensitive) == 0;
}

pugi::xml_node Node(pugi::xml_node_struct *ANode) { return pugi::xml_node(ANode); }

// Returns the first element child whose name matches, or a null node; text, comments and other
// node kinds are skipped.
pugi::xml_node FindChild(pugi::xml_node_struct *AParent, const QString &AName, TXmlNameCase ACase)
{
    const std::string Name = ToUtf8(AName);
    for (pugi::xml_node Child : Node(AParent).children())
        if (Child.type() == pugi::node_element && SameName(Child.name(), Name, AName, ACase))
            return Child;
    return {};
}

// Returns the first matching attribute in document order, or a null attribute.
pugi::xml_attribute FindAttribute(pugi::xml_node_struct *AParent, const QString &AName, TXmlNameCase ACase)
{
    const std::string Name = ToUtf8(AName);
    for (pugi::xml_attribute Attr : Node(AParent).attributes())
        if (SameName(Attr.name(), Name, AName, ACase))
            return Attr;
    return {};
}

// The encodings pugixml converts from; a document declaring any other would be read as something it is not.
bool IsReadableEncoding(const QString &AName)
{
    // An empty name means the declaration gave no encoding, which is accepted.
    if (AName.isEmpty())
        return true;
    static const char *const Names[] = {"UTF-8",  "UTF8",     "UTF-16",   "UTF-16LE",   "UTF-16BE",
                                        "UTF-32", "UTF-32LE", "UTF-32BE", "ISO-8859-1", "latin1"};
    // The comparison ignores case, so "utf-8" and "Latin1" match too.
    return std::any_of(std::begin(Names), std::end(Names), [&](const char *AKnown) {
        return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
    });
}

// A reference to NUL or to a surrogate code point: pugixml takes both, and the first cuts the value short.
bool IsUnrepresentableReference(const char *AText, size_t ALength)
{
    // AText is the part between "&#" and ";".
    if (ALength == 0)
        return false;
    // A leading 'x' marks a hexadecimal reference such as "x1F"; an upper-case "X1F" is not taken
    // as hex and fails the digit check below.
    const bool Hex = AText[0] == 'x';
    const std::string Digits(AText + (Hex ? 1 : 0), ALength - (Hex ? 1 : 0));
    // Anything that is not a plain run of digits, such as "x" alone, is not flagged.
    if (Digits.empty() || Digits.find_first_not_of(Hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    // Leading zeros do not change the value; more than eight digits are out of Unicode's range anyway.
    const size_t First = Digits.find_first_not_of('0');
    // All zeros, as in "0" or "x0000", is a reference to NUL.
    if (First == std::string::npos)
        return true;
    // Example: "x00000D800" has nine digits, but only four count after its leading zeros, so it
    // still goes on to the value check.
    if (Digits.size() - First > 8)
        return false;
    // With at most eight significant digits the value fits in 32 bits, so stoul cannot overflow
    // here.
    const unsigned long Value = std::stoul(Digits.substr(First), nullptr, Hex ? 16 : 10);
    // Example: "xDFFF" and "55296" (0xD800 in decimal) are flagged, while "xE000" is not.
    return Value >= 0xD800 && Value <= 0xDFFF;
}

// The first such reference in a text or attribute value, as written, or an empty text.
QString FindInValue(const char *AValue)
{
    // Each search resumes two characters past the last "&#", so a candidate that is not flagged is
    // passed over and the next one is tried.
    for (const char *P = std::strstr(AValue, "&#"); P; P = std::strstr(P + 2, "&#")) {
        const char *End = std::strchr(P + 2, ';');
        // With no ';' after this "&#", none follows any later one either, so the search ends.
        if (!End)
            break;
        // The length passed leaves out "&#" and ';'. The text returned includes both, as in
        // "&#x0;".
        if (IsUnrepresentableReference(P + 2, size_t(End - P - 2)))
            return QString::fromUtf8(P, End - P + 1);
    }
    return QString();
}

// Reads the document once more without resolving references, so that the references stand in the
// values as written; comments, CDATA and processing instructions are not searched.
QString FindUnrepresentableReference(const QByteArray &AData)
{
    // Without parse_escapes, values keep "&#...;" exactly as written. If this parse fails, nothing
    // is reported as found.
    pugi::xml_document Raw;
    if (!Raw.load_buffer(AData.constData(), size_t(AData.size()), CParseOptions & ~pugi::parse_escapes,
                         pugi::encoding_auto))
        return QString();
    QString Found;
    // The walker stops the traversal by returning false at the first value that holds such a
    // reference.
    struct TWalker : pugi::xml_tree_walker {
        QString *Found;
        bool for_each(pugi::xml_node &ANode) override
        {
            // Found is still empty whenever this runs, because the traversal ends once it is set,
            // so this assignment overwrites nothing.
            if (ANode.type() == pugi::node_pcdata)
                *Found = FindInValue(ANode.value());
            // Attributes are searched only while no text has matched, and the loop ends at the
            // first match.
            for (pugi::xml_attribute Attr = ANode.first_attribute(); Attr && Found->isEmpty();
                 Attr = Attr.next_attribute())
                *Found = FindInValue(Attr.value());
            return Found->isEmpty();
        }
    } Walker;
    Walker.Found = &Found;
    Raw.traverse(Walker);
    return Found;
}

// Whether the bytes name no encoding of their own: no byte-order mark, not the NUL bytes that begin a
// UTF-16 or UTF-32 document, and no encoding in an XML declaration.
bool DeclaresNoEncoding(const QByteArray &AData)
{
    // A UTF-8 or UTF-16 byte-order mark, or a NUL in the first four bytes, means the bytes give
    // their own encoding. "\xFF\xFE" also begins a little-endian UTF-32 mark.
    if (AData.startsWith("\xEF\xBB\xBF") || AData.startsWith("\xFE\xFF") || AData.startsWith("\xFF\xFE") ||
        AData.left(4).contains('\0'))
        return false;
    // Bytes that do not begin exactly with "<?xml", even after only leading whitespace, count as
    // naming no encoding.
    if (!AData.startsWith("<?xml"))
        return true;
    const qsizetype End = AData.indexOf("?>");
    // Only the declaration is searched, or all the data when there is no "?>". Example: "<?xml
    // version="1.0"?><a/>" names no encoding, so this returns true.
    return !AData.left(End < 0 ? AData.size() : End).contains("encoding");
}

bool IsUtf8(const QByteArray &AData)
{
    // The decoder is stateless, so it keeps no partial sequence for a later call. The decoded text
    // is discarded; only the error flag matters.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString Text = Decoder.decode(AData);
    return !Decoder.hasError();
}

// Collects pugixml's output in memory. SaveToBytes may seed Data with a declaration before the
// save appends to it.
class TByteWriter : public pugi::xml_writer {
public:
    QByteArray Data;
    void write(const void *AData, size_t ASize) override
    {
        Data.append(static_cast<const char *>(AData), qsizetype(ASize));
    }
};

} // namespace

TXmlError::TXmlError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}

// ---- TXmlNode

QString TXmlNode::Name() const { return FNode ? FromUtf8(Node(FNode).name()) : QString(); }

// Text and CDATA children are joined in order as UTF-8 bytes and converted once; child elements
// and their text are left out. Example: <a>x<b>y</b>z</a> gives "xz".
QString TXmlNode::Text() const
{
    if (!FNode)
        return QString();
    QByteArray Result;
    for (pugi::xml_node Child : Node(FNode).children())
        if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
            Result.append(Child.value());
    return QString::fromUtf8(Result);
}

void TXmlNode::SetText(const QString &AValue)
{
    if (!FNode)
        return;
    pugi::xml_node Self = Node(FNode);
    // Next is taken before any removal, since a removed child cannot be used afterwards.
    for (pugi::xml_node Child = Self.first_child(); Child;) {
        pugi::xml_node Next = Child.next_sibling();
        if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
            Self.remove_child(Child);
        Child = Next;
    }
    // An empty value leaves no text child at all. A new text is put first, ahead of any child
    // elements.
    if (!AValue.isEmpty())
        Self.prepend_child(pugi::node_pcdata).set_value(ToUtf8(AValue).c_str());
}

bool TXmlNode::HasValue(const QString &AName, TXmlNameCase ACase) const
{
    // Attributes are tried before child elements, with the same name matching for both.
    return FNode && (FindAttribute(FNode, AName, ACase) || FindChild(FNode, AName, ACase));
}

QString TXmlNode::ReadValue(const QString &AName, const QString &ADefault, TXmlNameCase ACase) const
{
    if (!FNode)
        return ADefault;
    // Example: for <e n="1"><n>2</n></e>, ReadValue("n") gives "1". The child's text is read only
    // when no attribute matches.
    if (pugi::xml_attribute Attr = FindAttribute(FNode, AName, ACase))
        return FromUtf8(Attr.value());
    // A matching child yields its own Text(), which is empty, not ADefault, for an element without
    // text.
    if (pugi::xml_node Child = FindChild(FNode, AName, ACase))
        return TXmlNode(Child.internal_object()).Text();
    return ADefault;
}

QString TXmlNode::Attribute(const QString &AName, const QString &ADefault) const
{
    if (!FNode)
        return ADefault;
    // The lookup here is always exact-case, unlike ReadValue.
    pugi::xml_attribute Attr = FindAttribute(FNode, AName, xncExact);
    return Attr ? FromUtf8(Attr.value()) : ADefault;
}

void TXmlNode::SetAttribute(const QString &AName, const QString &AValue)
{
    if (!FNode)
        return;
    const std::string Name = ToUtf8(AName);
    pugi::xml_node Self = Node(FNode);
    // This lookup is exact-case. An existing attribute keeps its place and only gets a new value;
    // a new attribute goes last.
    pugi::xml_attribute Attr = Self.attribute(Name.c_str());
    if (!Attr)
        Attr = Self.append_attribute(Name.c_str());
    Attr.set_value(ToUtf8(AValue).c_str());
}

TXmlNode TXmlNode::Child(const QString &AName, TXmlNameCase ACase) const
{
    // A null parent and a missing child both give a null node.
    return FNode ? TXmlNode(FindChild(FNode, AName, ACase).internal_object()) : TXmlNode();
}

QList<TXmlNode> TXmlNode::Children() const
{
    QList<TXmlNode> Result;
    if (FNode)
        for (pugi::xml_node Child : Node(FNode).children())
            if (Child.type() == pugi::node_element)
                Result.append(TXmlNode(Child.internal_object()));
    return Result;
}

QList<TXmlNode> TXmlNode::Children(const QString &AName, TXmlNameCase ACase) const
{
    QList<TXmlNode> Result;
    if (!FNode)
        return Result;
    // Names are matched as in FindChild, but every match is collected in document order.
    const std::string Name = ToUtf8(AName);
    for (pugi::xml_node Child : Node(FNode).children())
        if (Child.type() == pugi::node_element && SameName(Child.name(), Name, AName, ACase))
            Result.append(TXmlNode(Child.internal_object()));
    return Result;
}

int TXmlNode::ChildCount() const
{
    int Count = 0;
    if (FNode)
        for (pugi::xml_node Child : Node(FNode).children())
            if (Child.type() == pugi::node_element)
                ++Count;
    return Count;
}

TXmlNode TXmlNode::AddChild(const QString &AName)
{
    // On a null node no child is made, and the null result makes WriteChild's SetText do nothing.
    if (!FNode)
        return TXmlNode();
    return TXmlNode(Node(FNode).append_child(ToUtf8(AName).c_str()).internal_object());
}

TXmlNode TXmlNode::WriteChild(const QString &AName, const QString &AValue)
{
    TXmlNode Child = AddChild(AName);
    Child.SetText(AValue);
    return Child;
}

void TXmlNode::RemoveChild(const TXmlNode &AChild)
{
    // Nothing happens when either node is null.
    if (FNode && AChild.FNode)
        Node(FNode).remove_child(Node(AChild.FNode));
}

// ---- TXmlDocument

TXmlDocument::TXmlDocument() : FDoc(std::make_unique<pugi::xml_document>()) {}

TXmlDocument::~TXmlDocument() = default;

// Both Load methods go through the Try forms and turn a false result into a TXmlError that carries
// the same message.
void TXmlDocument::LoadFromFile(const QString &AFileName, const TXmlLoadOptions &AOptions)
{
    QString Error;
    if (!TryLoadFromFile(AFileName, &Error, AOptions))
        throw TXmlError(Error);
}

void TXmlDocument::LoadFromBytes(const QByteArray &AData, const TXmlLoadOptions &AOptions)
{
    QString Error;
    if (!TryLoadFromBytes(AData, &Error, AOptions))
        throw TXmlError(Error);
}

bool TXmlDocument::TryLoadFromFile(const QString &AFileName, QString *AError, const TXmlLoadOptions &AOptions)
{
    // The flag is cleared first, so every failed load reports no document type.
    FHadDocumentType = false;
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) {
        FDoc->reset();
        if (AError)
            *AError = QStringLiteral("%1: %2").arg(AFileName, File.errorString());
        return false;
    }
    QString Error;
    // The file name is put in front of the parser's message, as in "name: message".
    const bool Ok = TryLoadFromBytes(File.readAll(), &Error, AOptions);
    if (!Ok && AError)
        *AError = QStringLiteral("%1: %2").arg(AFileName, Error);
    return Ok;
}

bool TXmlDocument::TryLoadFromBytes(const QByteArray &AData, QString *AError, const TXmlLoadOptions &AOptions)
{
    FHadDocumentType = false;
    // Every failure goes through Fail, which empties the document so nothing half-read remains.
    const auto Fail = [&](const QString &AMessage) {
        FDoc->reset();
        if (AError)
            *AError = AMessage;
        return false;
    };
    // Undeclared bytes that are not UTF-8 are converted by the caller's function and parsed again.
    // The nested call gets default options, so the converted UTF-8 is not converted a second time.
    if (AOptions.ReadUndeclaredBytes && DeclaresNoEncoding(AData) && !IsUtf8(AData))
        return TryLoadFromBytes(AOptions.ReadUndeclaredBytes(AData).toUtf8(), AError);
    // pugixml finds the encoding from a byte-order mark, the first characters of a UTF-16 or UTF-32
    // document, or a latin1 declaration; anything else is read as UTF-8.
    const pugi::xml_parse_result Result =
        FDoc->load_buffer(AData.constData(), size_t(AData.size()),
                          CParseOptions | pugi::parse_declaration | pugi::parse_doctype, pugi::encoding_auto);
    // The message is the parser's description followed by "at offset" and the byte offset where
    // parsing stopped.
    if (!Result)
        return Fail(QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(Result.description())).arg(Result.offset));
    if (!FDoc->document_element())
        return Fail(QStringLiteral("no document element"));
    // Only top-level nodes are walked, since that is where a declaration or doctype stands. Next
    // is taken before a node is removed.
    for (pugi::xml_node Node = FDoc->first_child(); Node;) {
        const pugi::xml_node Next = Node.next_sibling();
        if (Node.type() == pugi::node_declaration) {
            // A declaration without an encoding attribute gives an empty name, which
            // IsReadableEncoding accepts.
            const QString Encoding = FromUtf8(Node.attribute("encoding").value());
            if (!IsReadableEncoding(Encoding))
                return Fail(QStringLiteral("unsupported encoding \"%1\"").arg(Encoding));
            // The declaration is ours to write, never part of the content.
            FDoc->remove_child(Node);
        } else if (Node.type() == pugi::node_doctype) {
            // The doctype is removed after being noted, so a later save never writes it back.
            FHadDocumentType = true;
            FDoc->remove_child(Node);
        }
        Node = Next;
    }
    // Without a '#' byte the data holds no character reference in any of the accepted encodings,
    // so the second parse is skipped.
    if (AData.contains('#')) {
        const QString Bad = FindUnrepresentableReference(AData);
        if (!Bad.isEmpty())
            return Fail(QStringLiteral("the character reference %1 stands for no character").arg(Bad));
    }
    return true;
}

TXmlDocument::TLoadResult TXmlDocument::LoadReadablePartFromFile(const QString &AFileName, QString *AError)
{
    FHadDocumentType = false;
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) {
        FDoc->reset();
        if (AError)
            *AError = QStringLiteral("%1: %2").arg(AFileName, File.errorString());
        return xlFailed;
    }
    // Only a UTF-8 byte-order mark is stripped. The bytes are then parsed as UTF-8 whatever they
    // hold, without declaration or doctype nodes.
    const QByteArray Bytes = File.readAll();
    QByteArrayView Data(Bytes);
    if (Data.startsWith("\xEF\xBB\xBF"))
        Data = Data.sliced(3);
    const pugi::xml_parse_result Result =
        FDoc->load_buffer(Data.data(), size_t(Data.size()), CParseOptions, pugi::encoding_utf8);
    // A complete parse that has a document element is clean. The rest handles a failed parse or
    // one without a document element.
    if (Result && FDoc->document_element())
        return xlClean;
    if (AError)
        *AError = Result ? QStringLiteral("%1: no document element").arg(AFileName)
                         : QStringLiteral("%1: %2 at offset %3")
                               .arg(AFileName, QString::fromUtf8(Result.description()))
                               .arg(Result.offset);
    // The parser keeps what it built before the error; the elements still open there are the last element
    // of each level, and the deepest of them is the one the damage may have cut.
    pugi::xml_node Open = FDoc->document_element();
    // Follows last children down from the document element and keeps the deepest element met; a
    // text or comment as last child ends the walk. Example: for "<a><b>x</b><c><d>te" the chain is
    // a, c, d, "te", so d is removed and a keeps b and c, giving xlPartial.
    for (pugi::xml_node Last = Open; Last; Last = Last.last_child())
        if (Last.type() == pugi::node_element)
            Open = Last;
    // A missing document element, or one with no element below it, leaves nothing to keep.
    if (Open && Open != FDoc->document_element()) {
        Open.parent().remove_child(Open);
        if (FDoc->document_element().find_child(
                [](pugi::xml_node ANode) { return ANode.type() == pugi::node_element; }))
            return xlPartial;
    }
    // Whatever was left is discarded, so xlFailed always leaves an empty document.
    FDoc->reset();
    return xlFailed;
}

QByteArray TXmlDocument::SaveToBytes(const TXmlSaveOptions &AOptions) const
{
    // pugixml's own declaration is suppressed. The one written here always names UTF-8, matching
    // the encoding_utf8 passed to save.
    const unsigned int Flags = (AOptions.Indent ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration;
    TByteWriter Writer;
    // Without indentation the declaration gets no line end, so the whole output stays on one line.
    if (AOptions.Declaration)
        Writer.Data = AOptions.Indent ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    FDoc->save(Writer, "\t", Flags, pugi::encoding_utf8);
    return Writer.Data;
}

void TXmlDocument::SaveToFile(const QString &AFileName, const TXmlSaveOptions &AOptions) const
{
    // Unbuffered, so a short write shows at once (a buffered one could fail only while closing,
    // unnoticed by the commit) and the old file is replaced only by a complete new one.
    QSaveFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw TXmlError(QStringLiteral("%1: %2").arg(AFileName, File.errorString()));
    const QByteArray Data = SaveToBytes(AOptions);
    // A short write or a failed commit throws. Since nothing was committed, QSaveFile leaves the
    // target file as it was.
    if (File.write(Data) != Data.size() || !File.commit())
        throw TXmlError(QStringLiteral("%1: %2").arg(AFileName, File.errorString()));
}

void TXmlDocument::Clear()
{
    // Empties the tree and also forgets any document type noted by the last load.
    FDoc->reset();
    FHadDocumentType = false;
}

size_t TXmlDocument::LongestValue() const
{
    // Lengths are counted in UTF-8 bytes. An element's text is the sum of its text and CDATA
    // children, as Text() joins them. Example: <a>ab<![CDATA[cde]]></a> gives 5.
    struct TWalker : pugi::xml_tree_walker {
        size_t Longest = 0;
        bool for_each(pugi::xml_node &ANode) override
        {
            if (ANode.type() == pugi::node_element) {
                size_t Text = 0;
                for (pugi::xml_node Child : ANode.children())
                    if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
                        Text += std::strlen(Child.value());
                Longest = std::max(Longest, Text);
            }
            for (pugi::xml_attribute Attr : ANode.attributes())
                Longest = std::max(Longest, std::strlen(Attr.value()));
            return true;
        }
    } Walker;
    // traverse visits every descendant of the document, so the longest value found anywhere in the
    // tree is returned, or zero for an empty document.
    FDoc->traverse(Walker);
    return Walker.Longest;
}

// With no document element this wraps a null pointer, giving a null node.
TXmlNode TXmlDocument::Root() const { return TXmlNode(FDoc->document_element().internal_object()); }

TXmlNode TXmlDocument::CreateRoot(const QString &AName)
{
    // Any previous content is discarded before the new element is added as the only top-level
    // node.
    FDoc->reset();
    return TXmlNode(FDoc->append_child(ToUtf8(AName).c_str()).internal_object());
}
