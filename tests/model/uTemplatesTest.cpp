/*
 * Tests that a templates list built from a folder takes only the files lying directly in it,
 * whatever their extension, in name order regardless of letter case. It also checks that each fill
 * rereads the folder, and that a new list defaults to the language folder's Templates subfolder.
 */
#include "uTemplates.h"

#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Templates, FilesDirectlyInTheFolderInNameOrder)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Folder = Dir.path() + "/Templates/";
    ASSERT_TRUE(QDir().mkpath(Folder + "sub"));
    // The file in sub must stay out of the list, while c.txt counts even though it has another
    // extension.
    for (const char *Name : {"b.qnlp", "A.qnlp", "c.txt", "sub/inner.qnlp"}) {
        QFile F(Folder + Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }

    TTemplates Templates;
    Templates.SetFolder(Folder);
    Templates.FillList();
    ASSERT_EQ(Templates.Count(), 3);
    // A.qnlp sorts before b.qnlp, so the name order ignores letter case.
    EXPECT_EQ(Templates.GetTemplateFileName(0), "A.qnlp");
    EXPECT_EQ(Templates.GetTemplateFileName(1), "b.qnlp");
    EXPECT_EQ(Templates.GetTemplateFileName(2), "c.txt");
    EXPECT_EQ(Templates.GetTemplatePath(1), Folder + "b.qnlp");

    // A new file shows at the next fill; a missing folder gives none.
    QFile F(Folder + "d.qnlp");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    Templates.FillList();
    EXPECT_EQ(Templates.Count(), 4);
    Templates.SetFolder(Dir.path() + "/missing/");
    Templates.FillList();
    EXPECT_EQ(Templates.Count(), 0);
}

TEST(Templates, DefaultFolderIsTheLanguageFolders)
{
    ASSERT_NE(::Templates, nullptr);
    TTemplates Templates;
    EXPECT_EQ(Templates.Folder(), GetLanguageFolder() + "Templates/");
}
