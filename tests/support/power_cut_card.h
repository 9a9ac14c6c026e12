#pragma once

#include "fuse_disk/disk_process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

// An exFAT memory card as a camera user has one: exfat-fuse on a loop device,
// whose disk is a FUSE file that records every write and every flush of the
// disk's cache (tests/support/power_cut_disk.py). From the record it rebuilds
// what a power cut leaves on a disk whose cache writes in any order: what
// was written before a flush is there, what came after it may be there or
// not, whole or torn. Needs root, /dev/fuse, python3-fusepy, losetup,
// exfatprogs and exfat-fuse; see why_not().
class power_cut_card
{
public:
    power_cut_card();
    ~power_cut_card();
    power_cut_card(const power_cut_card&) = delete;
    power_cut_card& operator=(const power_cut_card&) = delete;

    // Why the card could not be made; empty when it is mounted.
    QString why_not() const { return failure; }
    // A file on the mounted card.
    QString path(const QString& name) const;

    // Unmounts the card, so that all it holds is on its disk, and from then
    // on records what reaches the disk; the card is mounted again. False
    // when that failed.
    bool start_recording();
    // Unmounts the card and ends the record.
    bool stop_recording();

    // One disk a power cut may leave.
    struct cut
    {
        QString name; // what came to the disk after its last flush
        QByteArray image;
    };
    // Every disk a power cut during the record may leave: at each flush,
    // with nothing, all, all but one or a torn last part of what came after
    // it.
    QList<cut> cuts() const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool mount_card();
    bool unmount_card();

    QTemporaryDir dir;
    fuse_disk::disk_process disk;
    QString loop_device;
    bool card_mounted = false;
    QByteArray start; // the disk when the record began
    QString failure;
};

// An image of a card (a power_cut_card cut) mounted read-only at a folder of
// its own for as long as this lives.
class card_image
{
public:
    card_image(const QByteArray& image, const QString& folder);
    ~card_image();
    card_image(const card_image&) = delete;
    card_image& operator=(const card_image&) = delete;

    // Why it could not be mounted; empty when it is.
    QString why_not() const { return failure; }
    QString path(const QString& name) const;

private:
    QString folder;
    QString mount_point;
    QString loop_device;
    bool mounted = false;
    QString failure;
};

} // namespace test_support
