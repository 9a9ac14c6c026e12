// Power cuts during a fix on an exFAT memory card whose disk cache writes in
// any order (tests/support/power_cut_card.h): whatever a cut leaves, a kept
// copy of a new version is offered as the way back only when it holds that
// new version whole, a photo that holds its complete new version is not
// called damaged, and one that holds neither version is never passed over in
// silence. Real ExifTool, the real exfat-fuse, every cut the record allows.
//
// Needs root, python3-fusepy, exfatprogs and exfat-fuse; skips itself where
// the card cannot be made.

#include "exiftool/exiftool.h"
#include "photo_write/read_precheck.h"
#include "support/power_cut_card.h"
#include "support/test_files.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using orv::exiftool;

namespace {

const QString date_tag = QStringLiteral("IPTC:DateCreated");
const QString new_date = QStringLiteral("2021:03:04");

// What the user is offered as the way back in `refusal`: the kept copy named
// with the command that puts it in place; empty when none.
QString offered_copy(const QString& refusal)
{
    static const QRegularExpression offered(QStringLiteral("Its complete new version is \"([^\"]+)\""));
    return offered.match(refusal).captured(1);
}

} // namespace

class tst_exiftool_power_cut : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void cut_during_a_fix_of_two_photos();
};

void tst_exiftool_power_cut::cleanupTestCase()
{
    exiftool::shutdown();
}

void tst_exiftool_power_cut::cut_during_a_fix_of_two_photos()
{
    test_support::power_cut_card card;
    if (!card.why_not().isEmpty())
        QSKIP(qPrintable(card.why_not()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two photos, the second written just after the first, so that its new
    // version may take the room the first one's kept copy left.
    const QStringList names{QStringLiteral("one.jpg"), QStringLiteral("two.jpg")};
    for (const QString& name : names) {
        const QString made = dir.filePath(name);
        QVERIFY(test_files::make_media(made, QStringLiteral("jpg")));
        QVERIFY(test_files::set_tags(made, {QStringLiteral("-IPTC:DateCreated=2019:07:05"),
                                           QStringLiteral("-Comment=") + name.repeated(2000)}));
        QVERIFY(QFile::copy(made, card.path(name)));
    }
    QVERIFY2(card.start_recording(), qPrintable(card.why_not()));
    QHash<QString, QByteArray> old_bytes;
    QHash<QString, QByteArray> new_bytes;
    for (const QString& name : names) {
        old_bytes[name] = test_files::bytes(card.path(name));
        QString reason;
        QVERIFY2(exiftool::write_tags(card.path(name), {{date_tag, new_date}}, &reason), qPrintable(reason));
        new_bytes[name] = test_files::bytes(card.path(name));
        QVERIFY(new_bytes[name] != old_bytes[name]);
    }
    QVERIFY2(card.stop_recording(), qPrintable(card.why_not()));

    const QList<test_support::power_cut_card::cut> cuts = card.cuts();
    QVERIFY(cuts.size() > 10);
    int whole_beside_broken_copy = 0;
    for (int i = 0; i < cuts.size(); ++i) {
        const test_support::power_cut_card::cut& cut = cuts.at(i);
        const test_support::card_image left(cut.image, dir.filePath(QStringLiteral("cut-%1").arg(i)));
        QVERIFY2(left.why_not().isEmpty(), qPrintable(cut.name + QStringLiteral(": ") + left.why_not()));
        for (const QString& name : names) {
            const QString photo = left.path(name);
            const QByteArray held = test_files::bytes(photo);
            const QStringList copies = test_files::kept_copies_of(photo);
            const orv::read_precheck found = orv::check_before_read(photo);
            const QString where = QStringLiteral("%1, %2: %3").arg(cut.name, name, found.refusal);
            // Only the complete new version is offered.
            const QString offered = offered_copy(found.refusal);
            if (!offered.isEmpty())
                QVERIFY2(test_files::bytes(offered) == new_bytes[name], qPrintable(where));
            if (held == new_bytes[name]) {
                QVERIFY2(found.refusal.isEmpty(), qPrintable(where));
                for (const QString& copy : copies)
                    whole_beside_broken_copy += test_files::bytes(copy) != held;
            } else if (held != old_bytes[name]) {
                QVERIFY2(!found.refusal.isEmpty(), qPrintable(where));
            }
        }
    }
    qInfo("%d cuts; %d left a photo that holds its new version beside a kept copy that does not.", int(cuts.size()),
          whole_beside_broken_copy);
}

QTEST_GUILESS_MAIN(tst_exiftool_power_cut)
#include "tst_exiftool_power_cut.moc"
