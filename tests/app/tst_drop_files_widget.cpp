/*
 * Tests the drop area that turns dropped local files and folders into a single files_dropped list.
 * The helpers build a QMimeData, send a drag-enter and then a drop event straight to a target
 * widget with QApplication::sendEvent, and collect every emitted list through a QSignalSpy. init
 * makes a fresh temporary directory and an unparented area for each test, and cleanup deletes
 * both. The cases cover which MIME formats are accepted, the order and filtering of files and
 * folder contents, skipped web and missing URLs, drops that yield no files, and drops that land on
 * a child widget.
 */
#include "app/drop_files_widget.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

void write_file(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

QList<QUrl> local_urls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

class tst_drop_files_widget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void drag_is_accepted_only_with_uri_list_data();
    void drag_is_accepted_only_with_uri_list();
    void drop_emits_files_then_folder_contents_in_order();
    void drop_skips_web_links_and_missing_paths();
    void drop_without_files_still_emits_and_is_accepted();
    void drop_on_child_widget_reaches_drop_area();

private:
    // Returns true only when the widget accepted the entry and chose the copy action. The drop
    // helpers send the drop whatever this returns.
    bool enter(QWidget* target, const QMimeData& mime);
    // Drags mime onto target, drops it and returns the emitted lists.
    QList<QStringList> drop(QWidget* target, const QMimeData& mime, bool* accepted = nullptr);
    QList<QStringList> drop(QWidget* target, const QList<QUrl>& urls, bool* accepted = nullptr);

    // Both are owned by the test and recreated in init, so no files or spy state from one test
    // reach the next.
    QTemporaryDir* tmp = nullptr;
    drop_files_widget* area = nullptr;
};

void tst_drop_files_widget::init()
{
    tmp = new QTemporaryDir;
    QVERIFY(tmp->isValid());
    area = new drop_files_widget(nullptr);
    area->setAcceptDrops(true); // the main window's form does this
    // The size is large enough to contain the point (10, 10) used by every event, and the child
    // button of the last test.
    area->resize(300, 215);
}

void tst_drop_files_widget::cleanup()
{
    delete area;
    area = nullptr;
    delete tmp;
    tmp = nullptr;
}

// Qt delivers a drop only to the widget that accepted the drag's entry, so
// the helpers play the whole sequence: enter, then drop or leave.
bool tst_drop_files_widget::enter(QWidget* target, const QMimeData& mime)
{
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drop action is reset after construction, so the copy action checked in enter can only
    // have been set by the widget's own handler.
    event.setDropAction(Qt::IgnoreAction);
    QApplication::sendEvent(target, &event);
    return event.isAccepted() && event.dropAction() == Qt::CopyAction;
}

QList<QStringList> tst_drop_files_widget::drop(QWidget* target, const QMimeData& mime, bool* accepted)
{
    // The spy exists before the enter event, so an emission at any step of the sequence is
    // counted.
    QSignalSpy spy(area, &drop_files_widget::files_dropped);
    enter(target, mime);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    if (accepted)
        *accepted = event.isAccepted();
    QList<QStringList> lists;
    // Each emission becomes one element whose first argument is the file list. One element
    // therefore means exactly one emission.
    for (const QList<QVariant>& args : spy)
        lists.append(args.at(0).toStringList());
    return lists;
}

QList<QStringList> tst_drop_files_widget::drop(QWidget* target, const QList<QUrl>& urls, bool* accepted)
{
    QMimeData mime;
    mime.setUrls(urls);
    return drop(target, mime, accepted);
}

void tst_drop_files_widget::drag_is_accepted_only_with_uri_list_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("uri list") << "text/uri-list" << true;
    QTest::newRow("plain text") << "text/plain" << false;
    QTest::newRow("browser image") << "image/png" << false;
    QTest::newRow("html") << "text/html" << false;
}

void tst_drop_files_widget::drag_is_accepted_only_with_uri_list()
{
    QFETCH(QString, format);
    QFETCH(bool, accepted);
    const QString file = tmp->filePath("photo.jpg");
    write_file(file);
    QMimeData mime;
    // The file URL is placed, with the CRLF line ending of a uri-list, only under the format of
    // the row. For the other rows the drag carries no "text/uri-list" data.
    mime.setData(format, QUrl::fromLocalFile(file).toEncoded() + "\r\n");
    // A refused drag never drops: Qt has no target to deliver it to.
    const QList<QStringList> lists = drop(area, mime);
    QCOMPARE(lists, accepted ? QList<QStringList>{QStringList{file}} : QList<QStringList>{});
}

