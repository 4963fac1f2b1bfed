#pragma once

// Reading written .xls files back in tests: the records of the "Workbook" stream as they lie, the shared
// strings with their CONTINUE pieces joined, and the whole workbook as Debian's xlrd sees it (as JSON).

#include "CompoundFile.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <vector>

struct TBiffRecord {
    uint16_t Id = 0;
    QByteArray Data;
    qsizetype Offset = 0; // of the record header in the stream

    unsigned U8(qsizetype AAt) const { return uint8_t(Data.at(AAt)); }
    unsigned U16(qsizetype AAt) const { return U8(AAt) | U8(AAt + 1) << 8; }
    uint32_t U32(qsizetype AAt) const { return U16(AAt) | uint32_t(U16(AAt + 2)) << 16; }
    double F64(qsizetype AAt) const
    {
        const uint64_t Bits = U32(AAt) | uint64_t(U32(AAt + 4)) << 32;
        double Value = 0;
        std::memcpy(&Value, &Bits, sizeof Value);
        return Value;
    }
};

// The "Workbook" stream of a compound file, empty when there is none.
inline QByteArray WorkbookStream(const QByteArray &AFile)
{
    const TCompoundEntry Stream = OpenCompoundMemory(AFile).ChildByName(QStringLiteral("Workbook"));
    QByteArray Data;
    Stream.ReadAll(Data, 64 << 20);
    return Data;
}

// The records up to the zeros that pad the stream (a record id of 0 ends the walk).
inline std::vector<TBiffRecord> BiffRecords(const QByteArray &AStream)
{
    std::vector<TBiffRecord> Records;
    qsizetype At = 0;
    while (At + 4 <= AStream.size()) {
        TBiffRecord R;
        R.Offset = At;
        R.Id = uint16_t(uint8_t(AStream[At]) | uint8_t(AStream[At + 1]) << 8);
        const int Size = uint8_t(AStream[At + 2]) | uint8_t(AStream[At + 3]) << 8;
        if (R.Id == 0 || At + 4 + Size > AStream.size())
            break;
        R.Data = AStream.mid(At + 4, Size);
        Records.push_back(R);
        At += 4 + Size;
    }
    return Records;
}

inline std::vector<TBiffRecord> RecordsWithId(const std::vector<TBiffRecord> &ARecords, uint16_t AId)
{
    std::vector<TBiffRecord> Result;
    for (const TBiffRecord &R : ARecords)
        if (R.Id == AId)
            Result.push_back(R);
    return Result;
}

// The shared strings: the SST record and the CONTINUE records after it, read as the format says (a string's
// characters that go on in the next record start there with the option byte again).
inline QStringList SharedStrings(const std::vector<TBiffRecord> &ARecords)
{
    std::vector<QByteArray> Pieces;
    uint32_t Unique = 0;
    for (size_t I = 0; I < ARecords.size(); ++I)
        if (ARecords[I].Id == 0x00FC) {
            Unique = ARecords[I].U32(4);
            Pieces.push_back(ARecords[I].Data.mid(8));
            for (size_t J = I + 1; J < ARecords.size() && ARecords[J].Id == 0x003C; ++J)
                Pieces.push_back(ARecords[J].Data);
            break;
        }
    size_t Piece = 0;
    qsizetype At = 0;
    auto Byte = [&]() -> unsigned { return uint8_t(Pieces.at(Piece).at(At++)); };
    QStringList Strings;
    for (uint32_t S = 0; S < Unique; ++S) {
        if (At >= Pieces.at(Piece).size()) {
            ++Piece;
            At = 0;
        }
        const unsigned CountLow = Byte();
        const unsigned Count = CountLow | Byte() << 8;
        bool Wide = Byte() & 1;
        QString Text;
        for (unsigned C = 0; C < Count; ++C) {
            if (At >= Pieces.at(Piece).size()) {
                ++Piece;
                At = 0;
                Wide = Byte() & 1;
            }
            const unsigned Low = Byte();
            Text.append(QChar(char16_t(Wide ? Low | Byte() << 8 : Low)));
        }
        Strings.append(Text);
    }
    return Strings;
}

// What xlrd reads from the file (formatting included), or an object with "error" when it refuses it.
inline QJsonObject XlrdDump(const QString &AFileName)
{
    static const char *const Script = R"PY(
import json, sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
def xf(x):
    return {'parent': x.parent_style_index, 'isStyle': bool(x.is_style), 'font': x.font_index,
            'wrap': x.alignment.text_wrapped, 'hor': x.alignment.hor_align, 'vert': x.alignment.vert_align,
            'borders': [x.border.left_line_style, x.border.right_line_style,
                        x.border.top_line_style, x.border.bottom_line_style],
            'fill': x.background.fill_pattern, 'fore': x.background.pattern_colour_index}
print(json.dumps({
    'sheets': b.nsheets, 'name': s.name, 'rows': s.nrows, 'cols': s.ncols,
    'cells': [[s.cell_value(r, c) for c in range(s.ncols)] for r in range(s.nrows)],
    'cellXf': [[s.cell_xf_index(r, c) for c in range(s.ncols)] for r in range(s.nrows)],
    'widths': {str(k): v.width for k, v in s.colinfo_map.items()},
    'heights': {str(k): v.height for k, v in s.rowinfo_map.items()},
    'customHeights': sorted(k for k, v in s.rowinfo_map.items() if v.height_mismatch),
    'merged': [list(m) for m in s.merged_cells],
    'styles': {k: v[1] for k, v in b.style_name_map.items()},
    'xfs': [xf(x) for x in b.xf_list],
    'fonts': [{'name': f.name, 'height': f.height, 'bold': bool(f.bold), 'italic': bool(f.italic),
               'underline': f.underline_type, 'colour': f.colour_index} for f in b.font_list],
    'colours': {str(k): list(v) if v else None for k, v in b.colour_map.items()},
    'grid': bool(s.show_grid_lines),
}))
)PY";
    QProcess Python;
    // Debian's interpreter: the one that sees python3-xlrd.
    Python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(Script), AFileName});
    if (!Python.waitForFinished(120000))
        return {{QStringLiteral("error"), QStringLiteral("xlrd did not finish")}};
    const QByteArray Out = Python.readAllStandardOutput();
    if (Python.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(Python.readAllStandardError())}};
    return QJsonDocument::fromJson(Out).object();
}
