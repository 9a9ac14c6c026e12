/*
 * Builds an exFAT card on a loop device whose backing file is served by a FUSE disk process,
 * snapshots the raw image while the card is unmounted, and replays the disk's journal to list
 * every image a power cut could leave. The calls go in order: construct, start_recording, the
 * test's writes, stop_recording, then cuts. card_image mounts one of those images read-only, on a
 * loop device of its own, so a test can inspect it. Each failed step stores its reason in failure
 * and stops there, so each destructor undoes only what was set up.
 */
#include "support/power_cut_card.h"

#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/mount.h>
#include <unistd.h>

#include <cstring>

namespace test_support {

namespace {

constexpr qint64 card_size = 16 * 1024 * 1024;

// Output gets the trimmed standard output whether or not the program failed. Why is set, to the
// command line and its standard error, only on failure; on success it is left untouched.
bool ran(const QString& program, const QStringList& arguments, QString* output, QString* why)
{
    const child_result result = run_program(program, arguments);
    if (output)
        *output = result.stdout_text().trimmed();
    if (result.crashed_or_failed() && why)
        *why = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
               + result.stderr_text().trimmed();
    return !result.crashed_or_failed();
}

QString missing_tool()
{
    // Root is checked first, so a non-root run reports that before any missing tool.
    if (::geteuid() != 0)
        return QStringLiteral("A memory card on a loop device needs root.");
    const QString fuse_missing = fuse_disk::what_is_missing();
    if (!fuse_missing.isEmpty())
        return fuse_missing;
    // Each tool is looked for on PATH and then in /sbin and /usr/sbin; the first one found in
    // neither is named.
    for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()
            && QStandardPaths::findExecutable(QLatin1String(tool), {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")})
                   .isEmpty())
            return QStringLiteral("%1 is not installed (tools/dev.sh deps)").arg(QLatin1String(tool));
    }
    return {};
}

// One write or flush of the record.
struct recorded
{
    bool flush = false;
    qint64 offset = 0;
    QByteArray bytes;
};

// Journal layout as parsed here: a single 'F' byte is a flush. Any other entry is one tag byte, an
// 8-byte offset at +1, a 4-byte length at +9 and then that many bytes from +13, in native byte
// order. A 512-byte write therefore takes 525 bytes of the journal.
QList<recorded> read_record(const QByteArray& journal)
{
    QList<recorded> record;
    int at = 0;
    while (at < journal.size()) {
        if (journal.at(at) == 'F') {
            record.append({true, 0, {}});
            ++at;
            continue;
        }
        quint64 offset = 0;
        quint32 length = 0;
        std::memcpy(&offset, journal.constData() + at + 1, sizeof offset);
        std::memcpy(&length, journal.constData() + at + 9, sizeof length);
        record.append({false, qint64(offset), journal.mid(at + 13, int(length))});
        at += 13 + int(length);
    }
    return record;
}

// Length can be smaller than the write's size, which is how a torn write keeps only its front
// part.
void apply(QByteArray& image, const recorded& write, int length)
{
    std::memcpy(image.data() + write.offset, write.bytes.constData(), size_t(length));
}

} // namespace

power_cut_card::power_cut_card()
{
    // On an early return, card_mounted stays false and loop_device stays empty, so the destructor
    // does nothing.
    failure = missing_tool();
    if (!failure.isEmpty())
        return;
    QDir root(dir.path());
    if (!dir.isValid() || !root.mkdir(QStringLiteral("disk")) || !root.mkdir(QStringLiteral("control"))
        || !root.mkdir(QStringLiteral("card"))) {
        failure = QStringLiteral("the folders could not be made");
        return;
    }
    const QString image = dir.filePath(QStringLiteral("card.img"));
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(card_size)) {
        failure = QStringLiteral("the card's image could not be made");
        return;
    }
    file.close();
    // Run stores the failing command and its standard error in failure itself.
    if (!run(QStringLiteral("mkfs.exfat"), {image}))
        return;

    // Losetup below is pointed at disk/card.img, the file the FUSE disk serves, not at card.img
    // itself, so every write to the card goes through the disk process.
    if (!disk.start(QStringLiteral(DATEWELL_SOURCE_DIR "/tests/support/power_cut_disk.py"),
                    {image, dir.filePath(QStringLiteral("disk")), dir.filePath(QStringLiteral("control"))},
                    dir.filePath(QStringLiteral("disk")))) {
        failure = disk.why_not();
        return;
    }
    // With -f --show, losetup takes a free loop device and prints its name, which ends up in
    // loop_device.
    if (!run(QStringLiteral("losetup"),
             {QStringLiteral("-f"), QStringLiteral("--show"), dir.filePath(QStringLiteral("disk/card.img"))},
             &loop_device))
        return;
    mount_card();
}

power_cut_card::~power_cut_card()
{
    // MNT_DETACH detaches the mount even while it is busy, so the destructor does not fail on
    // files still open.
    if (card_mounted)
        ::umount2(QFile::encodeName(path(QString())).constData(), MNT_DETACH);
    if (!loop_device.isEmpty())
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_device});
    // The FUSE disk under the loop device ends after this.
}

bool power_cut_card::run(const QString& program, const QStringList& arguments, QString* output)
{
    return ran(program, arguments, output, &failure);
}