// One dropped file and one dropped folder: the file first, then the readable
// non-hidden files directly inside the folder, whatever their extension.
void tst_drop_files_widget::drop_emits_files_then_folder_contents_in_order()
{
    const QDir root(tmp->path());
    QVERIFY(root.mkpath("album/sub"));
    // The leading dot makes this a hidden file. Unlike hidden files inside a dropped folder, it is
    // expected to be kept because it was dropped directly.
    const QString single = root.filePath(".hidden_single.jpg");
    write_file(single);
    write_file(root.filePath("outside.jpg"));
    write_file(root.filePath("album/a.jpg"));
    write_file(root.filePath("album/b.mp4"));
    write_file(root.filePath("album/notes.txt"));
    write_file(root.filePath("album/.hidden.jpg"));
    write_file(root.filePath("album/sub/deep.jpg"));
    // Of the three links, only the one to a regular file is expected in the list. The link to a
    // folder and the link to the missing "gone.jpg" are left out, as are the "sub" folder and its
    // "deep.jpg", which shows that folders are not searched recursively.
    QVERIFY(QFile::link(root.filePath("outside.jpg"), root.filePath("album/link.jpg")));
    QVERIFY(QFile::link(root.filePath("album/sub"), root.filePath("album/link_to_folder")));
    QVERIFY(QFile::link(root.filePath("gone.jpg"), root.filePath("album/dangling.jpg")));

    bool accepted = false;
    const QList<QStringList> lists = drop(area, local_urls({single, root.filePath("album")}), &accepted);
    QVERIFY(accepted);
    QCOMPARE(lists.size(), 1);
    QStringList files = lists.first();
    QVERIFY(!files.isEmpty());
    QCOMPARE(files.takeFirst(), single); // a hidden file dropped by itself counts
    // Sorting happens after takeFirst, so the check still requires the directly dropped file to
    // come before the folder contents.
    files.sort(); // a folder is listed in the file system's own order
    const QStringList expected{root.filePath("album/a.jpg"), root.filePath("album/b.mp4"),
                               root.filePath("album/link.jpg"), root.filePath("album/notes.txt")};
    QCOMPARE(files, expected);
}

void tst_drop_files_widget::drop_skips_web_links_and_missing_paths()
{
    const QString first = tmp->filePath("first.jpg");
    const QString second = tmp->filePath("second.png");
    write_file(first);
    write_file(second);
    // The https and ftp URLs and the missing file are skipped, and the two real files keep their
    // dropped order (second before first), with no sorting.
    const QList<QUrl> urls{QUrl("https://example.com/photo.jpg"), QUrl::fromLocalFile(second),
                           QUrl::fromLocalFile(tmp->filePath("missing.jpg")), QUrl("ftp://host/x.jpg"),
                           QUrl::fromLocalFile(first)};
    const QList<QStringList> lists = drop(area, urls);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first(), (QStringList{second, first}));
}

void tst_drop_files_widget::drop_without_files_still_emits_and_is_accepted()
{
    QVERIFY(QDir(tmp->path()).mkdir("empty"));
    bool accepted = false;
    const QList<QStringList> lists =
        drop(area, {QUrl("https://example.com/"), QUrl::fromLocalFile(tmp->filePath("empty"))}, &accepted);
    QVERIFY(accepted);
    QCOMPARE(lists, QList<QStringList>{QStringList{}});
}

// The load and reset buttons and the picture inside the area accept no drops
// themselves; Qt hands the drop on to the area.
void tst_drop_files_widget::drop_on_child_widget_reaches_drop_area()
{
    // A plain QWidget does not accept drops. As a child of the area it is deleted with the area in
    // cleanup.
    auto* button = new QWidget(area);
    button->setGeometry(0, 0, 100, 40);
    const QString file = tmp->filePath("photo.jpg");
    write_file(file);
    bool accepted = false;
    const QList<QStringList> lists = drop(button, local_urls({file}), &accepted);
    QVERIFY(accepted);
    QCOMPARE(lists, QList<QStringList>{QStringList{file}});
}

QTEST_MAIN(tst_drop_files_widget)
#include "tst_drop_files_widget.moc"
