#include "orv/dialog_about.h"

#include "orv/desktop_font.h"
#include "orv/dialog_3rd_part_lib_info.h"
#include "orv/git_version.h"
#include "orv/global_storage.h"
#include "orv/label.h"

#include <QApplication>
#include <QDateTime>
#include <QScreen>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include <string>

namespace orv {

namespace {

const QString maker_site = QStringLiteral("https://www.orvane.com");
const QString maker_domain = QStringLiteral("www.orvane.com");

// Loaded by the first About box of the process and kept to the end.
const QImage& logo_image()
{
    // The "image_logo" storage value at the first call decides the path. Later changes to that
    // value have no effect.
    static const QImage image(QString::fromStdString(
        global_storage<std::string, std::string>::get("image_logo", ":/images/logo.png")));
    return image;
}

// The logo keeps the image's proportions: 200x100 at height 40 gives aspect 2, so 80x40. An image
// with no size gives a zero width. Widths are capped at 999999.
QSize logo_size(const QImage& image, int height)
{
    if (image.width() <= 0 || image.height() <= 0)
        return QSize(0, height);
    const double aspect = double(image.width()) / double(image.height());
    if (aspect <= 999999.0 / height)
        return QSize(int(aspect * height), height);
    return QSize(999999, int(999999.0 / aspect));
}

QWidget* make_header(const QString& header_sheet, int band_height, int logo_height)
{
    auto* header = new QWidget;
    // The object name lets header_sheet address this band as #logobg.
    header->setObjectName(QStringLiteral("logobg"));
    header->setFixedHeight(band_height);
    header->setStyleSheet(header_sheet);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    const QImage& image = logo_image();
    auto* logo = new label(QString());
    logo->setFixedSize(logo_size(image, logo_height));
    logo->setStyleSheet(QStringLiteral("background-image:none; background-color:none;"));
    // The lambda refers to the function-static image, which lives until the process ends, so the
    // painter can keep the reference.
    logo->painter = [logo, &image](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(logo->rect(), image);
    };
    row->addStretch(1);
    row->addWidget(logo);
    row->addStretch(1);
    return header;
}

QString notice_line()
{
    // The year is the current UTC year at the time the dialog is built.
    return QStringLiteral("\u00a9 2012-%1 Orvane (%2)")
        .arg(QDateTime::currentDateTimeUtc().date().year())
        .arg(QString::fromStdString(git_version::version()));
}

} // namespace

// The bool parameter is ignored. The logo height is the band height minus the margin: a 100 px
// band with a 20 px margin gives an 80 px logo.
dialog_about::dialog_about(QWidget* parent, bool, const QString& header_sheet, int logo_band_height, int logo_margin)
    : QDialog(parent)
    , layout(new QVBoxLayout)
{
    const QFont normal_font = desktop_font(QStringLiteral("FreeSans"), 12);
    const QFont bold_font = desktop_font(QStringLiteral("FreeSansBold"), 14, 75);

    setFont(normal_font);
    setObjectName(QStringLiteral("dialog_about"));
    setStyleSheet(QStringLiteral("#dialog_about{ background-color:rgb(47,47,47); }*{ color:rgb(198,213,210); }"));
    setWindowTitle(tr("About"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowContextHelpButtonHint));

    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    layout->addWidget(make_header(header_sheet, logo_band_height, logo_band_height - logo_margin));

    auto* details = new QGridLayout;
    details->setContentsMargins(20, 0, 20, 0);
    layout->addLayout(details, 1);

    auto* version_caption = new QLabel(tr("Version:"));
    version_caption->setFont(bold_font);
    details->addWidget(version_caption, 0, 0);
    // Shows 64 Bit on a 64-bit build (8-byte pointers times 8).
    details->addWidget(new QLabel(QCoreApplication::applicationVersion() + QStringLiteral(" - ")
                                  + QString::number(QT_POINTER_SIZE * 8) + QStringLiteral(" Bit")),
                       0, 1, Qt::AlignLeft);

    auto* site_caption = new QLabel(tr("Website:"));
    site_caption->setFont(bold_font);
    details->addWidget(site_caption, 1, 0);
    // %1 becomes the link target and %2 the visible text.
    auto* site = new QLabel(QStringLiteral("<a style=\"color:#728a84;\" href=\"%1\">%2</a>").arg(maker_site, maker_domain));
    site->setOpenExternalLinks(true);
    details->addWidget(site, 1, 1, Qt::AlignLeft);
    layout->addSpacing(20);

    auto* libraries = new clickable_label(tr("Click here for 3rd party library information"), true);
    // The callback is empty unless set, so a click does nothing until a caller, for example
    // default_3rdparty_libs, installs one.
    connect(libraries, &clickable_label::clicked, this, [this] {
        if (show_3rdparty_libs)
            show_3rdparty_libs(this);
    });
    layout->addWidget(libraries, 0, Qt::AlignCenter);
    layout->addWidget(new QLabel(notice_line()), 0, Qt::AlignCenter);

    // The height comes from the size hint; the width is 1.2 times the hint, so a 300 px hint gives
    // 360 px.
    const int height = sizeHint().height();
    setFixedHeight(height);
    setFixedSize(int(sizeHint().width() * 1.2), height);
}

int dialog_about::exec_centered_on(QWidget* widget)
{
    QRect box = geometry();
    const QRect target = widget->geometry();
    box.moveCenter(QPoint(target.left() + target.width() / 2, target.top() + target.height() / 2));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The dialog moves only if the whole box lies on the primary screen. Otherwise Qt's own
    // placement stays.
    if (screen && screen->geometry().contains(box))
        setGeometry(box);
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void dialog_about::default_3rdparty_libs(bool exiftool, bool freeimage)
{
    // The flags are captured by value. Each click builds a new library dialog parented to the
    // About box, which deletes it.
    show_3rdparty_libs = [exiftool, freeimage](QWidget* about) {
        auto* box = new dialog_3rd_part_lib_info(about);
        auto add = [box](const QString& name, const QString& text) {
            box->layout->addLayout(dialog_3rd_part_lib_info::create_entry({name, text, QString()}), 0);
        };
        if (exiftool) {
            add(QStringLiteral("Exiftool"),
                QStringLiteral("This application uses Exiftool by Phil Harvey\n"
                               "For more information visit https://exiftool.org"));
        }
        if (freeimage) {
            add(QStringLiteral("FreeImage"),
                QStringLiteral("This software uses the FreeImage open source image library.\n"
                               "See https://freeimage.sourceforge.io for details.\n"
                               "FreeImage is used under the FIPL, version 1.0."));
        }
        // The Little CMS entry is added whatever the flags say.
        add(QStringLiteral("Little CMS"),
            QStringLiteral("This software uses the Little CMS open source color management library.\n"
                           "See https://www.littlecms.com for details."));
        // exec runs after every entry has been added, so the fixed size covers them all.
        box->exec();
    };
}

} // namespace orv
