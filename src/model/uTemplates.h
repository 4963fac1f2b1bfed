#pragma once

// The template profiles shipped in the language folder's "Templates" folder.

#include <QString>
#include <QStringList>

class TTemplates {
public:
    TTemplates();

    int Count() const { return int(FList.size()); }
    // Lists every file directly in the templates folder, in the order the folder lists its names; a
    // missing or unreadable folder gives no templates.
    void FillList();
    QString GetTemplatePath(int AIndex) const { return FList.at(AIndex); }
    QString GetTemplateFileName(int AIndex) const;

    // The templates folder (the language folder's by default), with "/" at the end.
    QString Folder() const;
    void SetFolder(const QString &AFolder) { FFolder = AFolder; }

private:
    QStringList FList;
    QString FFolder;
};

extern TTemplates *Templates;

void CreateTemplates();
void FreeTemplates();
