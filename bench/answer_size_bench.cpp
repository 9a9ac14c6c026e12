// The bridge with big answers: reads an XMP file whose description holds
// 1 to 24 MB of text, once through the bridge and once by running exiftool
// alone with the same options, and prints both times and their ratio. The
// bridge should stay within 1.5 times of ExifTool alone at 16 MB.
//   answer_size_bench [MB ...]

#include "exiftool/exiftool.h"
#include "exiftool/exiftool_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool write_xmp(const QString& path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
               "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
               "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>");
    const QByteArray line(1023, 'a');
    for (int i = 0; i < megabytes * 1024; ++i)
        file.write(line + ' ');
    file.write("</rdf:li></rdf:Alt></dc:description>\n</rdf:Description></rdf:RDF></x:xmpmeta>\n"
               "<?xpacket end='w'?>\n");
    return file.error() == QFile::NoError;
}

// ExifTool alone, with the bridge's options and its read command.
double seconds_alone(const QString& path, qint64* bytes)
{
    QStringList arguments = orv::exiftool_worker::stay_open_arguments(orv::exiftool_worker::script_path());
    const QString script = arguments.takeFirst();
    arguments = QStringList{script} + arguments.mid(arguments.indexOf(QStringLiteral("-common_args")) + 1)
                + QStringList{QStringLiteral("-a"), QStringLiteral("-G1"), path};
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral("perl"), arguments);
    process.waitForFinished(-1);
    *bytes = process.readAllStandardOutput().size();
    return clock.nsecsElapsed() / 1e9;
}

double seconds_through_bridge(const QString& path, int* tags)
{
    QElapsedTimer clock;
    clock.start();
    *tags = orv::exiftool::read_tags(path, true, false).size();
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString& argument : app.arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {1, 4, 16, 24};

    QTemporaryDir dir;
    const QString warm_up = dir.filePath(QStringLiteral("small.xmp"));
    if (!write_xmp(warm_up, 0))
        return 1;
    orv::exiftool::read_tags(warm_up, true, false); // starts the child

    std::printf("%8s %12s %10s %10s %7s\n", "MB", "answer bytes", "alone s", "bridge s", "ratio");
    for (const int megabytes : sizes) {
        const QString path = dir.filePath(QStringLiteral("big%1.xmp").arg(megabytes));
        if (!write_xmp(path, megabytes))
            return 1;
        qint64 bytes = 0;
        int tags = 0;
        const double alone = seconds_alone(path, &bytes);
        const double bridge = seconds_through_bridge(path, &tags);
        std::printf("%8d %12lld %10.3f %10.3f %7.2f%s\n", megabytes, static_cast<long long>(bytes), alone, bridge,
                    bridge / alone, tags == 0 ? "  (empty map!)" : "");
        std::fflush(stdout);
    }
    orv::exiftool::shutdown();
    return 0;
}
