/*
 * Checks the dialog that lists third-party libraries, plus two label widgets from the same
 * toolkit. Each test builds a fresh dialog or label, then inspects it. For the dialog, it reads
 * the texts of its QLabel children and looks for any QTextEdit. For entries added through
 * create_entry, it checks the label and licence field that appear. It also checks the size set by
 * exec(). For the labels, it drives them with synthetic mouse, enter and leave events, or a grab
 * that triggers painting. The application display name set in initTestCase is what the dialog's
 * header text starts with.
 */
#include "orv/dialog_3rd_part_lib_info.h"
#include "orv/label.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

class tst_library_info : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void starts_with_header_and_qt_entry();
    void licence_field_data();
    void licence_field();
    void exec_fixes_size_to_hint();
    void clickable_label_emits_on_left_press_only();
    void clickable_label_underlines_while_hovered();
    void painted_label_uses_callback();
};

namespace {

// Collects the label texts in findChildren order, which is the order the positional comparisons
// below rely on.
QStringList label_texts(const QWidget& widget)
{
    QStringList texts;
    for (auto* l : widget.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

} // namespace

void tst_library_info::initTestCase()
{
    // Applies to every test in this file, because the header label is built from the application
    // display name.
    QGuiApplication::setApplicationDisplayName("Datewell");
}

void tst_library_info::starts_with_header_and_qt_entry()
{
    orv::dialog_3rd_part_lib_info dialog;
    const QStringList texts = label_texts(dialog);
    // Three labels: the header, the Qt name with its compile-time version, and the Qt licence
    // note.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], QStringLiteral("Datewell uses the following open source and/or 3rd party libraries:"));
    QCOMPARE(texts[1], QStringLiteral("Qt " QT_VERSION_STR));
    QVERIFY(texts[2].startsWith("This software dynamically links to Qt which is licensed under the LGPL license.\n"
                                "The source code for Qt SDK can be found at "));
    // The built-in Qt entry shows no licence field.
    QVERIFY(dialog.findChildren<QTextEdit*>().isEmpty());
}

void tst_library_info::licence_field_data()
{
    QTest::addColumn<QByteArray>("content");  // null: no file at the path
    QTest::addColumn<bool>("empty_path");
    QTest::addColumn<QString>("shown");       // empty: no text field
    QTest::newRow("no licence") << QByteArray() << true << QString();
    QTest::newRow("licence text") << QByteArray("MIT licence\nline two") << false << "MIT licence\nline two";
    // The explicit length 12 keeps the NUL and the bytes after it in the file, so the row checks
    // that the shown text ends at the first NUL byte.
    QTest::newRow("stops at NUL") << QByteArray("before\0after", 12) << false << "before";
    // %1 is replaced by the licence path in licence_field, so the expected text names the file
    // that could not be opened.
    QTest::newRow("missing file") << QByteArray() << false << "Could not open license text resource at %1";
}

void tst_library_info::licence_field()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, empty_path);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QString path;
    // With empty_path the entry gets no path at all; otherwise the path is set even when no file
    // is written there.
    if (!empty_path) {
        path = dir.filePath("licence.txt");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    orv::dialog_3rd_part_lib_info dialog;
    // Inserted at index 0 of the dialog's layout, so the new entry's widgets join the dialog's
    // children before the check.
    dialog.layout->addLayout(orv::dialog_3rd_part_lib_info::create_entry({"Exiftool", "by someone", path}), 0);
    QVERIFY(label_texts(dialog).contains("Exiftool"));
    const auto fields = dialog.findChildren<QTextEdit*>();
    if (shown.isEmpty()) {
        QVERIFY(fields.isEmpty());
        return;
    }
    QCOMPARE(fields.size(), 1);
    QVERIFY(fields[0]->isReadOnly());
    QCOMPARE(fields[0]->toPlainText(), shown.arg(path));
}

void tst_library_info::exec_fixes_size_to_hint()
{
    orv::dialog_3rd_part_lib_info dialog;
    dialog.layout->addLayout(orv::dialog_3rd_part_lib_info::create_entry({"Little CMS", "colour", QString()}), 0);
    QSize size_while_running;
    // A zero-delay single shot fires only once exec() has started its event loop, so the size is
    // read while the dialog is shown, and accept() then ends exec().
    QTimer::singleShot(0, &dialog, [&] {
        size_while_running = dialog.size();
        dialog.accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(size_while_running, dialog.sizeHint());
    // Equal minimum and maximum sizes mean exec() left the dialog fixed at its size hint.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

void tst_library_info::clickable_label_emits_on_left_press_only()
{
    // The second argument enables the hover behaviour; it also switches on mouse tracking, as the
    // hover test shows.
    orv::clickable_label label("libraries", true);
    QSignalSpy clicked(&label, &orv::clickable_label::clicked);
    QTest::mousePress(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mousePress(&label, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(clicked.count(), 1);
    // The modifiers held at the left press are kept until the release clears them to NoModifier.
    QCOMPARE(label.press_modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QTest::mouseRelease(&label, Qt::LeftButton);
    QCOMPARE(label.press_modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
}

void tst_library_info::clickable_label_underlines_while_hovered()
{
    for (bool hover : {true, false}) {
        orv::clickable_label label("libraries", hover);
        QCOMPARE(label.hasMouseTracking(), hover);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        // Underlining on enter happens only when hover was enabled, while leaving always sets no
        // decoration.
        QCOMPARE(label.styleSheet().contains("text-decoration: underline;"), hover);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
        QVERIFY(label.styleSheet().contains("text-decoration: none;"));
    }
}

void tst_library_info::painted_label_uses_callback()
{
    orv::label label("text");
    // A non-empty size makes grab() render the label, and that single render calls the painter
    // callback exactly once.
    label.resize(20, 10);
    int painted = 0;
    label.painter = [&](QPainter&) { ++painted; };
    label.grab();
    QCOMPARE(painted, 1);
}

QTEST_MAIN(tst_library_info)
#include "tst_library_info.moc"
