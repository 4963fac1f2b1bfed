#include "frxExportGrid.h"
#include "export/ExportTestPages.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A whole-report writer that records what its document would be written from: the pages on the grid and the
// top of every text object.
class TReportRecorder : public TfrxGridExport {
public:
    TReportRecorder() : TfrxGridExport(gsReport) {}

    int Documents = 0;
    int Pages = 0;
    QList<double> Breaks;
    QMap<QString, double> Tops;
    bool FailWriting = false;

protected:
    void WriteDocument() override
    {
        ++Documents;
        const TfrxIEMatrix &Matrix = Grid();
        Pages = Matrix.GetPagesCount();
        for (int i = 0; i < Pages; ++i)
            Breaks << Matrix.GetPageBreak(i);
        for (int i = 0; i < Matrix.GetObjectsCount(); ++i) {
            const TfrxIEMObject *Obj = Matrix.GetObjectById(i);
            if (!Obj->Memo.isEmpty())
                Tops.insert(Obj->Memo.join(u'|'), Obj->Top);
        }
        if (FailWriting)
            throw std::runtime_error("disk full");
        File().Write("document\r\n");
    }
};

std::vector<TTestPage> TwoPages()
{
    std::vector<TTestPage> Pages(2);
    Pages[0].AddRow(10, 20, {{"first", 40, 100}});
    Pages[1].AddRow(10, 20, {{"second", 40, 100}});
    Pages[1].AddRow(30, 20, {{"third", 40, 100}});
    return Pages;
}

TEST(GridExportTest, WholeReportWritersGetEveryPageStackedOnOneGrid)
{
    TWriterRun Run(std::make_unique<TReportRecorder>(), "out.txt");
    std::vector<TTestPage> Pages = TwoPages();
    EXPECT_EQ(Run.Run(Pages), "document\r\n");
    EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
    const auto &Writer = static_cast<const TReportRecorder &>(*Run.Filter);
    EXPECT_EQ(Writer.Documents, 1);
    ASSERT_EQ(Writer.Pages, 2);
    // A page ends at the lowest object added so far (the page background is not on the grid), and the next
    // page's objects start there.
    EXPECT_EQ(Writer.Breaks, (QList<double>{30, 80}));
    EXPECT_EQ(Writer.Tops.value("first"), 10);
    EXPECT_EQ(Writer.Tops.value("second"), 40);
    EXPECT_EQ(Writer.Tops.value("third"), 60);
}

TEST(GridExportTest, NoTargetExportsNothing)
{
    TReportRecorder Writer;
    std::vector<TTestPage> Pages = TwoPages();
    EXPECT_FALSE(RunExport(Writer, Pages));
    EXPECT_EQ(Writer.Documents, 0);
}

TEST(GridExportTest, AnErrorWhileWritingTheDocumentReachesTheRun)
{
    auto Writer = std::make_unique<TReportRecorder>();
    Writer->FailWriting = true;
    TWriterRun Run(std::move(Writer), "out.txt");
    std::vector<TTestPage> Pages = TwoPages();
    Run.Run(Pages);
    EXPECT_FALSE(Run.Ok);
    EXPECT_TRUE(Run.Errors.join(u'\n').contains("disk full")) << Run.Errors.join(u'\n').toStdString();
}

} // namespace
