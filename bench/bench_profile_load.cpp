// Large hand-edited profiles in command mode: the built program loads a profile with as many columns, filter
// rules and as long a text as it accepts, and refuses larger ones with their reason. Each run's wall time is
// printed with the exit code; every one should stay well under a second (a refused profile must not be read
// for minutes first).
//
//   bench_profile_load            # needs the quillon executable beside it

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray Items(const char *APrefix, int ACount, const QByteArray &AContent)
{
    QByteArray Result;
    for (int I = 0; I < ACount; ++I) {
        const QByteArray Name = APrefix + QByteArray::number(I);
        Result += "<" + Name + ">" + AContent + "</" + Name + ">";
    }
    return Result;
}

QByteArray Profile(const QByteArray &ABody)
{
    return "<Quillon-Profile><Info><Version>5</Version></Info><Sort/>" + ABody +
           "<Export><ExportType>expCsv</ExportType></Export></Quillon-Profile>";
}

void Run(const QString &ABase, const char *AWhat, const QByteArray &AProfile)
{
    const QString ProfilePath = ABase + QStringLiteral("/p.qnlp");
    QFile File(ProfilePath);
    if (!File.open(QIODevice::WriteOnly) || File.write(AProfile) != AProfile.size())
        return;
    File.close();
    QProcess Program;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.remove(QStringLiteral("DISPLAY"));
    Env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const char *Name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        Env.insert(QString::fromLatin1(Name), ABase);
    Program.setProcessEnvironment(Env);
    QElapsedTimer Timer;
    Timer.start();
    Program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon"),
                  {ABase + QStringLiteral("/in"), QStringLiteral("/profilefilename"), ProfilePath,
                   QStringLiteral("/exportfilename"), ABase + QStringLiteral("/out.csv")});
    Program.waitForFinished(-1);
    std::printf("%-36s %8lld ms  exit %d  (profile %lld bytes)\n", AWhat, static_cast<long long>(Timer.elapsed()),
                Program.exitCode(), static_cast<long long>(AProfile.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    if (!Dir.isValid() || !QDir().mkpath(Dir.filePath(QStringLiteral("in"))))
        return 1;
    QFile Sample(Dir.filePath(QStringLiteral("in/a.txt")));
    if (!Sample.open(QIODevice::WriteOnly))
        return 1;
    Sample.write("a");
    Sample.close();

    const QByteArray Column = "<Kind>sokSize</Kind><Width>20</Width>";
    const QByteArray Rule = "<FileProperty>sokSize</FileProperty><CompareType>cmpIsGreater</CompareType>";
    Run(Dir.path(), "1,000 columns (loads)", Profile("<Columns>" + Items("Item", 1000, Column) + "</Columns>"));
    Run(Dir.path(), "1,000 + 1,000 rules (loads)",
        Profile("<Filter>" + Items("Item", 1000, Rule) + Items("FolderItem", 1000, Rule) + "</Filter>"));
    Run(Dir.path(), "64 KiB header text (loads)",
        Profile("<Displays><Header><HeaderText>" + QByteArray(64 * 1024, 'x') + "</HeaderText></Header></Displays>"));
    Run(Dir.path(), "4,000 columns (refused)", Profile("<Columns>" + Items("Item", 4000, Column) + "</Columns>"));
    Run(Dir.path(), "10,000 rules (refused)", Profile("<Filter>" + Items("Item", 10000, Rule) + "</Filter>"));
    Run(Dir.path(), "100 MB caption (refused)",
        Profile("<Columns><Item0><Kind>sokName</Kind><CustomCaption>" + QByteArray(100 * 1000 * 1000, 'c') +
                "</CustomCaption></Item0></Columns>"));
    Run(Dir.path(), "100,000 empty elements under Filter",
        Profile("<Filter>" + QByteArray(100000 * 4, ' ').replace("    ", "<x/>") + "</Filter>"));
    return 0;
}
