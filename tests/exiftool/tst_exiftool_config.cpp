// The file of date-tag definitions that ExifTool loads at its start: private
// to this user, and those of Datewells that were killed are removed.
#include "exiftool/exiftool_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class tst_exiftool_config : public QObject
{
    Q_OBJECT

private slots:
    void definitions_of_ended_datewells_are_removed();
};

namespace {

QString definitions_of(qint64 pid, const QString& token)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("datewell-exiftool-%1-%2.config").arg(pid).arg(token));
}

bool make(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("1;\n") == 3;
}

} // namespace

void tst_exiftool_config::definitions_of_ended_datewells_are_removed()
{
    // A process that has ended, as a Datewell that was killed has.
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(ended.waitForStarted(-1));
    const qint64 ended_pid = ended.processId();
    QVERIFY(ended.waitForFinished(-1));
    const QString left = definitions_of(ended_pid, QStringLiteral("aB3dE9"));
    // This process runs, as another Datewell whose ExifTool reads its file may.
    const QString in_use = definitions_of(QCoreApplication::applicationPid(), QStringLiteral("zY7xW5"));
    QVERIFY(make(left) && make(in_use));

    const QString written = orv::exiftool_config::path();

    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo::exists(in_use));
    QVERIFY(QFile::remove(in_use));
    QVERIFY(!written.isEmpty());
    QVERIFY(QFileInfo(written).fileName().startsWith(
        QStringLiteral("datewell-exiftool-%1-").arg(QCoreApplication::applicationPid())));
    QCOMPARE(QFileInfo(written).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                   | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(tst_exiftool_config)
#include "tst_exiftool_config.moc"