QString power_cut_card::path(const QString& name) const
{
    return dir.filePath(QStringLiteral("card/") + name);
}

bool power_cut_card::mount_card()
{
    // path(QString()) is the card folder itself, the mount point.
    card_mounted = run(QStringLiteral("mount.exfat-fuse"), {loop_device, path(QString())});
    return card_mounted;
}

bool power_cut_card::unmount_card()
{
    if (!card_mounted)
        return true;
    // If umount fails, card_mounted stays true, so later calls and the destructor still treat the
    // card as mounted.
    card_mounted = !run(QStringLiteral("umount"), {path(QString())});
    return !card_mounted;
}

bool power_cut_card::start_recording()
{
    // Unmounting first writes everything the card holds to its disk; start is then read from
    // card.img directly, beneath the FUSE layer, as the baseline that cuts() replays onto.
    if (!unmount_card())
        return false;
    QFile image(dir.filePath(QStringLiteral("card.img")));
    if (!image.open(QIODevice::ReadOnly))
        return false;
    start = image.readAll();
    // An empty control/record file is created; stop_recording removes it again to end the record.
    QFile(dir.filePath(QStringLiteral("control/record"))).open(QIODevice::WriteOnly);
    return mount_card();
}

bool power_cut_card::stop_recording()
{
    const bool unmounted = unmount_card();
    // The file is removed even when unmounting failed.
    QFile::remove(dir.filePath(QStringLiteral("control/record")));
    return unmounted;
}

QList<power_cut_card::cut> power_cut_card::cuts() const
{
    QFile journal(dir.filePath(QStringLiteral("control/journal")));
    // Without a journal there are no cuts at all, not even "everything".
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    const QList<recorded> record = read_record(journal.readAll());
    QList<cut> found;
    // What is on the disk for certain at each flush.
    QByteArray flushed = start;
    int segment = 0;
    // Because of <=, the stretch after the last flush, even an empty one, is also visited, and
    // first = end + 1 steps over the flush entry. For W0 W1 F W2: stretch 0 gives "nothing more"
    // (start), "all but write 0" (W1), "write 0 torn", "all but write 1" (W0) and "write 1 torn";
    // then stretch 1 gives "nothing more" (W0 W1), "all but write 0" and "write 0 torn"; and last
    // "everything". Each stretch applied whole appears as the next stretch's "nothing more" or as
    // "everything".
    for (int first = 0; first <= record.size();) {
        int end = first;
        while (end < record.size() && !record.at(end).flush)
            ++end;
        const QString name = QStringLiteral("after flush %1").arg(segment);
        found.append({name + QStringLiteral(", nothing more"), flushed});
        for (int left_out = first; left_out < end; ++left_out) {
            QByteArray image = flushed;
            for (int i = first; i < end; ++i) {
                if (i != left_out)
                    apply(image, record.at(i), record.at(i).bytes.size());
            }
            found.append({name + QStringLiteral(", all but write %1").arg(left_out - first), image});
            // The same with only the first half of that write, in whole
            // sectors.
            const int torn = record.at(left_out).bytes.size() / 2 / 512 * 512;
            if (torn > 0) {
                // The front part is applied on top of the image that already lacks left_out, so
                // the torn image holds every other write plus that part.
                apply(image, record.at(left_out), torn);
                found.append({name + QStringLiteral(", write %1 torn").arg(left_out - first), image});
            }
        }
        for (int i = first; i < end; ++i)
            apply(flushed, record.at(i), record.at(i).bytes.size());
        first = end + 1;
        ++segment;
    }
    found.append({QStringLiteral("everything"), flushed});
    return found;
}

// The image is written to folder/card.img and attached with losetup -r, then mounted with -o ro,
// so inspecting it cannot change it.
card_image::card_image(const QByteArray& image, const QString& folder)
    : folder(folder)
    , mount_point(folder + QStringLiteral("/card"))
{
    const QString file = folder + QStringLiteral("/card.img");
    QFile written(file);
    if (!QDir().mkpath(mount_point) || !written.open(QIODevice::WriteOnly) || written.write(image) != image.size()) {
        failure = QStringLiteral("the image could not be written");
        return;
    }
    written.close();
    if (!ran(QStringLiteral("losetup"), {QStringLiteral("-r"), QStringLiteral("-f"), QStringLiteral("--show"), file},
             &loop_device, &failure))
        return;
    mounted = ran(QStringLiteral("mount.exfat-fuse"), {QStringLiteral("-o"), QStringLiteral("ro"), loop_device,
                                                       mount_point},
                  nullptr, &failure);
}

card_image::~card_image()
{
    // A plain umount is tried first, and the lazy detach only if it fails; errors are ignored
    // here.
    if (mounted && !ran(QStringLiteral("umount"), {mount_point}, nullptr, nullptr))
        ::umount2(QFile::encodeName(mount_point).constData(), MNT_DETACH);
    if (!loop_device.isEmpty())
        ran(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_device}, nullptr, nullptr);
    // The whole folder goes, image and mount point included, so the caller's folder should hold
    // nothing else.
    QDir(folder).removeRecursively();
}

QString card_image::path(const QString& name) const
{
    return mount_point + QLatin1Char('/') + name;
}

} // namespace test_support
