// At the default size, in English and German, no text of the main window is
// cut: labels, radio buttons, the table's headers and its time columns (the
// times with their zone). Fonts are measured as the platform draws them.
#include "app/mainwindow.h"
#include "app/translators.h"
#include "support/main_window_driver.h"
#include "support/main_window_test_main.h"
#include "support/test_files.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// The texts of `window` that do not fit the room their widget gives them.
QStringList cut_texts(QWidget* window)
{
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << QStringLiteral("label \"%1\"").arg(label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width())
            cut << QStringLiteral("button \"%1\"").arg(button->text());
    }

    auto* table = window->findChild<QTableView*>(QStringLiteral("tableView"));
    const QAbstractItemModel* model = table->model();
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const QFont font = qvariant_cast<QFont>(model->headerData(column, Qt::Horizontal, Qt::FontRole));
        const QFontMetrics metrics(font.resolve(header->font()));
        // padding-left of one em, and room for the sort indicator
        const int needed = metrics.horizontalAdvance(title) + metrics.height() + 16;
        if (needed > header->sectionSize(column))
            cut << QStringLiteral("header \"%1\"").arg(title);
    }
    // The file names may be cut (they can be of any length); the times not.
    const QFontMetrics cell_metrics(table->font());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QString text = model->index(row, column).data().toString();
            const int needed = cell_metrics.horizontalAdvance(text) + cell_metrics.height() + 4;
            if (needed > table->columnWidth(column))
                cut << QStringLiteral("cell \"%1\"").arg(text);
        }
    }
    return cut;
}

} // namespace

class tst_text_fits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void main_window_at_default_size_data();
    void main_window_at_default_size();

private:
    QTemporaryDir dir;
    QString photo;
};

void tst_text_fits::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(test_files::make_media(photo, QStringLiteral("jpg")));
    QVERIFY(test_files::set_tags(photo, {"-ExifIFD:DateTimeOriginal=2019:12:28 14:03:59",
                                             "-IPTC:DateCreated=2019:12:28", "-IPTC:TimeCreated=14:03:59-10:30"}));
}

void tst_text_fits::main_window_at_default_size_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
}

void tst_text_fits::main_window_at_default_size()
{
    QFETCH(QString, language);
    QSettings().setValue("lang", language);
    install_translators(language);

    main_window_driver driver;
    QCOMPARE(driver.window()->size(), QSize(800, 700));
    driver.load({photo});
    driver.type_offset("timezone", "-1.5");
    QCOMPARE(driver.model()->rowCount(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(driver.window()));

    const QStringList cut = cut_texts(driver.window());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    return run_main_window_test<tst_text_fits>(argc, argv, "Datewell-text-fits-test");
}

#include "tst_text_fits.moc"
