/*
 * Tests the About dialog: its logo header, its version and window labels, and its clickable line
 * for third-party libraries. The logo path comes through the global_storage key "image_logo". Each
 * test builds a fresh dialog with make_about() and reads its child widgets. initTestCase sets the
 * application version and display name that the dialog shows. The library box is driven through
 * the dialog's show_3rdparty_libs callback, which default_3rdparty_libs fills in.
 */
#include "orv/dialog_3rd_part_lib_info.h"
#include "orv/dialog_about.h"
#include "orv/global_storage.h"
#include "orv/label.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <string>

class tst_dialog_about : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void logo_keeps_aspect_at_band_height_and_is_loaded_once();
    void shows_version_and_revision();
    void library_line_runs_callback_with_the_box();
    void default_library_box_lists_requested_entries_data();
    void default_library_box_lists_requested_entries();

private:
    QTemporaryDir dir;
};

namespace {

using logo_store = orv::global_storage<std::string, std::string>;

// Writes a solid red image of the given size, so the logo's aspect ratio comes only from size.
QString make_logo(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

QStringList label_texts(const QWidget& widget)
{
    QStringList texts;
    for (auto* l : widget.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

orv::dialog_about* make_about()
{
    // The header band is given height 97 here, and the test below checks it on the "logobg"
    // widget.
    return new orv::dialog_about(nullptr, true, "#logobg{ background-image:url(:/images/Head.png);}", 97, 10);
}

orv::label* logo_of(QWidget& about)
{
    auto* header = about.findChild<QWidget*>("logobg");
    Q_ASSERT(header);
    return header->findChild<orv::label*>();
}

} // namespace

void tst_dialog_about::initTestCase()
{
    QCoreApplication::setApplicationVersion("2.1.2");
    QGuiApplication::setApplicationDisplayName("Datewell");
}

void tst_dialog_about::logo_keeps_aspect_at_band_height_and_is_loaded_once()
{
    logo_store::set("image_logo", make_logo(dir.filePath("wide.png"), QSize(230, 70)).toStdString());
    std::unique_ptr<orv::dialog_about> first(make_about());
    QCOMPARE(first->findChild<QWidget*>("logobg")->height(), 97);
    // 87 is 97 minus the last constructor argument of 10. The width follows the 230:70 aspect: 230
    // × 87 / 70 = 285.86, with the fraction dropped.
    QCOMPARE(logo_of(*first)->size(), QSize(285, 87));

    // A later box reuses the first logo even after the path changed.
    logo_store::set("image_logo", make_logo(dir.filePath("square.png"), QSize(50, 50)).toStdString());
    std::unique_ptr<orv::dialog_about> second(make_about());
    // The square image would give a different size, so the unchanged 285 × 87 shows the logo was
    // not loaded again.
    QCOMPARE(logo_of(*second)->size(), QSize(285, 87));
    // The key lives in global storage, so it is removed to keep it from reaching later tests.
    logo_store::remove("image_logo");
}

void tst_dialog_about::shows_version_and_revision()
{
    std::unique_ptr<orv::dialog_about> about(make_about());
    const QStringList texts = label_texts(*about);
    // QT_POINTER_SIZE * 8 gives "2.1.2 - 64 Bit" on a 64-bit build.
    QVERIFY2(texts.contains(QStringLiteral("2.1.2 - %1 Bit").arg(QT_POINTER_SIZE * 8)), qPrintable(texts.join('|')));
    QVERIFY(texts.contains("Click here for 3rd party library information"));
    QVERIFY2(texts.contains("Website:"), qPrintable(texts.join('|')));
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(about->minimumSize(), about->maximumSize());
}

void tst_dialog_about::library_line_runs_callback_with_the_box()
{
    std::unique_ptr<orv::dialog_about> about(make_about());
    auto* line = about->findChild<orv::clickable_label*>();
    QVERIFY(line);
    QTest::mouseClick(line, Qt::LeftButton); // no callback yet: nothing happens

    QWidget* received = nullptr;
    // The callback receives the dialog itself as its widget.
    about->show_3rdparty_libs = [&](QWidget* w) { received = w; };
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(received, about.get());
}

void tst_dialog_about::default_library_box_lists_requested_entries_data()
{
    QTest::addColumn<bool>("exiftool");
    QTest::addColumn<bool>("freeimage");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("neither") << false << false << QStringList{"Little CMS"};
    QTest::newRow("exiftool") << true << false << QStringList{"Exiftool", "Little CMS"};
    QTest::newRow("both") << true << true << QStringList{"Exiftool", "FreeImage", "Little CMS"};
}

void tst_dialog_about::default_library_box_lists_requested_entries()
{
    QFETCH(bool, exiftool);
    QFETCH(bool, freeimage);
    QFETCH(QStringList, names);
    std::unique_ptr<orv::dialog_about> about(make_about());
    // Installs a show_3rdparty_libs callback that opens a box listing Qt plus the requested
    // libraries.
    about->default_3rdparty_libs(exiftool, freeimage);

    QStringList shown;
    // Queued with a zero timer, so it runs inside the box's own event loop. The test therefore
    // relies on show_3rdparty_libs blocking until the box closes, and accept() is what ends that
    // wait.
    QTimer::singleShot(0, [&] {
        auto* box = about->findChild<orv::dialog_3rd_part_lib_info*>();
        QVERIFY(box);
        for (const QString& text : label_texts(*box))
            if (text == "Exiftool" || text == "FreeImage" || text == "Little CMS" || text.startsWith("Qt "))
                shown << text;
        box->accept();
    });
    about->show_3rdparty_libs(about.get());
    // Qt comes first, and Little CMS is listed in every row.
    QCOMPARE(shown, QStringList{"Qt " QT_VERSION_STR} + names);
}

QTEST_MAIN(tst_dialog_about)
#include "tst_dialog_about.moc"
