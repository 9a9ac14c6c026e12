/*
 * Checks that the bundled fonts and About-box images are compiled into the Qt resources. Each font
 * file is loaded straight from the resource system and must register as family FreeSans with its
 * expected style. A separate test then checks that register_application_fonts makes a request for
 * "FreeSansBold" resolve to FreeSans Bold. The header and logo images must exist with the heights
 * the About box relies on.
 */
#include "app/application_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QtTest>

class tst_resources : public QObject
{
    Q_OBJECT
private slots:
    void fonts_are_compiled_in_data();
    void fonts_are_compiled_in();
    void bold_family_renders_in_free_sans_bold();
    void about_box_images_are_there();
};

void tst_resources::fonts_are_compiled_in_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << ":/images/FreeSans.ttf" << "Regular";
    QTest::newRow("bold") << ":/images/FreeSansBold.ttf" << "Bold";
}

void tst_resources::fonts_are_compiled_in()
{
    QFETCH(QString, path);
    QFETCH(QString, style);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{"FreeSans"});
    // Both rows register the same family name, so only the style list tells the regular and the
    // bold file apart.
    QVERIFY(QFontDatabase().styles("FreeSans").contains(style));
}

void tst_resources::bold_family_renders_in_free_sans_bold()
{
    // Registration has to come first, because no installed family is named "FreeSansBold".
    register_application_fonts();
    QFont font(QStringLiteral("FreeSansBold"));
    font.setWeight(QFont::Bold);
    font.setPointSize(14);
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("FreeSans"));
    QVERIFY(info.bold());
    QCOMPARE(info.styleName(), QStringLiteral("Bold"));
}

void tst_resources::about_box_images_are_there()
{
    // The About box's header band is 97 pixels high and shows the logo at 87.
    const QImage head(QStringLiteral(":/images/Head.png"));
    QCOMPARE(head.height(), 97);
    const QImage logo(QStringLiteral(":/images/logo.png"));
    QVERIFY(!logo.isNull());
    QVERIFY(logo.height() >= 87);
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
