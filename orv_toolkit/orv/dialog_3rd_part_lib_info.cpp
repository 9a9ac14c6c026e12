/*
 * Shows a dialog of library entries under a header naming the application. The constructor adds
 * the Qt entry. create_entry builds each entry as a parentless layout: a bold name, a description
 * and, when a licence path is given, a read-only box with the file's text. exec fixes the size
 * only when the dialog runs, so entries added after construction are counted.
 */
#include "orv/dialog_3rd_part_lib_info.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv {

namespace {

QString licence_text(const QString& path)
{
    QFile file(path);
    // On failure the box shows this message in place of the licence.
    if (!file.open(QIODevice::ReadOnly))
        return QObject::tr("Could not open license text resource at ") + path;
    QByteArray bytes = file.readAll();
    // Only the text before the first NUL byte is shown; anything after it is dropped.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

} // namespace

dialog_3rd_part_lib_info::dialog_3rd_part_lib_info(QWidget* parent)
    : QDialog(parent)
    , layout(new QVBoxLayout)
{
    setWindowTitle(tr("About 3rd party libraries"));
    setStyleSheet(QStringLiteral("QDialog{background-color:rgb(47,47,47); color:rgb(198,213,210);}"));
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(10);
    setLayout(layout);

    auto* header = new QLabel(
        tr("%1 uses the following open source and/or 3rd party libraries:").arg(QGuiApplication::applicationDisplayName()));
    header->setStyleSheet(QStringLiteral("font-size:16px;"));
    layout->addWidget(header);

    library_info qt;
    qt.name = QStringLiteral("Qt ") + QStringLiteral(QT_VERSION_STR);
    qt.text = tr("This software dynamically links to Qt which is licensed under the LGPL license.") + QLatin1Char('\n')
              + tr("The source code for Qt SDK can be found at ") + QStringLiteral("https://download.qt.io/archive/qt/")
              + QLatin1Char('.');
    // A stretch of 0 lets entries keep their natural heights.
    layout->addLayout(create_entry(qt), 0);
}

QLayout* dialog_3rd_part_lib_info::create_entry(const library_info& info)
{
    // The returned layout has no parent until a caller adds it to a layout, which then owns it.
    auto* entry = new QVBoxLayout;
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(5);

    auto* name = new QLabel(info.name);
    name->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold;"));
    entry->addWidget(name);

    auto* text = new QLabel(info.text);
    text->setStyleSheet(QStringLiteral("font-size:12px;"));
    entry->addWidget(text);

    if (!info.licence_resource.isEmpty()) {
        auto* licence = new QTextEdit;
        licence->setReadOnly(true);
        licence->setPlainText(licence_text(info.licence_resource));
        entry->addWidget(licence);
    }
    return entry;
}

int dialog_3rd_part_lib_info::exec()
{
    // The size hint is taken here rather than in the constructor, so it includes entries added
    // since construction.
    setFixedSize(sizeHint());
    return QDialog::exec();
}

} // namespace orv
